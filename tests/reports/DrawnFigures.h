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
                                      it.has(PageItem::Figure));
}

// The characters drawn on each line, top to bottom (one glyph a character, as in figures).
inline QStringList lines(const reports::PageList &pl, const reports::PageItem &it)
{
    std::map<qint64, QString> byBaseline;
    qsizetype n = 0;
    for (const QGlyphRun &run : laidOut(pl, it).runs)
        for (const QPointF &at : run.positions()) {
            byBaseline[qRound64(at.y() * 100)] += n < it.text.size() ? it.text[n] : QChar(u'?');
            ++n;
        }
    QStringList out;
    for (const auto &[y, line] : byBaseline)
        out << line;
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
    if (glyphs != it.text.size())
        out << where + QStringLiteral(": %1 of %2 characters drawn").arg(glyphs).arg(it.text.size());
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    for (const QString &line : lines(pl, it))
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

// Three rows whose every figure column holds the given count (a sum of them lies beyond
// the range one amount holds), under one group; text columns hold a word, dates a day.
inline reports::PageList widest(const reports::Layout &l, const reports::CommandDef *cmd, qint64 figure)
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
    for (int r = 0; r < 3; ++r) {
        QVariantList row;
        for (const QString &c : std::as_const(rs.columns))
            row << (figures.contains(c) ? QVariant(qlonglong(figure))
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

constexpr qint64 Most = std::numeric_limits<qint64>::max();
constexpr qint64 Least = std::numeric_limits<qint64>::min();

} // namespace drawn
