#pragma once

#include "journals/JournalKind.h"
#include "journals/JournalList.h"

#include <QDialog>

class JournalListModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// The list of one journal or voucher kind: unposted entries sorted by number or
// date, a search by number or date text, and the pick handed back to the entry window.
class JournalListWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxCari = 30;

    explicit JournalListWindow(const JournalKind &kind, QWidget *parent = nullptr);
    JournalListWindow(const JournalList::Spec &spec, QWidget *parent);

    const JournalList::Spec &spec() const { return m_spec; }
    const JournalList::Rows &rows() const;

    void TampilkanDaftar();
    void cbSort_Click();
    void txtCari_Change();
    void refreshRecordLabel();
    void cmdOK_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill(JournalList::Rows rows);
    int currentRow() const;
    bool guarded(const QString &operation, const std::function<void()> &step);

    const JournalList::Spec m_spec;
    JournalListModel *m_model = nullptr;
    bool m_filling = false;

    QRadioButton *m_optNomor = nullptr;
    QRadioButton *m_optNama = nullptr;
    QLineEdit *m_cari = nullptr;
    QComboBox *m_sort = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_record = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_batal = nullptr;
    QPushButton *m_help = nullptr;
};
