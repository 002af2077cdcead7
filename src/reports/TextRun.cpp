/*
 * Pairs each glyph run of a laid-out line with the characters it shows. A line that is one
 * left-to-right run with one glyph per character is taken as it is. Otherwise origins asks the
 * layout for each character's glyphs alone and matches them by font, glyph id and position against
 * the whole line's glyphs. cluster then turns those character ranges into (characters, glyphs)
 * pairs in text order.
 */
#include "reports/TextRun.h"

#include <QTextLine>

#include <algorithm>
#include <vector>

namespace reports {

namespace {

// Which characters each glyph of the line's runs was shaped from, asked of the layout
// one character at a time: -1 where none.
struct Origins
{
    std::vector<int> first, last;
};

std::vector<Origins> origins(const QTextLine &line, const QList<QGlyphRun> &runs)
{
    std::vector<Origins> out(size_t(runs.size()));
    for (qsizetype r = 0; r < runs.size(); ++r) {
        out[size_t(r)].first.assign(size_t(runs[r].glyphIndexes().size()), -1);
        out[size_t(r)].last.assign(size_t(runs[r].glyphIndexes().size()), -1);
    }
    // When several characters reach one glyph, as in a ligature, first keeps the lowest of them
    // and last keeps the highest.
    for (int c = line.textStart(); c < line.textStart() + line.textLength(); ++c) {
        for (const QGlyphRun &part : line.glyphRuns(c, 1)) {
            const QList<quint32> glyphs = part.glyphIndexes();
            const QList<QPointF> at = part.positions();
            for (qsizetype g = 0; g < glyphs.size(); ++g) {
                for (qsizetype r = 0; r < runs.size(); ++r) {
                    if (runs[r].rawFont() != part.rawFont())
                        continue;
                    const QList<quint32> &all = runs[r].glyphIndexes();
                    const QList<QPointF> &allAt = runs[r].positions();
                    for (qsizetype k = 0; k < all.size(); ++k) {
                        // Comparing position as well as id tells repeated copies of one glyph
                        // apart, such as the three a's in "banana".
                        if (all[k] != glyphs[g] || allAt[k] != at[g])
                            continue;
                        Origins &o = out[size_t(r)];
                        if (o.first[size_t(k)] < 0)
                            o.first[size_t(k)] = c;
                        o.last[size_t(k)] = c;
                    }
                }
            }
        }
    }
    return out;
}

// Groups the glyphs of a run into clusters in the text's order. Glyphs that do not
// follow the text (a script that reorders within a run) make one cluster of all.
void cluster(const QGlyphRun &run, const Origins &o, const QString &all, TextRun &out)
{
    const qsizetype n = qsizetype(o.first.size());
    int from = -1, to = -1;
    for (qsizetype g = 0; g < n; ++g) {
        if (o.first[size_t(g)] < 0)
            continue;
        from = from < 0 ? o.first[size_t(g)] : std::min(from, o.first[size_t(g)]);
        to = std::max(to, o.last[size_t(g)]);
    }
    if (from < 0) {
        // No glyph matched any character, so the whole run becomes one cluster of no characters
        // and all its glyphs.
        out.clusters = {{0, int(n)}};
        return;
    }
    out.text = all.mid(from, to - from + 1);
    const bool backward = run.isRightToLeft();
    // end starts one before the first character, so the first claimed glyph opens a cluster
    // without an empty gap cluster before it.
    int start = -1, end = from - 1, glyphs = 0, loose = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const size_t g = size_t(backward ? n - 1 - i : i);
        const int first = o.first[g], last = o.last[g];
        if (first < 0) { // a glyph no character claims goes with its neighbour
            (start < 0 ? loose : glyphs) += 1;
            continue;
        }
        // A glyph whose first character lies inside the open cluster joins it and may widen it, as
        // a mark after its base does.
        if (start >= 0 && first >= start && first <= end) {
            end = std::max(end, last);
            ++glyphs;
            continue;
        }
        // A glyph that goes back before the open cluster means the glyphs do not follow the text.
        // The run then becomes one cluster of all its characters and glyphs.
        if (first <= end) {
            out.clusters = {{int(out.text.size()), int(n)}};
            return;
        }
        if (start >= 0)
            out.clusters.append({end - start + 1, glyphs});
        // Example: with end at 4 and the next glyph from character 7, the pair (2, 0) covers
        // characters 5 and 6.
        if (first > end + 1) // characters drawn with no glyph of their own
            out.clusters.append({first - end - 1, 0});
        start = first;
        end = last;
        glyphs = 1 + loose;
        loose = 0;
    }
    out.clusters.append({end - start + 1, glyphs});
}

} // namespace

QList<TextRun> TextRun::ofLine(const QTextLine &line, const QString &text)
{
    const QList<QGlyphRun> runs = line.glyphRuns();
    QList<TextRun> out;
    // On this short cut clusters stays empty, which means one glyph per character.
    if (runs.size() == 1 && !runs.front().isRightToLeft() && line.textLength() > 0 &&
        runs.front().glyphIndexes().size() == line.textLength()) {
        out.append({runs.front(), text.mid(line.textStart(), line.textLength()), {}});
        return out;
    }
    const std::vector<Origins> from = origins(line, runs);
    for (qsizetype r = 0; r < runs.size(); ++r) {
        if (runs[r].glyphIndexes().isEmpty())
            continue;
        TextRun run{runs[r], QString(), {}};
        cluster(runs[r], from[size_t(r)], text, run);
        out.append(run);
    }
    return out;
}

} // namespace reports
