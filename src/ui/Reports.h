#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

class QWidget;

// Windows print through this seam: the report engine installs the handler at
// start-up, tests install a recorder. A window never includes the engine.
namespace ui {

using ReportHandler = std::function<void(QWidget *parent, const QString &layout, const QVariantList &params)>;

void setReportHandler(ReportHandler h);
bool hasReportHandler();
// Shows the layout's preview modally with the command's parameters in order.
void showReport(QWidget *parent, const QString &layout, const QVariantList &params = {});

} // namespace ui
