#pragma once

#include "reports/Layout.h"

#include <QList>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace reports {

// One positioned thing on a page, in twips from the sheet's top left corner.
struct PageItem
{
    enum Kind : quint8 { Text, Line, Box, Image };
    // BreakWords: a word wider than the box breaks inside itself rather than run past it.
    // Figure: an amount broken onto lines, only where its digit groups meet, the sign and
    // parentheses staying with their digits.
    enum Flag : quint8 { Border = 1, Wrap = 2, PageNumber = 4, PageCount = 8, BreakWords = 16, Figure = 32 };

    Kind kind = Text;
    Align align = Align::Left;
    LineStyle lineStyle = LineStyle::Solid;
    quint8 flags = 0;
    quint16 font = 0; // index into PageList::fonts
    // A broken figure printed without group marks shows this one at its breaks.
    char16_t groupMark = 0;
    QRgb fill = 0; // alpha 0: transparent
    QRect rect;
    QString text;

    bool has(Flag f) const { return flags & f; }
};

struct Page
{
    std::vector<PageItem> items;
};

// A laid-out report: every page is known, and counted, before the first is painted.
struct PageList
{
    QString layout;
    QString caption;
    bool maximized = true;
    QSize pageSize; // twips
    QList<FontSpec> fonts;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // The texts of a page in the order they were placed.
    QStringList texts(int page) const;
    // Text items of a page whose text equals the given text.
    QList<const PageItem *> find(int page, const QString &text) const;
};

} // namespace reports
