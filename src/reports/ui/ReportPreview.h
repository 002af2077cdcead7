#pragma once

#include "reports/PageList.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace reports {

class PageView;

// The modal preview of a laid-out report: page navigation, zoom, printing
// through the system's print dialog and export to PDF.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreview(PageList pages, QWidget *parent = nullptr);

    const PageList &pages() const { return *m_pages; }
    int currentPage() const; // from 0
    void setPage(int page);
    void setZoom(double zoom);
    double zoom() const;

    // Asks for the printer and the pages, then prints; false when cancelled.
    bool print();
    // Asks for a file name (".pdf" added to one typed without a suffix, and a question
    // before that file is replaced), then writes the pages as PDF; false when cancelled,
    // declined or failed.
    bool exportPdf();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void zoomChosen(int index);
    void refresh();

    std::shared_ptr<const PageList> m_pages;
    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_prev = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoom = nullptr;
};

} // namespace reports
