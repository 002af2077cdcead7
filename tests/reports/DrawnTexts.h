#pragma once

#include "DrawnFigures.h"

#include <QHash>
#include <algorithm>

// Whether a text is drawn whole, judged from the glyphs a canvas draws for its items (which
// characters, on which lines, where), never from the items' texts: a clipped or dropped line
// keeps its characters in the item.
namespace drawn {

// Calls f(glyph's position, its advance, the character it draws) for every glyph drawn for an
// item; a glyph no character of the text gives draws '?'.
template <typename F> void eachGlyph(const reports::PageList &pl, const reports::PageItem &it, F f)
{
    for (const QGlyphRun &run : laidOut(pl, it).runs) {
        QHash<quint32, QChar> chars;
        for (QChar c : it.text)
            for (quint32 g : run.rawFont().glyphIndexesForString(QString(c)))
                chars.insert(g, c);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            f(at[i], advances.value(i).x(), chars.value(glyphs[i], u'?'));
    }
}

// The characters drawn on each line of an item, top to bottom and left to right, read back
// from the glyphs.
inline QStringList textLines(const reports::PageList &pl, const reports::PageItem &it)
{
    std::map<qint64, std::map<qint64, QChar>> byBaseline;
    eachGlyph(pl, it,
              [&](QPointF at, qreal, QChar c) { byBaseline[qRound64(at.y() * 100)][qRound64(at.x() * 100)] = c; });
    QStringList out;
    for (const auto &[y, line] : byBaseline) {
        QString s;
        for (const auto &[x, c] : line)
            s += c;
        out << s;
    }
    return out;
}

inline QString visible(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

// The faults of one item of a text: a character not drawn or out of order, a glyph outside
// the box, a line cut off. A single line may reach below a row shorter than the face's line
// (the layouts' 240-twip rows at 11.25 pt) while its baseline lies inside the box.
inline QStringList textFaults(const reports::PageList &pl, const reports::PageItem &it)
{
    const QString where =
        QStringLiteral("\"%1\" in %2x%3").arg(it.text.left(40)).arg(it.rect.width()).arg(it.rect.height());
    QStringList out;
    const QStringList lines = textLines(pl, it);
    if (visible(lines.join(QString())) != visible(it.text))
        out << where + QStringLiteral(": drawn \"%1\"").arg(lines.join(u'|'));
    const reports::BoxedText text = laidOut(pl, it);
    if (text.clipped && (lines.size() > 1 || text.width > it.rect.width() + 0.01))
        out << where + QStringLiteral(": clipped");
    eachGlyph(pl, it, [&](QPointF at, qreal advance, QChar c) {
        if (!c.isSpace() && (at.x() < it.rect.x() - 0.01 || at.x() + advance > it.rect.right() + 1.01 ||
                             at.y() > it.rect.y() + it.rect.height()))
            out << where + QStringLiteral(": \"%1\" outside the box").arg(c);
    });
    out.removeDuplicates();
    return out;
}

// Where the body of a layout's pages ends: above the page footer and the bottom margin.
inline int bodyBottom(const reports::PageList &pl, const reports::Layout &l)
{
    return pl.pageSize.height() - l.bottom - l.section(reports::SectionKind::PageFooter).height;
}

// The faults of a text a layout prints, perhaps over several pages: its items, found by
// their texts in page order, must hold it all, each drawn whole inside the page's body, and
// no other text drawn over them.
inline QStringList textFaults(const reports::PageList &pl, const reports::Layout &l, const QString &text)
{
    QStringList out;
    qsizetype pos = 0;
    for (int p = 0; p < pl.pageCount() && pos < text.size(); ++p) {
        const std::vector<reports::PageItem> &items = pl.pages[size_t(p)].items;
        for (const reports::PageItem &it : items) {
            if (it.kind != reports::PageItem::Text || it.text.isEmpty() || pos >= text.size() ||
                !QStringView(text).mid(pos).startsWith(it.text))
                continue;
            out << textFaults(pl, it);
            if (it.rect.y() < l.top || it.rect.y() + it.rect.height() > bodyBottom(pl, l))
                out << QStringLiteral("\"%1\" on page %2 outside the body: %3..%4")
                           .arg(it.text.left(40))
                           .arg(p + 1)
                           .arg(it.rect.y())
                           .arg(it.rect.y() + it.rect.height());
            for (const reports::PageItem &other : items)
                if (&other != &it && other.kind == reports::PageItem::Text && !other.text.isEmpty() &&
                    other.rect.intersects(it.rect))
                    out << QStringLiteral("\"%1\" drawn over \"%2\"").arg(other.text.left(40), it.text.left(40));
            pos += it.text.size();
            if (pos < text.size() && text[pos] == u'\n')
                ++pos;
        }
    }
    if (pos < text.size())
        out << QStringLiteral("\"%1\": only %2 of %3 characters printed").arg(text.left(40)).arg(pos).arg(text.size());
    out.removeDuplicates();
    return out;
}

} // namespace drawn
