/*
 * Keeps the report and prepare handlers in function-local statics, so windows print without
 * knowing the engine. With no report handler, showReport shows a notice instead. With no prepare
 * handler, prepareReport returns the layout and parameters with an empty show, which showReport
 * routes back to the plain handler.
 */
#include "ui/Reports.h"

#include "ui/Ui.h"

namespace ui {

namespace {
ReportHandler &handler()
{
    static ReportHandler h;
    return h;
}

PrepareHandler &prepareHandler()
{
    static PrepareHandler h;
    return h;
}
} // namespace

void setReportHandler(ReportHandler h, PrepareHandler prepare)
{
    handler() = std::move(h);
    prepareHandler() = std::move(prepare);
}

bool hasReportHandler()
{
    return bool(handler());
}

void showReport(QWidget *parent, const QString &layout, const QVariantList &params)
{
    if (!handler()) {
        information(parent, QStringLiteral("Laporan \"%1\" belum tersedia pada versi ini.").arg(layout),
                    QStringLiteral("Cetak"));
        return;
    }
    handler()(parent, layout, params);
}

PreparedReport prepareReport(const QString &layout, const QVariantList &params)
{
    if (prepareHandler())
        return prepareHandler()(layout, params);
    return {layout, params, {}};
}

void showReport(QWidget *parent, const PreparedReport &report)
{
    if (report.show)
        report.show(parent);
    else
        showReport(parent, report.layout, report.params);
}

} // namespace ui
