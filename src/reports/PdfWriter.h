#pragma once

#include "reports/PageList.h"

#include <QString>

#include <functional>

namespace reports {

// Writes the pages through Qt's PDF engine: the way for faces the report writer
// does not embed, and the yardstick its output is held against. Written beside the
// target like the writer's own; throws ReportError.
void writeQtPdf(const PageList &pages, const QString &path, const std::function<void(int)> &pageDone = {});

namespace pdf {

// Writes the pages with the report engine's own PDF writer: the same page
// description the painter draws, as glyphs of embedded TrueType faces, boxes, rules
// and the logo. Page contents are made in order and compressed on other threads,
// and the file is written page by page, beside the target, and put in its place
// once complete. Returns false, having written nothing, when a text needs a face
// without TrueType outlines. Throws ReportError naming the cause when the file
// cannot be written; an existing file is then left as it was.
bool write(const PageList &pages, const QString &path, const std::function<void(int)> &pageDone = {});

} // namespace pdf

} // namespace reports
