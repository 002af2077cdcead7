#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;

// The second entry of a new password. It hands the text as typed to its caller
// and refuses one that begins or ends with a blank; closing it by the title bar
// is a cancel.
class ConfirmPassword : public QDialog
{
    Q_OBJECT
public:
    explicit ConfirmPassword(QWidget *parent = nullptr);

    // Shown modally; the confirmation, or nothing when it was cancelled.
    static std::optional<QString> ask(QWidget *parent);
    QString text() const;

private Q_SLOTS:
    void cmdOK_Click();

private:
    QLineEdit *m_confirm = nullptr;
};
