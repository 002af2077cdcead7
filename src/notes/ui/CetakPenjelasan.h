#pragma once

#include "notes/ui/PenjelasanKind.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// Prints one note of a statement for the two dates of the statement's last run.
// Computes and writes nothing: it reads the dates, refuses a note whose table holds an
// amount that is not a whole count by naming it, then shows the note's layout, which reads
// the note table afresh.
class CetakPenjelasan : public QDialog
{
    Q_OBJECT
public:
    explicit CetakPenjelasan(const PenjelasanKind &kind, QWidget *parent = nullptr);

    const PenjelasanKind &kind() const { return m_kind; }
    void cmdOK_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int selectedPosition() const;
    // False, having said why, when an amount of the note's table is not a whole count.
    bool amountsAreExact(const reports::NoteReports::Note &note);

    const PenjelasanKind &m_kind;
    QListWidget *m_list;
    QPushButton *m_ok, *m_cancel, *m_help;
};
