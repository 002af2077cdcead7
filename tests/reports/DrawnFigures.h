#pragma once

#include "reports/BoxedText.h"
#include "reports/Layout.h"
#include "reports/PageList.h"
#include "reports/Registry.h"
#include "reports/Renderer.h"
#include "reports/ReportFonts.h"
#include "reports/ResultSet.h"

#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <limits>
#include <map>

// Whether the figures of a page list are drawn whole, judged from the glyphs a canvas
// draws for each (where, and how many), never from the item's text: a clipped figure
// keeps its whole text under the clip.
namespace drawn {

inline bool isFigure(const reports::Control &c)
{
    return (c.kind == reports::ControlKind::Field || c.kind == reports::ControlKind::Sum) &&
           (c.money || c.format.kind == reports::FormatKind::Number || c.format.kind == reports::FormatKind::Currency);
}

inline bool printsFigures(const reports::Layout &l)
{
    for (const reports::Section &s : l.sections)
        for (const reports::Control &c : s.controls)
            if (isFigure(c))
                return true;
    return false;
}

// A text as a number pattern prints it: digits, marks, sign or parentheses, a currency prefix.
inline bool looksLikeFigure(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\(?-?(Rp|USD)?[0-9][0-9.,]*\\)?$"));
    return form.match(text).hasMatch();
}

inline reports::BoxedText laidOut(const reports::PageList &pl, const reports::PageItem &it)
{
    using reports::PageItem;
    return reports::BoxedText::layOut(reports::ReportFonts::font(pl.fonts.value(it.font)), QRectF(it.rect), it.align,
                                      it.has(PageItem::Wrap), it.text, Qt::LeftToRight, it.has(PageItem::BreakWords),
                                      it.has(PageItem::Figure), QChar(it.groupMark));
}

// The character a glyph of a figure draws, read back from the font; '?' for another.
inline QChar drawnCharacter(const QRawFont &font, quint32 glyph)
{
    static const QString chars = QStringLiteral("0123456789.,()-RpUSD");
    const QList<quint32> glyphs = font.glyphIndexesForString(chars);
    const qsizetype at = glyphs.indexOf(glyph);
    return at < 0 ? QChar(u'?') : chars[at];
}

// The characters drawn on each line, top to bottom, left to right, as the glyphs show them.
inline QStringList lines(const reports::PageList &pl, const reports::PageItem &it)
{
    std::map<qint64, std::map<qint64, QChar>> byBaseline;
    for (const QGlyphRun &run : laidOut(pl, it).runs) {
        const QList<QPointF> at = run.positions();
        const QList<quint32> glyphs = run.glyphIndexes();
        for (qsizetype i = 0; i < at.size(); ++i)
            byBaseline[qRound64(at[i].y() * 100)][qRound64(at[i].x() * 100)] = drawnCharacter(run.rawFont(), glyphs[i]);
    }
    QStringList out;
    for (const auto &[y, line] : byBaseline) {
        QString text;
        for (const auto &[x, c] : line)
            text += c;
        out << text;
    }
    return out;
}

// The decimal mark of a figure's text: the separator before its last two digits, if any.
inline QChar decimalMark(const QString &text)
{
    static const QRegularExpression decimals(QStringLiteral("([.,])[0-9]{2}\\)?$"));
    const QRegularExpressionMatch m = decimals.match(text);
    return m.hasMatch() ? m.captured(1).front() : QChar();
}

// Where lines drawn for a figure do not read as that one figure: a line but the last that
// does not end at a group mark, or digits, signs and decimals other than the figure's.
inline QStringList readsAsOne(const QStringList &lines, const QString &text)
{
    static const QRegularExpression marks(QStringLiteral("[.,]"));
    const QChar decimal = decimalMark(text);
    QStringList out;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].isEmpty() || !QStringLiteral(".,").contains(lines[i].back()) || lines[i].back() == decimal)
            out << QStringLiteral("line \"%1\" of %2 does not end at a group mark").arg(lines[i]).arg(lines.size());
    QString joined = lines.join(QString()), whole = text;
    if (joined.remove(marks) != whole.remove(marks))
        out << QStringLiteral("the lines \"%1\" draw other characters").arg(lines.join('|'));
    else if (lines.join(QString()).count(decimal) != text.count(decimal))
        out << QStringLiteral("the lines \"%1\" draw another decimal mark").arg(lines.join('|'));
    return out;
}

// The faults of one drawn figure; empty when every glyph lies inside its box, on lines
// that each carry digits, and none is lost.
inline QStringList faults(const reports::PageList &pl, const reports::PageItem &it)
{
    const reports::FontSpec &spec = pl.fonts.value(it.font);
    const QString where = QStringLiteral("\"%1\" in %2x%3 at %4pt")
                              .arg(it.text)
                              .arg(it.rect.width())
                              .arg(it.rect.height())
                              .arg(spec.size);
    QStringList out;
    if (spec.size < reports::ReportFonts::FigureFloor)
        out << where + QStringLiteral(": below the smallest size");
    const reports::BoxedText text = laidOut(pl, it);
    if (text.clipped)
        out << where + QStringLiteral(": clipped");
    qsizetype glyphs = 0;
    for (const QGlyphRun &run : text.runs) {
        const QList<QPointF> at = run.positions();
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
        for (qsizetype i = 0; i < at.size(); ++i) {
            const qreal left = at[i].x(), right = left + advances.value(i).x();
            if (left < it.rect.x() - 0.01 || right > it.rect.x() + it.rect.width() + 0.01 ||
                at[i].y() > it.rect.y() + it.rect.height())
                out << where + QStringLiteral(": a glyph outside the box");
        }
        glyphs += at.size();
    }
    const QStringList drawn = lines(pl, it);
    if (glyphs < it.text.size())
        out << where + QStringLiteral(": %1 of %2 characters drawn").arg(glyphs).arg(it.text.size());
    for (const QString &fault : readsAsOne(drawn, it.text))
        out << where + QStringLiteral(": ") + fault;
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    for (const QString &line : drawn)
        if (!line.contains(digit))
            out << where + QStringLiteral(": a line \"%1\" without digits").arg(line);
    out.removeDuplicates();
    return out;
}

// The faults of every figure a layout's figure fields and sums put on the pages: text
// items in a figure control's column that print a number.
inline QStringList faults(const reports::PageList &pl, const reports::Layout &l)
{
    QSet<QPair<int, int>> columns;
    for (const reports::Section &s : l.sections)
        for (const reports::Control &c : s.controls)
            if (isFigure(c))
                columns.insert({l.left + c.rect.x(), c.rect.width()});
    QStringList out;
    int figures = 0;
    for (const reports::Page &page : pl.pages)
        for (const reports::PageItem &it : page.items)
            if (it.kind == reports::PageItem::Text && columns.contains({it.rect.x(), it.rect.width()}) &&
                looksLikeFigure(it.text)) {
                ++figures;
                out << faults(pl, it);
            }
    if (figures == 0)
        out << QStringLiteral("no figure printed");
    return out;
}

// Rows whose figure columns hold what the given function says for each (a raw count, or
// null), under one group; text columns hold a word, dates a day.
inline reports::PageList filled(const reports::Layout &l, const reports::CommandDef *cmd, int rows,
                                const std::function<QVariant(const QString &column)> &figure)
{
    reports::ResultSet rs;
    QSet<QString> figures, dates;
    for (const reports::Section &s : l.sections)
        for (const reports::Control &c : s.controls) {
            if (c.kind != reports::ControlKind::Field && c.kind != reports::ControlKind::Sum)
                continue;
            if (!rs.columns.contains(c.column))
                rs.columns << c.column;
            if (isFigure(c))
                figures.insert(c.column);
            else if (c.format.kind == reports::FormatKind::Date || c.format.kind == reports::FormatKind::Time)
                dates.insert(c.column);
        }
    if (cmd)
        for (const QString &g : cmd->groupBy)
            if (!rs.columns.contains(g.toLower()))
                rs.columns << g.toLower();
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        for (const QString &c : std::as_const(rs.columns))
            row << (figures.contains(c) ? figure(c)
                    : dates.contains(c) ? QVariant(QStringLiteral("2004-12-31"))
                                        : QVariant(QStringLiteral("Akun")));
        rs.rows.push_back(row);
    }
    if (cmd && cmd->isGrouped())
        rs.groups = reports::groupRows(rs, cmd->groupBy);
    reports::RenderContext ctx;
    ctx.title = QStringLiteral("Periode 1 Januari 2004 s/d 31 Desember 2004");
    ctx.printedAt = QDateTime(QDate(2005, 2, 3), QTime(9, 15, 7));
    return reports::layOut(l, &rs, cmd, ctx);
}

// Three rows whose every figure column holds the given count (a sum of them lies beyond
// the range one amount holds).
inline reports::PageList widest(const reports::Layout &l, const reports::CommandDef *cmd, qint64 figure)
{
    return filled(l, cmd, 3, [figure](const QString &) { return QVariant(qlonglong(figure)); });
}

constexpr qint64 Most = std::numeric_limits<qint64>::max();
constexpr qint64 Least = std::numeric_limits<qint64>::min();

} // namespace drawn
