#include "ui/Reports.h"

#include "ui/Ui.h"

namespace ui {

namespace {
ReportHandler &handler()
{
    static ReportHandler h;
    return h;
}
} // namespace

void setReportHandler(ReportHandler h)
{
    handler() = std::move(h);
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

} // namespace ui
