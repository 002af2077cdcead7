#pragma once

#include <QString>
#include <QVariantList>

class QWidget;

// Installs the report engine behind ui::showReport: the named layout's preview
// opens modally; a failing command or layout is reported in a critical box.
void registerReports();

namespace reports {
// What registerReports installs; returns false when the report could not be shown.
bool showLayout(QWidget *parent, const QString &layout, const QVariantList &values);
} // namespace reports
