#pragma once

#include "journals/JournalKind.h"
#include "journals/JournalStore.h"

#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;
class NewEntryLock;
struct JournalRefusal;
struct NewJournalLine;

// The journal window of one kind: shows the oldest unposted journal, starts,
// corrects and saves journal headers. The six kinds share this class, and the
// voucher windows build on it with their own header store (the protected hooks).
class JournalWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Browse, Add, Edit };
    static constexpr int MaxNomor = JournalStore::NumberLength;
    static constexpr int MaxCounterParty = 50;
    static constexpr int MaxKeterangan = 200;
    static constexpr int MaxTerbilang = 100;

    // Loads the first journal; throws DbError when the database cannot be read.
    explicit JournalWindow(const JournalKind &kind, QWidget *parent = nullptr);
    ~JournalWindow() override;

    const JournalKind &kind() const { return m_kind; }
    Mode mode() const { return m_mode; }
    bool jurnalBaru() const { return m_jurnalBaru; }
    // The shown journal's stored header; empty when none is shown.
    const std::optional<JournalHeader> &shownJournal() const { return m_header; }
    const JournalTotals &totals() const { return m_totals; }
    modMarvesta::HandOver &handOver() const;

    // Opening and refreshing.
    void Form_Load();
    void Form_Activate();
    void AmbilJurnalPertama();
    void TampilkanJurnal();
    void TampilkanDetail();
    void TampilkanData();
    void HitungJumlahMutasi();

    // Modes.
    void AturTombolNormal();
    void AturTombolTambah();
    void AturTombolEdit();
    void AktifkanIsian(bool on);

    // Buttons.
    void cmdTambah_Click();
    void cmdEdit_Click();
    void cmdSimpan_Click();
    void cmdKeluar_Click();
    void cmdLihatJurnal_Click();
    void cmdCetak_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdBatal_Click();
    void cmdHapus_Click();
    void cmdAuth_Click();

    // The line dialog's store: the line goes in only while the entry is still there (the saved
    // header, or the new number this desktop holds), checked in the same transaction. False when
    // nothing was stored: the window has said why, and has gone back to browsing if the entry
    // was deleted. Throws DbError.
    bool storeLine(const NewJournalLine &line);

public Q_SLOTS:
    void reject() override;

protected:
    // Builds the window; loads the first entry only when `load` is true.
    JournalWindow(const JournalKind &kind, QWidget *parent, bool load);

    // The header store: the first entry shown, one header read, insert and update.
    // Each throws DbError; update writes what differs from the header as loaded.
    virtual QString firstNumber();
    virtual std::optional<JournalHeader> readHeader(const QString &nomor);
    virtual void insertHeader(const JournalHeader &h);
    virtual Sql::RowEdit::Result updateHeader(const JournalHeader &loaded, const JournalHeader &shown);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildHeader(class QVBoxLayout *layout);
    void buildLines(class QVBoxLayout *layout);
    void buildButtons(class QVBoxLayout *layout);
    void setTabOrder();
    void installKeyRules();
    bool enterPressed(QWidget *w);
    bool isHeaderInput(QWidget *w) const;

    void SiapkanJurnalBaru(const QString &code, const QDate &day);
    bool SimpanJurnalBaru(const JournalHeader &h);
    bool UbahJurnal(const JournalHeader &h);

    // The checks and the posting of cmdAuth_Click, between the wait cursor and the button's re-enabling.
    void PostingStep();
    // Deletes the headerless lines of the number in the box; false, after a message, when that failed.
    bool abandonNewLines();
    // What the new entry's number is taken for: its first line, or its save.
    enum class NumberUse { Line, Save };
    // Holds the typed number for the new entry and shows what is stored under it; false, after
    // a message, when the books have the number or another desktop is typing an entry under it.
    bool claimNewNumber(const QString &operation, NumberUse use);
    // Says that the number is in the books already, each use in its own words.
    void numberInBooks(NumberUse use);
    void numberElsewhere();
    // Says that the new entry's lines were changed on another desktop while its hold was lost,
    // and shows what is stored now.
    void linesChangedElsewhere();
    // Shows a failed check and moves to its field; false when there is none.
    bool refused(const std::optional<JournalRefusal> &refusal);
    // Whether the edited entry is still stored; if not, says so and shows what the database holds.
    bool entryStillThere();
    void entryGone(const QString &nomor);
    // Posted (or deleted) from another desktop since it was shown: says so and shows the first unposted entry.
    void postedMeanwhile(const QString &nomor);
    // A column typed over was changed on another desktop since the entry was loaded: says so and
    // keeps what was typed; Batal leaves the correction and shows what is stored.
    void changedMeanwhile(const QString &nomor);

    void setButtons(bool browse, bool add, bool edit);
    void clearTotals();
    void focusField(int field);
    void setListText(QComboBox *list, const QString &text);
    QString formatAmount(const std::optional<Money> &m, const QString &pattern) const;
    // Opens a window of a later stage by name; afterwards takes over what it handed back.
    void openChild(const QString &name, const QString &caption);
    void notAvailable(const QString &caption);
    // Runs a step and reports a database failure in a box naming the operation.
    bool guarded(const QString &operation, const std::function<void()> &step);

    const JournalKind &m_kind;
    Mode m_mode = Mode::Browse;
    bool m_jurnalBaru = false;
    bool m_activatedOnce = false;
    std::optional<JournalHeader> m_header;
    JournalTotals m_totals;
    std::unique_ptr<NewEntryLock> m_newEntry;

    QLineEdit *m_nomor = nullptr;
    QToolButton *m_lihat = nullptr;
    QComboBox *m_tanggal = nullptr;
    QComboBox *m_bulan = nullptr;
    QComboBox *m_tahun = nullptr;
    QLineEdit *m_counterParty = nullptr;
    QPlainTextEdit *m_keterangan = nullptr;
    QLineEdit *m_terbilang = nullptr;
    QToolButton *m_add = nullptr;
    QToolButton *m_del = nullptr;
    QTableWidget *m_grid = nullptr;
    QLabel *m_jumlahDebet = nullptr;
    QLabel *m_jumlahKredit = nullptr;
    QToolButton *m_auth = nullptr;
    QToolButton *m_cetak = nullptr;
    QToolButton *m_simpan = nullptr;
    QToolButton *m_tambah = nullptr;
    QToolButton *m_edit = nullptr;
    QToolButton *m_hapus = nullptr;
    QToolButton *m_batal = nullptr;
    QToolButton *m_keluar = nullptr;
    QToolButton *m_help = nullptr;
};
