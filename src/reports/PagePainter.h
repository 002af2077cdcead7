#pragma once

#include "reports/PageList.h"

#include <QImage>

#include <functional>

class QPainter;

namespace reports {

// Paints one page of a page list. The painter's coordinates must be twips from the
// sheet's top left corner (scale it to the device first).
void paintPage(QPainter &painter, const PageList &pages, int page);

// The fund's logo as drawn on every layout.
const QImage &logo();

// Writes the pages to a PDF file with the report engine's own writer (Qt's PDF engine
// for a face without TrueType outlines); throws ReportError when the file cannot be
// written. pageDone hears of each page written (1 for the first), for a progress display.
void writePdf(const PageList &pages, const QString &path, const std::function<void(int)> &pageDone = {});

// A page as an image at the given resolution (dots per inch), on white.
QImage renderPage(const PageList &pages, int page, double dpi);

} // namespace reports
