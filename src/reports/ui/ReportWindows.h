#pragma once

#include <QString>
#include <QVariantList>

class QWidget;

// Installs the report engine behind ui::showReport: the named layout's preview
// opens modally; a failing command or layout is reported in a critical box.
// The values bind to the command's parameters in order; a window that prints a
// title passes it last as a map: {..., QVariantMap{{"title", text}}}.
void registerReports();

namespace reports {
// What registerReports installs; returns false when the report could not be shown.
bool showLayout(QWidget *parent, const QString &layout, const QVariantList &values);
} // namespace reports
