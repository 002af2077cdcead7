/*
 * Turns a layout name and its values into a shown report. showLayout prepares the pages under a
 * wait cursor and, when that fails, names the report in a critical box; otherwise it opens the
 * preview modally. registerReports hands the UI two callbacks. One shows a report at once through
 * showLayout. The other prepares the pages straight away and returns a PreparedReport whose
 * closure opens the preview later.
 */
#include "reports/ui/ReportWindows.h"

#include "db/DbError.h"
#include "reports/NoteReports.h"
#include "reports/ReportEngine.h"
#include "reports/ReportError.h"
#include "reports/ui/ReportPreview.h"
#include "ui/Reports.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"

#include <memory>

namespace reports {

namespace {

// Empty when the layout cannot say: its name is the program's own, not the user's.
QString reportTitle(const QString &layout)
{
    // The preview's caption names the report the way the user knows it; a note by its own name too.
    if (const NoteReports::Note *note = NoteReports::byLayout(layout))
        return QStringLiteral("Penjelasan ") + note->caption.trimmed();
    // The layout lookup may throw; any std::exception here only means there is no caption to show.
    try {
        const QString caption = ReportEngine::instance().layout(layout).caption;
        if (!caption.isEmpty())
            return caption;
    } catch (const std::exception &) {
    }
    return QString();
}

} // namespace

bool showLayout(QWidget *parent, const QString &layout, const QVariantList &values)
{
    QString failure;
    PageList pages;
    try {
        // busy ends with the try block, so the wait cursor is gone before a message box or the
        // preview opens; exceptions other than the two caught below pass on to the caller.
        ui::WaitCursor busy;
        pages = ReportEngine::instance().prepare(layout, values);
    } catch (const DbError &e) {
        failure = e.message();
    } catch (const ReportError &e) {
        failure = e.message();
    }
    if (!failure.isEmpty()) {
        // With the caption "Neraca" the box reads 'Laporan "Neraca" tidak dapat ditampilkan.',
        // then the error text; with no caption it begins with the plain "Laporan".
        const QString title = reportTitle(layout);
        const QString report =
            title.isEmpty() ? QStringLiteral("Laporan") : QStringLiteral("Laporan \"%1\"").arg(title);
        ui::critical(parent, QStringLiteral("%1 tidak dapat ditampilkan.\n\n%2").arg(report, failure),
                     QStringLiteral("Cetak Laporan"));
        return false;
    }
    // Once the preview is built, showLayout returns true whatever the user does in it.
    ReportPreview preview(std::move(pages), parent);
    ui::execModal(&preview);
    return true;
}

} // namespace reports

void registerReports()
{
    ui::setReportHandler(
        [](QWidget *parent, const QString &layout, const QVariantList &values) {
            reports::showLayout(parent, layout, values);
        },
        [](const QString &layout, const QVariantList &values) {
            // Here prepare runs outside any try, so its errors reach this callback's caller rather
            // than a box; the pages sit behind a shared_ptr so that the closure holding them can
            // be copied.
            auto pages = std::make_shared<reports::PageList>(reports::ReportEngine::instance().prepare(layout, values));
            return ui::PreparedReport{layout, values, [pages](QWidget *parent) {
                                          reports::ReportPreview preview(std::move(*pages), parent);
                                          ui::execModal(&preview);
                                      }};
        });
}
