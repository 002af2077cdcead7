#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

class QWidget;

// Windows print through this seam: the report engine installs the handler at
// start-up, tests install a recorder. A window never includes the engine.
namespace ui {

using ReportHandler = std::function<void(QWidget *parent, const QString &layout, const QVariantList &params)>;

struct PreparedReport;
using PrepareHandler = std::function<PreparedReport(const QString &layout, const QVariantList &params)>;

// The show handler and, optionally, the prepare handler of the same engine: installing a
// show handler alone (a test's recorder) removes the prepare handler, so prepared reports
// reach it too.
void setReportHandler(ReportHandler h, PrepareHandler prepare = {});
bool hasReportHandler();
// Shows the layout's preview modally with the command's parameters in order.
void showReport(QWidget *parent, const QString &layout, const QVariantList &params = {});

// A report whose rows were read and pages laid out ahead of showing: a run prepares it
// inside its transaction and shows it after the commit, so no lock is held while the
// preview is open.
struct PreparedReport
{
    QString layout;
    QVariantList params;
    // Shows the prepared pages modally; empty when no engine prepared them (then showing
    // falls back to the report handler, which runs the command when it shows).
    std::function<void(QWidget *parent)> show;
};

// Reads the rows and lays out the pages; throws what the engine throws (a database error
// or a report error) so that the caller's transaction rolls back.
PreparedReport prepareReport(const QString &layout, const QVariantList &params = {});
void showReport(QWidget *parent, const PreparedReport &report);

} // namespace ui
