#pragma once

#include "security/UserStore.h"
#include "security/ui/DateBoxes.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class HourBox;

// The new-user window `AddUser` and the maintenance window `ModifyUser`: one
// window with the same fields, frames and checks. The maintenance member loads
// the user chosen in the list (gUserTerpilih), keeps the stored password unless
// one is typed, can remove the user and becomes read-only after a save.
class UserWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { AddUser, ModifyUser };
    explicit UserWindow(Kind kind, QWidget *parent = nullptr);
    ~UserWindow() override;

    Kind kind() const { return m_kind; }
    void ClearForm();
    bool hasUser() const { return m_loaded.has_value(); }

private Q_SLOTS:
    void cmdAdd_Click();
    void cmdDel_Click();

private:
    void LoadUser();
    void setReadOnly();
    // The window's fields as a row; false (after its message) when a check fails.
    bool collect(UserRecord *user, std::optional<QString> *password);
    // Puts back the loaded values of the fields that still show them.
    void keepUnchanged(UserRecord *user) const;
    QString caption() const;
    QLineEdit *lineEdit(const char *name, int maxLength);
    QCheckBox *checkBox(const char *name, const QString &caption);

    Kind m_kind;
    std::optional<UserRecord> m_loaded;
    // The period and hours as the loaded user showed them, a preset standing for NULL.
    QDate m_shownStart, m_shownEnd;
    QTime m_shownStartTime, m_shownEndTime;
    // A stored period bound or hour in a form not read: shown as not read, and kept as stored
    // while its boxes are left so.
    bool m_unreadStart = false, m_unreadEnd = false;
    bool keepsUnread(bool unread, const DateBoxes &boxes) const;
    void showUnread(const QList<UserStore::UnreadRule> &rules);
    QLineEdit *m_userId, *m_userName, *m_password;
    QPlainTextEdit *m_description;
    QComboBox *m_entitlement;
    QCheckBox *m_enabled, *m_initial;
    QCheckBox *m_days[7];
    std::unique_ptr<DateBoxes> m_start, m_end;
    HourBox *m_startTime, *m_endTime;
    QLineEdit *m_info[8];
    QPushButton *m_add, *m_del = nullptr, *m_help, *m_exit;
};
