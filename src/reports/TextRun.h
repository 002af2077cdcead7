#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPair>
#include <QString>

class QTextLine;

namespace reports {

// Glyphs with the characters they show, so that a PDF's text extracts and searches
// as typed, ligatures and joined scripts included.
struct TextRun
{
    QGlyphRun glyphs;
    QString text;
    // Characters and the glyphs drawn for them, cluster by cluster in the text's
    // order; the glyphs are taken from the end when the run is right to left. Empty:
    // one glyph per character.
    QList<QPair<int, int>> clusters;

    // The runs of a laid-out line of the text.
    static QList<TextRun> ofLine(const QTextLine &line, const QString &text);
};

} // namespace reports
