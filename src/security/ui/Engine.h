#pragma once

#include <QDialog>

// The connection-information window shown beside the main window after a
// sign-in: the real driver, the server's version and the data source.
class Engine : public QDialog
{
    Q_OBJECT
public:
    explicit Engine(QWidget *parent = nullptr);
};
