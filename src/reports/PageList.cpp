/*
 * Query helpers over one page's items in placement order, keeping only text items; pages.at()
 * throws std::out_of_range for a page outside the list.
 */
#include "reports/PageList.h"

namespace reports {

QStringList PageList::texts(int page) const
{
    QStringList out;
    for (const PageItem &it : pages.at(size_t(page)).items)
        if (it.kind == PageItem::Text)
            out << it.text;
    return out;
}

QList<const PageItem *> PageList::find(int page, const QString &text) const
{
    QList<const PageItem *> out;
    for (const PageItem &it : pages.at(size_t(page)).items)
        if (it.kind == PageItem::Text && it.text == text)
            out << &it;
    return out;
}

} // namespace reports
