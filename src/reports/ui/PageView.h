#pragma once

#include "reports/PageList.h"

#include <QWidget>
#include <memory>

namespace reports {

// Paints the one page being looked at, at the chosen zoom; nothing else is painted.
class PageView : public QWidget
{
    Q_OBJECT
public:
    PageView(std::shared_ptr<const PageList> pages, QWidget *parent = nullptr);

    void setPage(int page);
    void setZoom(double zoom); // 1.0: the sheet at its real size on screen
    int page() const { return m_page; }
    double zoom() const { return m_zoom; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double scale() const; // device pixels per twip
    std::shared_ptr<const PageList> m_pages;
    int m_page = 0;
    double m_zoom = 1.0;
};

} // namespace reports
