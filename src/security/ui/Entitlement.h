#pragma once

#include <QDialog>

// "Membuat Grup User": the group screen. It shows a level and the nineteen
// modules and stores nothing; no window is gated by a group.
class Entitlement : public QDialog
{
    Q_OBJECT
public:
    explicit Entitlement(QWidget *parent = nullptr);
    void FillModuleList();
};
