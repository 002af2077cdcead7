#pragma once

#include <QMultiHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cmath>

// Reading a written PDF back with poppler's tools.
namespace pdftext {

// Every word pdftotext finds, one a line: page, box in points, text. Empty when the
// tool is missing or fails.
inline QString words(const QString &pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QString();
    QProcess p;
    p.start(tool, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QString out;
    int page = 0;
    for (auto m = tag.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        if (w.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        out += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                   .arg(page)
                   .arg(w.captured(1), w.captured(2), w.captured(3), w.captured(4), w.captured(5));
    }
    return out;
}

// The first line where two texts differ, numbers allowed to differ by the tolerance;
// empty when they agree.
inline QString difference(const QString &got, const QString &want, double tolerance)
{
    const QStringList g = got.split('\n'), w = want.split('\n');
    for (qsizetype i = 0; i < std::max(g.size(), w.size()); ++i) {
        const QString a = g.value(i), b = w.value(i);
        if (a == b)
            continue;
        const QStringList x = a.split(' '), y = b.split(' ');
        bool same = x.size() == y.size();
        for (qsizetype k = 0; same && k < x.size(); ++k) {
            bool okX = false, okY = false;
            const double u = x[k].toDouble(&okX), v = y[k].toDouble(&okY);
            same = okX && okY ? std::abs(u - v) <= tolerance : x[k] == y[k];
        }
        if (!same)
            return QStringLiteral("line %1:\n got  %2\n want %3").arg(i + 1).arg(a, b);
    }
    return QString();
}

// The same as difference(), for words found in any order: where texts overlap, the
// reading order pdftotext finds may turn on a hair's breadth. Ligatures count as
// their letters. Returns a word of one text the other lacks.
inline QString unmatchedWord(const QString &got, const QString &want, double tolerance)
{
    QMultiHash<QString, QStringList> open; // page and text: the boxes still to match
    for (const QString &line : want.normalized(QString::NormalizationForm_KC).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(' ');
        open.insert(f[0] + ' ' + f.mid(5).join(' '), f.mid(1, 4));
    }
    const QStringList lines = got.normalized(QString::NormalizationForm_KC).split('\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList f = line.split(' ');
        const QString key = f[0] + ' ' + f.mid(5).join(' ');
        bool found = false;
        for (auto it = open.find(key); it != open.end() && it.key() == key; ++it) {
            bool near = true;
            for (int k = 0; k < 4 && near; ++k)
                near = std::abs(it.value()[k].toDouble() - f[k + 1].toDouble()) <= tolerance;
            if (near) {
                open.erase(it);
                found = true;
                break;
            }
        }
        if (!found)
            return QStringLiteral("only in one: ") + line;
    }
    return open.isEmpty() ? QString() : QStringLiteral("only in the other: ") + open.begin().key();
}

} // namespace pdftext
