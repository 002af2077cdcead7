#pragma once

#include "accounts/ui/AccountNumberBox.h"
#include "db/Money.h"
#include "journals/JournalKind.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
struct NewJournalLine;

// What a line dialog is told: its name and caption, the line table, the account
// picker's caller code and the hand-over flag it raises when a line was stored.
struct LineDialogSpec
{
    QString name;    // objectName: "TransaksiKasMasuk", "TransaksiVoucherKasMasuk"
    QString caption; // "Pengisian Transaksi"
    const JournalTables *tables = nullptr;
    int pickerCaller = 0;
    modMarvesta::Kind handOver = modMarvesta::Kind::KasMasuk;
    bool modMarvesta::HandOver::*linesChanged = &modMarvesta::HandOver::detailJurnalBerubah;

    static LineDialogSpec of(const JournalKind &kind);
};

// The line-entry dialog of one journal or voucher kind: one line of the entry
// that the parent window shows, in rupiah or in US dollars at a rate. Every kind
// shares this class; it stores the line at once under the window's number.
class JournalLineDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxWhole = 15;
    static constexpr int MaxNomorAkun = AccountNumberBox::MaxLength;
    static constexpr int MaxNamaAkun = 70;

    // The parent is the kind's journal window, whose txtNomor and txtKeterangan it reads and writes.
    explicit JournalLineDialog(const JournalKind &kind, QWidget *parent = nullptr);
    JournalLineDialog(const LineDialogSpec &spec, QWidget *parent);

    const LineDialogSpec &spec() const { return m_spec; }

    void cmdAkun_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void AturMataUangAsing();
    void HitungJumlahRupiah();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QLineEdit *amountBox(const char *name, int maxLength, const QString &what);
    bool keyPressed(QLineEdit *box, class QKeyEvent *key);
    void focusIn(QLineEdit *box);
    void focusOut(QLineEdit *box);
    bool CekNomorAkunDobel(const QString &nomor);
    // Refuses, with focus on the box, an amount the money columns cannot hold.
    bool amountOf(QLineEdit *whole, QLineEdit *cents, const QString &what, Money &out);
    // Refuses, naming the limit, a line that takes a column total of the entry beyond the money range.
    bool totalBeyondRange(const NewJournalLine &line);

    QLineEdit *journalNumber() const;
    QPlainTextEdit *journalDescription() const;

    const LineDialogSpec m_spec;
    bool m_overflowShown = false;

    QLineEdit *m_nomorAkun = nullptr;
    QToolButton *m_akun = nullptr;
    QLineEdit *m_namaAkun = nullptr;
    QComboBox *m_jenisMutasi = nullptr;
    QCheckBox *m_foreign = nullptr;
    QLineEdit *m_usd = nullptr;
    QLineEdit *m_senUsd = nullptr;
    QLineEdit *m_kurs = nullptr;
    QLineEdit *m_senKurs = nullptr;
    QLineEdit *m_jumlah = nullptr;
    QLineEdit *m_senIdr = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_help = nullptr;
};
