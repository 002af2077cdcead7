#pragma once

#include <QDialog>

class QListWidget;

// The list window `User`: the user ids; the chosen one goes to the maintenance
// window through gUserTerpilih, after this list has closed.
class UserList : public QDialog
{
    Q_OBJECT
public:
    explicit UserList(QWidget *parent = nullptr);

    void choose();

private:
    QListWidget *m_list = nullptr;
};
