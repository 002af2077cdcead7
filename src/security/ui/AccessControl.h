#pragma once

#include <QDialog>

class QStatusBar;
class QToolBar;

// The access-control console: menus and a toolbar that open the user, group,
// policy and About windows, each modally.
class AccessControl : public QDialog
{
    Q_OBJECT
public:
    explicit AccessControl(QWidget *parent = nullptr);

    // The toolbar's action for a button key, compared exactly; other keys do nothing.
    void Toolbar_ButtonClick(const QString &key);
    void ShowEntitlement();
    QStatusBar *statusBar() const { return m_status; }

private:
    void open(const QString &window);
    void buatUser();
    QStatusBar *m_status = nullptr;
};
