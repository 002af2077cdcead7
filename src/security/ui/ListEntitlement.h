#pragma once

#include <QDialog>

// "Daftar Grup User": an empty list of groups.
class ListEntitlement : public QDialog
{
    Q_OBJECT
public:
    explicit ListEntitlement(QWidget *parent = nullptr);
};
