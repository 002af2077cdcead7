#pragma once

#include "ui/Reports.h"

#include <QList>
#include <QString>
#include <QVariant>

struct PrintedReport
{
    QString layout;
    QVariantList params;
};

// Catches every report a test asks for, in place of the viewer.
class ReportRecorder
{
public:
    ReportRecorder()
    {
        ui::setReportHandler([this](QWidget *, const QString &layout, const QVariantList &params) {
            printed << PrintedReport{layout, params};
        });
    }
    ~ReportRecorder() { ui::setReportHandler({}); }
    ReportRecorder(const ReportRecorder &) = delete;
    ReportRecorder &operator=(const ReportRecorder &) = delete;

    QList<PrintedReport> printed;
    // The title the last report was given in its fourth parameter.
    QString title() const { return printed.last().params.value(3).toMap().value("title").toString(); }
};
