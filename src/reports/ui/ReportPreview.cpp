/*
 * A preview dialog for a finished page list, with a button bar for printing, PDF export, zoom and
 * paging above a scroll area holding a PageView. The page list is moved into a shared pointer that
 * the view also holds. Paging goes through setPage, which moves the view, scrolls back to the top
 * and calls refresh to update the label and the buttons. The zoom box stores either a factor or a
 * fit marker, which zoomChosen turns into a factor. Printing and export draw the pages with
 * paintPage or writePdf while a progress dialog is shown.
 */
#include "reports/ui/ReportPreview.h"

#include "reports/PagePainter.h"
#include "reports/ReportError.h"
#include "reports/ui/PageView.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Thousands of pages take a while to print or write: the user sees how far it is.
class PageProgress
{
public:
    // The maximum is the page count, so done's value reaches it on the last page. The dialog has
    // no cancel button and appears only after half a second.
    PageProgress(QWidget *parent, const QString &what, int pages)
        : m_dialog(QString(), QString(), 0, pages, parent), m_what(what), m_pages(pages)
    {
        m_dialog.setObjectName(QStringLiteral("dlgProgressHalaman"));
        m_dialog.setWindowTitle(what);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setCancelButton(nullptr);
        m_dialog.setMinimumDuration(500);
    }
    void done(int page)
    {
        m_dialog.setLabelText(QStringLiteral("%1: halaman %2 dari %3").arg(m_what).arg(page).arg(m_pages));
        m_dialog.setValue(page);
    }

private:
    // Declared first, so it is constructed before the dialog and destroyed after it.
    ui::WaitCursor m_busy;
    QProgressDialog m_dialog;
    QString m_what;
    int m_pages;
};

} // namespace

namespace reports {

namespace {
// Negative item data marks the two fit choices, apart from the positive zoom factors.
constexpr double FitPage = -1;
constexpr double FitWidth = -2;

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    // Not auto-default, so Enter in the dialog does not press whichever button last had focus.
    b->setAutoDefault(false);
    return b;
}
} // namespace

ReportPreview::ReportPreview(PageList pages, QWidget *parent)
    : QDialog(parent), m_pages(std::make_shared<const PageList>(std::move(pages)))
{
    setObjectName(m_pages->layout);
    setWindowTitle(m_pages->caption);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto *cmdCetak = button(this, "cmdCetak", QStringLiteral("&Cetak..."), QStringLiteral("Cetak ke printer"));
    auto *cmdPdf = button(this, "cmdPdf", QStringLiteral("Ekspor P&DF..."), QStringLiteral("Simpan sebagai berkas PDF"));
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cbZoom"));
    m_zoom->setAccessibleName(QStringLiteral("Perbesaran"));
    m_zoom->addItem(QStringLiteral("Seluruh Halaman"), FitPage);
    m_zoom->addItem(QStringLiteral("Lebar Halaman"), FitWidth);
    for (int pct : {50, 75, 100, 125, 150, 200, 300})
        m_zoom->addItem(QStringLiteral("%1%").arg(pct), pct / 100.0);
    m_first = button(this, "cmdPertama", QStringLiteral("|<"), QStringLiteral("Halaman pertama"));
    m_prev = button(this, "cmdSebelum", QStringLiteral("<"), QStringLiteral("Halaman sebelumnya (Page Up)"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblHalaman"));
    m_next = button(this, "cmdBerikut", QStringLiteral(">"), QStringLiteral("Halaman berikutnya (Page Down)"));
    m_last = button(this, "cmdTerakhir", QStringLiteral(">|"), QStringLiteral("Halaman terakhir"));
    auto *cmdTutup = button(this, "cmdTutup", QStringLiteral("&Tutup"), QStringLiteral("Tutup pratinjau"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(cmdCetak);
    bar->addWidget(cmdPdf);
    bar->addSpacing(12);
    bar->addWidget(m_zoom);
    bar->addSpacing(12);
    bar->addWidget(m_first);
    bar->addWidget(m_prev);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addStretch();
    bar->addWidget(cmdTutup);

    // No parent is given here, because setWidget below reparents the view to the scroll area,
    // which then owns it.
    m_view = new PageView(m_pages);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollHalaman"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(cmdCetak, &QPushButton::clicked, this, [this] { print(); });
    connect(cmdPdf, &QPushButton::clicked, this, [this] { exportPdf(); });
    connect(cmdTutup, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_first, &QPushButton::clicked, this, [this] { setPage(0); });
    connect(m_prev, &QPushButton::clicked, this, [this] { setPage(currentPage() - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { setPage(currentPage() + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { setPage(m_pages->pageCount() - 1); });
    connect(m_zoom, &QComboBox::activated, this, &ReportPreview::zoomChosen);

    // The box starts at 100%. activated is emitted only for user choices, so the view's zoom is
    // also set directly.
    m_zoom->setCurrentIndex(m_zoom->findData(1.0));
    m_view->setZoom(1.0);
    resize(1000, 760);
    if (m_pages->maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    refresh();
}

int ReportPreview::currentPage() const
{
    return m_view->page();
}

void ReportPreview::setPage(int page)
{
    m_view->setPage(page);
    // A new page is always shown from its top.
    m_scroll->verticalScrollBar()->setValue(0);
    refresh();
}

double ReportPreview::zoom() const
{
    return m_view->zoom();
}

void ReportPreview::setZoom(double zoom)
{
    m_view->setZoom(zoom);
}

void ReportPreview::zoomChosen(int index)
{
    const double choice = m_zoom->itemData(index).toDouble();
    if (choice > 0) {
        setZoom(choice);
        return;
    }
    // Fit the sheet into what the scroll area shows at zoom 1.
    const QSize viewport = m_scroll->viewport()->size() - QSize(24, 24);
    const double dpi = m_view->logicalDpiX();
    const double w = m_pages->pageSize.width() * dpi / 1440.0;
    const double h = m_pages->pageSize.height() * dpi / 1440.0;
    // Example: a 600-pixel viewport less 24 gives 576. An A4 width of 11906 twips at 96 dpi is
    // about 794 pixels, so fitting the width gives a zoom of about 0.73.
    const double byWidth = viewport.width() / w;
    // Fitting the page takes the smaller of the two factors, so that both the width and the height
    // fit. PageView still bounds the result to 0.1 through 8.
    setZoom(choice == FitWidth ? byWidth : std::min(byWidth, viewport.height() / h));
}

void ReportPreview::refresh()
{
    const int n = m_pages->pageCount();
    const int p = currentPage();
    m_pageLabel->setText(QStringLiteral("Halaman %1 dari %2").arg(p + 1).arg(n));
    m_first->setEnabled(p > 0);
    m_prev->setEnabled(p > 0);
    m_next->setEnabled(p + 1 < n);
    m_last->setEnabled(p + 1 < n);
}

void ReportPreview::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_PageDown:
        setPage(currentPage() + 1);
        return;
    case Qt::Key_PageUp:
        setPage(currentPage() - 1);
        return;
    case Qt::Key_Home:
        if (e->modifiers() & Qt::ControlModifier) {
            setPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) {
            setPage(m_pages->pageCount() - 1);
            return;
        }
        break;
    default:
        break;
    }
    // Other keys, and Home or End without Ctrl, go to QDialog's own handling.
    QDialog::keyPressEvent(e);
}

bool ReportPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_pages->caption);
    printer.setFullPage(true);
    // The paper is A4 either way, and the orientation follows whether the page list is wider than
    // it is tall.
    const bool landscape = m_pages->pageSize.width() > m_pages->pageSize.height();
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The dialog's range starts as every page, numbered from 1.
    printer.setFromTo(1, m_pages->pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_pages->pageCount());
    // Qt's print to file writes the name in place, links and pipes alike; a file comes from
    // the export, through the program's one writer.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (ui::execModal(&dialog) != QDialog::Accepted)
        return false;
    int from = 0, to = m_pages->pageCount() - 1;
    // Printer pages count from 1 and the page list from 0, and a range past the end is cut to the
    // last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = std::min(to, printer.toPage() - 1);
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        // Current page prints only the page being previewed.
        from = to = currentPage();
    }
    QPainter p;
    if (!p.begin(&printer)) {
        ui::critical(this, QStringLiteral("Printer tidak dapat dipakai untuk mencetak \"%1\".").arg(m_pages->caption),
                     QStringLiteral("Cetak"));
        return false;
    }
    // The full-page printer is drawn in twips. At 1200 dpi, one twip is 1200/1440 of a device
    // pixel.
    const double scale = printer.resolution() / 1440.0;
    PageProgress progress(this, QStringLiteral("Mencetak"), to - from + 1);
    for (int i = from; i <= to; ++i) {
        // newPage comes only between pages, since begin has already opened the first one.
        if (i > from)
            printer.newPage();
        // save and restore keep each page's scale from stacking onto the last one.
        p.save();
        p.scale(scale, scale);
        paintPage(p, *m_pages, i);
        p.restore();
        progress.done(i - from + 1);
    }
    // The result is end's, which is false if the printer failed while finishing.
    return p.end();
}

bool ReportPreview::exportPdf()
{
    const QString path = ui::getSaveFileName(this, QStringLiteral("Ekspor ke PDF"),
                                             QStringLiteral("Berkas PDF (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return false;
    // The progress dialog is scoped to the try block, so it closes before any error message is
    // shown.
    try {
        PageProgress progress(this, QStringLiteral("Ekspor ke PDF"), m_pages->pageCount());
        // The callback passes each page number it receives on to the progress dialog.
        writePdf(*m_pages, path, [&](int page) { progress.done(page); });
    } catch (const ReportError &e) {
        ui::critical(this, e.message(), QStringLiteral("Ekspor PDF"));
        return false;
    }
    return true;
}

} // namespace reports
