#include "journals/ui/JournalWindow.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "journals/JournalChecks.h"
#include "journals/JournalLines.h"
#include "journals/JournalPosting.h"
#include "journals/JournalPrint.h"
#include "journals/LineAmounts.h"
#include "journals/NewEntryLock.h"
#include "shell/ui/MarvestaUi.h"
#include "shell/ui/UnpostingTransaksi.h"
#include "ui/Display.h"
#include "ui/EnterKeys.h"
#include "ui/KeyFilters.h"
#include "ui/Reports.h"
#include "ui/TextBox.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"
#include "ui/WindowRegistry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>

namespace {
// What a total box shows over a line amount stored inexactly.
const QString Unsummed = QStringLiteral("(tidak dapat dihitung)");
} // namespace

// ---- keys -----------------------------------------------------------------

void JournalWindow::installKeyRules()
{
    ui::filterTypedChars(m_nomor, [](QChar c) { return (c >= '0' && c <= '9') || c == '/' || c == '\b'; });
    if (m_kind.dayTyped)
        ui::digitsOnly(m_tanggal);
    else
        ui::listOnly(m_tanggal);
    ui::listOnly(m_bulan);
    ui::listOnly(m_tahun);
    const auto children = findChildren<QWidget *>();
    for (QWidget *w : children)
        w->installEventFilter(this);
}

bool JournalWindow::isHeaderInput(QWidget *w) const
{
    for (QWidget *input :
         std::initializer_list<QWidget *>{m_nomor, m_tanggal, m_bulan, m_tahun, m_counterParty, m_keterangan}) {
        if (input && (w == input || input->isAncestorOf(w)))
            return true;
    }
    return false;
}

bool JournalWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            if (auto *w = qobject_cast<QWidget *>(watched); w && !ui::inPopup(w))
                return enterPressed(w);
    }
    return QDialog::eventFilter(watched, event);
}

bool JournalWindow::enterPressed(QWidget *w)
{
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    if (isHeaderInput(w)) {
        if (m_kind.enterMovesOn) {
            focusNextChild();
            return true;
        }
        // The memorial and adjusting windows leave Enter to the description box alone.
        return !(w == m_keterangan || m_keterangan->isAncestorOf(w));
    }
    // Elsewhere Enter chooses the default button, Cetak, while it is enabled.
    if (m_cetak->isEnabled())
        m_cetak->click();
    return true;
}

// ---- opening and refreshing ----------------------------------------------

void JournalWindow::Form_Load()
{
    modMarvesta::IsiTanggal(m_tanggal);
    modMarvesta::IsiBulan(m_bulan);
    modMarvesta::IsiTahun(m_tahun);
    handOver().pilih = false;
    AmbilJurnalPertama();
    TampilkanData();
}

void JournalWindow::Form_Activate()
{
    guarded(QStringLiteral("Menampilkan jurnal"), [this] {
        modMarvesta::HandOver &h = handOver();
        if (h.*m_kind.linesChanged) {
            TampilkanDetail();
            HitungJumlahMutasi();
        }
        if (h.pilih) {
            TampilkanData();
            h.pilih = false;
        }
    });
}

void JournalWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        Form_Activate();
    }
}

void JournalWindow::AmbilJurnalPertama()
{
    handOver().nomor = firstNumber();
}

QString JournalWindow::firstNumber()
{
    return JournalStore::firstUnposted(Database::get(), *m_kind.tables);
}

std::optional<JournalHeader> JournalWindow::readHeader(const QString &nomor)
{
    return JournalStore::unposted(Database::get(), *m_kind.tables, nomor);
}

void JournalWindow::insertHeader(const JournalHeader &h)
{
    JournalStore::insert(Database::get(), *m_kind.tables, h, modMarvesta::state().gUserID);
}

Sql::RowEdit::Result JournalWindow::updateHeader(const JournalHeader &loaded, const JournalHeader &shown)
{
    return JournalStore::update(Database::get(), *m_kind.tables, loaded, shown, modMarvesta::state().gUserID);
}

void JournalWindow::TampilkanJurnal()
{
    m_header = readHeader(handOver().nomor);
    // Shown whole, however long, and saved back as stored unless changed: every read, save and
    // deletion by the box's text names this journal, never one its cut text names.
    const JournalHeader shown = m_header.value_or(JournalHeader{});
    ui::showText(m_nomor, shown.nomor);
    if (m_counterParty)
        ui::showText(m_counterParty, shown.counterParty);
    ui::showText(m_keterangan, shown.keterangan);
    if (m_terbilang)
        ui::showText(m_terbilang, shown.terbilang);
    // Without an entry the date lists and the caption keep what they showed.
    if (!m_header)
        return;
    const QDate d = m_header->tanggal;
    setListText(m_tanggal, d.isValid() ? QString::number(d.day()) : QString());
    setListText(m_bulan, d.isValid() ? Dates::monthNames().at(d.month() - 1) : QString());
    setListText(m_tahun, d.isValid() ? QString::number(d.year()) : QString());
    if (m_kind.titleNamesEntry)
        setWindowTitle(m_kind.captionPrefix() + m_header->nomor + QStringLiteral(" - ") + Dates::longDate(d));
}

void JournalWindow::TampilkanDetail()
{
    const QList<JournalLine> lines = JournalStore::lines(Database::get(), *m_kind.tables, m_nomor->text());
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const JournalLine &l = lines[r];
        const QString cells[] = {l.nomorakun, l.namaakun,
                                 l.inexactDebet ? ui::inexactAmount() : formatAmount(l.debet, m_kind.debetFormat),
                                 l.inexactKredit ? ui::inexactAmount() : formatAmount(l.kredit, m_kind.kreditFormat)};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    }
    // As a freshly read recordset, the grid stands on its first line.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, 0);
    // What a new entry shows is what its number is taken back with after a lost connection.
    if (m_mode == Mode::Add)
        m_newEntry->seen(m_nomor->text(), lines);
}

void JournalWindow::TampilkanData()
{
    TampilkanJurnal();
    TampilkanDetail();
    HitungJumlahMutasi();
    AktifkanIsian(false);
    AturTombolNormal();
    m_grid->setEnabled(true);
}

void JournalWindow::HitungJumlahMutasi()
{
    try {
        m_totals = JournalStore::totals(Database::get(), *m_kind.tables, m_nomor->text());
    } catch (const DbError &e) {
        // Empty totals refuse the save until they can be computed again.
        clearTotals();
        ui::databaseFailure(this, QStringLiteral("Menghitung jumlah mutasi gagal"), e, m_kind.caption);
        return;
    }
    if (m_totals.inexact) {
        // No sum is made over an amount that is not a number; the boxes say so, and which line.
        for (QLabel *total : {m_jumlahDebet, m_jumlahKredit}) {
            total->setText(Unsummed);
            total->setToolTip(*m_totals.inexact);
        }
        return;
    }
    m_jumlahDebet->setText(m_totals.debet ? ui::money(*m_totals.debet) : QString());
    m_jumlahKredit->setText(m_totals.kredit ? ui::money(*m_totals.kredit) : QString());
    for (QLabel *total : {m_jumlahDebet, m_jumlahKredit})
        total->setToolTip(QString());
}

void JournalWindow::clearTotals()
{
    m_totals = {};
    for (QLabel *total : {m_jumlahDebet, m_jumlahKredit}) {
        total->clear();
        total->setToolTip(QString());
    }
}

// ---- modes ----------------------------------------------------------------

void JournalWindow::setButtons(bool browse, bool add, bool edit)
{
    m_tambah->setEnabled(browse);
    m_edit->setEnabled(browse);
    m_hapus->setEnabled(edit);
    m_simpan->setEnabled(add || edit);
    m_batal->setEnabled(add);
    m_cetak->setEnabled(browse);
    m_lihat->setEnabled(browse);
    m_keluar->setEnabled(browse);
    m_help->setEnabled(true);
    m_add->setEnabled(add || edit);
    m_del->setEnabled(add || edit);
}

void JournalWindow::AturTombolNormal()
{
    m_mode = Mode::Browse;
    setButtons(true, false, false);
}

void JournalWindow::AturTombolTambah()
{
    m_mode = Mode::Add;
    setButtons(false, true, false);
}

void JournalWindow::AturTombolEdit()
{
    m_mode = Mode::Edit;
    setButtons(false, false, true);
}

void JournalWindow::AktifkanIsian(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_nomor, m_counterParty, m_keterangan, m_tanggal, m_bulan,
                                                       m_tahun, m_terbilang})
        if (w)
            w->setEnabled(on);
}

// ---- new journals, editing, saving ----------------------------------------

void JournalWindow::cmdTambah_Click()
{
    m_newEntry->release();
    QString code;
    QDate day;
    const bool ok = guarded(QStringLiteral("Membaca kode jurnal"), [&] {
        // As stored now: a code or period saved on another desktop numbers this journal.
        const SetupValues settings = SystemSettings::values();
        code = settings.*m_kind.numberCode;
        day = modMarvesta::tanggalAwalan(settings.tahunAwal);
    });
    if (!ok)
        return;
    m_jurnalBaru = true;
    SiapkanJurnalBaru(code, day);
    m_nomor->deselect();
    m_nomor->setCursorPosition(int(m_nomor->text().size()));
    AktifkanIsian(true);
    m_nomor->setFocus();
    AturTombolTambah();
    m_grid->setEnabled(true);
}

void JournalWindow::SiapkanJurnalBaru(const QString &code, const QDate &day)
{
    // The number and the date lists come from the same day, so a journal of the
    // active year is numbered in that year.
    ui::clearText(m_nomor);
    m_nomor->setText(JournalStore::numberPrefix(
        code, day, m_kind.prefixMonthPadded ? JournalStore::MonthDigits::Two : JournalStore::MonthDigits::AsIs));
    if (m_counterParty)
        ui::clearText(m_counterParty);
    ui::clearText(m_keterangan);
    if (m_terbilang)
        ui::clearText(m_terbilang);
    clearTotals();
    setListText(m_tanggal, QString::number(day.day()));
    setListText(m_bulan, m_bulan->itemText(day.month() - 1));
    setListText(m_tahun, QString::number(day.year()));
    guarded(QStringLiteral("Menampilkan detail transaksi"), [this] { TampilkanDetail(); });
}

void JournalWindow::cmdEdit_Click()
{
    if (!m_header) {
        const QString text = QStringLiteral("Maaf belum ada data yang bisa diedit");
        if (m_kind.editRefusalTitled)
            ui::information(this, text, m_kind.editRefusalTitle.isEmpty() ? m_kind.caption : m_kind.editRefusalTitle);
        else
            ui::plain(this, text);
        return;
    }
    m_jurnalBaru = false;
    AturTombolEdit();
    AktifkanIsian(true);
    m_nomor->setEnabled(false); // the number is the key the update finds the row by
    if (m_counterParty)
        m_counterParty->setFocus();
}

void JournalWindow::cmdSimpan_Click()
{
    if (!m_jurnalBaru && !entryStillThere())
        return;
    const JournalInput in{m_nomor->text(),
                          m_tanggal->currentText(),
                          m_bulan->currentText(),
                          m_tahun->currentText(),
                          m_counterParty ? m_counterParty->text() : QString(),
                          m_keterangan->toPlainText()};
    const JournalChecks::Texts texts{m_kind.noun, m_kind.counterPartyEmpty, m_counterParty != nullptr};
    if (refused(JournalChecks::headerRefusal(in, texts)))
        return;
    // A new entry's number is held before its lines are judged, as at its first line: lines an
    // entry never saved left under it are gone, and a number taken or typed elsewhere is refused.
    if (m_jurnalBaru) {
        if (!claimNewNumber(QStringLiteral("Menyimpan %1").arg(m_kind.noun.toLower()), NumberUse::Save))
            return;
    } else {
        // The stored lines decide, not what the labels showed last.
        HitungJumlahMutasi();
    }
    if (refused(JournalChecks::linesRefusal(m_totals)))
        return;
    // A correction is saved under the number as loaded, and what was not changed as stored.
    JournalHeader h;
    if (m_jurnalBaru)
        h.nomor = in.nomor;
    else
        h = *m_header;
    h.tanggal = in.date();
    if (m_counterParty)
        h.counterParty = ui::textToSave(m_counterParty);
    h.keterangan = ui::textToSave(m_keterangan);
    h.jumlah = m_totals.debet;
    if (m_terbilang)
        h.terbilang = ui::textToSave(m_terbilang);
    if (m_jurnalBaru)
        SimpanJurnalBaru(h);
    else
        UbahJurnal(h);
}

bool JournalWindow::refused(const std::optional<JournalRefusal> &refusal)
{
    if (!refusal)
        return false;
    ui::critical(this, refusal->message, refusal->title);
    focusField(refusal->focus);
    return true;
}

bool JournalWindow::SimpanJurnalBaru(const JournalHeader &typed)
{
    JournalHeader h = typed;
    NewEntryLock::Claim claim = NewEntryLock::Claim::Held;
    std::optional<JournalRefusal> refusal;
    try {
        ui::WaitCursor wait;
        Database &db = Database::get();
        // The hold, the lines' total and the header go in together: a hold lost with the
        // connection since the checks is taken again, and the total saved is the lines' own.
        Transaction tx(db);
        claim = m_newEntry->take(db, h.nomor);
        if (claim == NewEntryLock::Claim::Held) {
            const JournalTotals totals = JournalStore::totals(db, *m_kind.tables, h.nomor);
            refusal = JournalChecks::linesRefusal(totals);
            if (!refusal) {
                h.jumlah = totals.debet;
                insertHeader(h);
                tx.commit();
            }
        }
    } catch (const DbError &e) {
        // Nothing was written: the window keeps add mode and what was typed.
        if (e.isDuplicateKey())
            numberInBooks(NumberUse::Save);
        else
            ui::databaseFailure(this, QStringLiteral("Menyimpan %1 gagal").arg(m_kind.noun.toLower()), e,
                                m_kind.caption);
        return false;
    }
    if (claim == NewEntryLock::Claim::Elsewhere) {
        numberElsewhere();
        return false;
    }
    if (claim == NewEntryLock::Claim::LinesChanged) {
        linesChangedElsewhere();
        return false;
    }
    if (refusal) {
        guarded(QStringLiteral("Menampilkan detail transaksi"), [this] { TampilkanDetail(); });
        HitungJumlahMutasi();
        refused(refusal);
        return false;
    }
    m_newEntry->release();
    guarded(QStringLiteral("Menampilkan jurnal"), [this] { Form_Load(); });
    return true;
}

bool JournalWindow::UbahJurnal(const JournalHeader &typed)
{
    using Result = Sql::RowEdit::Result;
    Result result = Result::Missing;
    std::optional<JournalRefusal> refusal;
    try {
        ui::WaitCursor wait;
        Database &db = Database::get();
        // The header row first, then its lines' total, then the header: the total saved is that
        // of the lines as they stand, and a posting run elsewhere is waited for, not overtaken.
        Transaction tx(db);
        if (JournalStore::lockForCorrection(db, *m_kind.tables, typed.nomor)) {
            const JournalTotals totals = JournalStore::totals(db, *m_kind.tables, typed.nomor);
            refusal = JournalChecks::linesRefusal(totals);
            if (!refusal) {
                JournalHeader h = typed;
                h.jumlah = totals.debet;
                result = updateHeader(*m_header, h);
                if (result == Result::Written)
                    tx.commit();
            }
        }
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Menyimpan %1 gagal").arg(m_kind.noun.toLower()), e, m_kind.caption);
        return false;
    }
    if (refusal) {
        guarded(QStringLiteral("Menampilkan detail transaksi"), [this] { TampilkanDetail(); });
        HitungJumlahMutasi();
        refused(refusal);
        return false;
    }
    if (result == Result::Missing) {
        postedMeanwhile(typed.nomor);
        return false;
    }
    if (result == Result::Conflict) {
        changedMeanwhile(typed.nomor);
        return false;
    }
    guarded(QStringLiteral("Menampilkan jurnal"), [this] { TampilkanData(); });
    return true;
}

void JournalWindow::postedMeanwhile(const QString &nomor)
{
    // Nothing left here to correct.
    const QString gone =
        m_kind.hasPosting ? QStringLiteral("sudah diposting atau dihapus") : QStringLiteral("sudah dihapus");
    ui::critical(this,
                 QStringLiteral("Nomor %1 '%2' tidak dapat disimpan, karena %3 dari database").arg(m_kind.noun, nomor, gone),
                 m_kind.numberTitle);
    guarded(QStringLiteral("Menampilkan jurnal"), [this] {
        AmbilJurnalPertama();
        TampilkanData();
    });
}

void JournalWindow::changedMeanwhile(const QString &nomor)
{
    ui::critical(
        this, Sql::RowEdit::conflictText(JournalStore::rowName(m_kind.caption, nomor), Sql::RowEdit::SeeChange::Batal),
        m_kind.caption);
    // Saving again would be refused again: the way out of the correction is Batal.
    m_batal->setEnabled(true);
}

void JournalWindow::focusField(int field)
{
    switch (JournalRefusal::Field(field)) {
    case JournalRefusal::Nomor:
        m_nomor->setFocus();
        break;
    case JournalRefusal::Tanggal:
        m_tanggal->setFocus();
        break;
    case JournalRefusal::Bulan:
        m_bulan->setFocus();
        break;
    case JournalRefusal::Tahun:
        m_tahun->setFocus();
        break;
    case JournalRefusal::CounterParty:
        if (m_counterParty)
            m_counterParty->setFocus();
        break;
    case JournalRefusal::Keterangan:
        m_keterangan->setFocus();
        break;
    case JournalRefusal::Lines:
        m_add->setFocus();
        break;
    }
}

// ---- closing and the windows of the list, lines, printing ------------------

void JournalWindow::cmdKeluar_Click()
{
    accept();
}

void JournalWindow::reject()
{
    // Escape and the close box leave only where Keluar could.
    if (m_keluar->isEnabled())
        QDialog::reject();
}

void JournalWindow::closeEvent(QCloseEvent *event)
{
    // Closing a new journal abandons it: its lines must not stay behind without a header.
    if (m_mode == Mode::Add) {
        if (!abandonNewLines()) {
            event->ignore();
            return;
        }
        AturTombolNormal();
        QDialog::closeEvent(event);
        return;
    }
    if (!m_keluar->isEnabled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void JournalWindow::cmdLihatJurnal_Click()
{
    openChild(m_kind.listWindow, QStringLiteral("Daftar ") + m_kind.caption);
}

void JournalWindow::cmdCetak_Click()
{
    if (m_kind.printsShown) {
        std::optional<QString> refused;
        if (!guarded(QStringLiteral("Mencetak"), [&] {
                refused = JournalPrint::entryPrintRefusal(Database::get(), *m_kind.tables, m_nomor->text());
            }))
            return;
        if (refused) {
            ui::critical(this, *refused, m_kind.caption);
            return;
        }
        ui::showReport(this, m_kind.report, {m_nomor->text()});
        return;
    }
    openChild(m_kind.printWindow, QStringLiteral("Cetak ") + m_kind.caption);
}

void JournalWindow::cmdAdd_Click()
{
    const QString caption = QStringLiteral("Transaksi ") + m_kind.caption;
    if (m_jurnalBaru ? !claimNewNumber(caption, NumberUse::Line) : !entryStillThere())
        return;
    openChild(m_kind.lineDialog, caption);
}

bool JournalWindow::claimNewNumber(const QString &operation, NumberUse use)
{
    bool taken = false;
    NewEntryLock::Claim claim = NewEntryLock::Claim::Held;
    if (!guarded(operation, [&] {
            // Held first, then looked up: a header saved under the number can no longer appear
            // between the look-up and the hold, and lines typed here can never join it.
            Database &db = Database::get();
            claim = m_newEntry->take(db, m_nomor->text());
            taken =
                claim == NewEntryLock::Claim::Held && JournalLines::headerExists(db, *m_kind.tables, m_nomor->text());
            if (taken)
                m_newEntry->release();
        }))
        return false;
    if (taken) {
        numberInBooks(use);
        return false;
    }
    if (claim == NewEntryLock::Claim::Elsewhere) {
        numberElsewhere();
        return false;
    }
    if (claim == NewEntryLock::Claim::LinesChanged) {
        linesChangedElsewhere();
        return false;
    }
    // Lines left under the number by an entry never saved are gone now.
    guarded(QStringLiteral("Menampilkan detail transaksi"), [this] { TampilkanDetail(); });
    HitungJumlahMutasi();
    return true;
}

void JournalWindow::numberElsewhere()
{
    ui::critical(this,
                 QStringLiteral("Nomor %1 %2 sedang diisi di komputer lain").arg(m_kind.noun, m_nomor->text().trimmed()),
                 m_kind.numberTitle);
}

void JournalWindow::linesChangedElsewhere()
{
    // Nothing is stored until the user has seen what the books hold now; what is shown
    // from here on is what the entry goes on with.
    ui::critical(this,
                 QStringLiteral("Detail transaksi %1 %2 telah diubah di komputer lain selama hubungan ke database "
                                "terputus. Detail yang tersimpan sekarang ditampilkan; periksa sebelum melanjutkan.")
                     .arg(m_kind.noun, m_nomor->text().trimmed()),
                 m_kind.caption);
    guarded(QStringLiteral("Menampilkan detail transaksi"), [this] { TampilkanDetail(); });
    HitungJumlahMutasi();
}

bool JournalWindow::storeLine(const NewJournalLine &line)
{
    JournalLines::EntryLine result;
    {
        // The line may wait for another desktop's posting or save.
        ui::WaitCursor wait;
        result = JournalLines::insertIntoEntry(Database::get(), *m_kind.tables, line,
                                               m_jurnalBaru ? m_newEntry.get() : nullptr);
    }
    switch (result) {
    case JournalLines::EntryLine::Stored:
        return true;
    case JournalLines::EntryLine::EntryGone:
        entryGone(line.nomor);
        break;
    case JournalLines::EntryLine::EntryPosted:
        postedMeanwhile(line.nomor.trimmed());
        break;
    case JournalLines::EntryLine::NumberInBooks:
        m_newEntry->release();
        numberInBooks(NumberUse::Line);
        break;
    case JournalLines::EntryLine::NumberElsewhere:
        if (m_newEntry->lastClaim() == NewEntryLock::Claim::LinesChanged)
            linesChangedElsewhere();
        else
            numberElsewhere();
        break;
    }
    return false;
}

void JournalWindow::numberInBooks(NumberUse use)
{
    if (use == NumberUse::Line) {
        ui::critical(this,
                     QStringLiteral("Nomor %1 %2 tidak dapat disimpan, karena sudah ada di database")
                         .arg(m_kind.noun, m_nomor->text()),
                     m_kind.numberTitle);
        return;
    }
    ui::critical(this, m_kind.duplicateOnSave.arg(m_nomor->text()), m_kind.numberTitle);
    if (m_kind.focusNumberAfterDuplicate)
        m_nomor->setFocus();
}

bool JournalWindow::entryStillThere()
{
    const QString nomor = m_header ? m_header->nomor : m_nomor->text();
    bool there = true;
    if (!guarded(QStringLiteral("Membaca %1").arg(m_kind.noun.toLower()),
                 [&] { there = JournalLines::headerExists(Database::get(), *m_kind.tables, nomor); }))
        return false;
    if (!there)
        entryGone(nomor);
    return there;
}

void JournalWindow::entryGone(const QString &nomor)
{
    // Deleted from another desktop: nothing is written under its number, and edit mode ends.
    QString noun = m_kind.noun;
    noun[0] = noun[0].toUpper();
    ui::critical(this, QStringLiteral("%1 %2 sudah tidak ada di database").arg(noun, nomor.trimmed()), m_kind.caption);
    guarded(QStringLiteral("Menampilkan jurnal"), [this] {
        AmbilJurnalPertama();
        TampilkanData();
    });
}

void JournalWindow::cmdDel_Click()
{
    const int row = m_grid->currentRow();
    const QTableWidgetItem *akun = row < 0 ? nullptr : m_grid->item(row, 0);
    if (!akun)
        return;
    // Only from the entry this window shows: the new entry's number it holds, or the saved
    // entry it is correcting, whatever the books hold under the number meanwhile.
    const bool newEntry = m_mode == Mode::Add;
    const QString nomor = !newEntry && m_header ? m_header->nomor : m_nomor->text();
    using R = JournalLines::LineRemoval;
    R result = R::NotThere;
    guarded(QStringLiteral("Menghapus item transaksi"), [&] {
        result = JournalLines::remove(Database::get(), *m_kind.tables, nomor, akun->text(),
                                      newEntry ? m_newEntry.get() : nullptr);
    });
    switch (result) {
    case R::EntryGone:
        return entryGone(nomor);
    case R::NumberInBooks:
        // Saved elsewhere once this desktop's hold was lost: the lines shown went with it.
        m_newEntry->release();
        ui::critical(this,
                     QStringLiteral("Nomor %1 %2 sudah disimpan di komputer lain: detail yang tampil bukan lagi "
                                    "milik %1 baru ini, dan tidak ada yang dihapus. Detail transaksi yang tersimpan di "
                                    "bawah nomor itu sekarang ditampilkan; gunakan nomor lain untuk %1 baru ini.")
                         .arg(m_kind.noun, nomor.trimmed()),
                     QStringLiteral("Menghapus Item Transaksi"));
        break;
    case R::NumberElsewhere:
        return numberElsewhere();
    case R::LinesChanged:
        return linesChangedElsewhere();
    case R::Posted:
        ui::critical(this,
                     QStringLiteral("Nomor jurnal '%1' sudah diposting: item transaksinya tidak dapat dihapus")
                         .arg(nomor.trimmed()),
                     QStringLiteral("Menghapus Item Transaksi"));
        break;
    case R::Removed:
    case R::NotThere:
        break;
    }
    // Reloaded, so the grid shows what is stored.
    guarded(QStringLiteral("Menampilkan detail transaksi"), [this] { TampilkanDetail(); });
    HitungJumlahMutasi();
}

void JournalWindow::cmdBatal_Click()
{
    // A correction refused over another desktop's change leaves by Batal too; it has no new lines.
    const bool adding = m_mode == Mode::Add;
    AturTombolNormal();
    AktifkanIsian(false);
    m_grid->setEnabled(true);
    if (adding)
        abandonNewLines();
    guarded(QStringLiteral("Menampilkan jurnal"), [this] {
        TampilkanJurnal();
        TampilkanDetail();
    });
    HitungJumlahMutasi();
}

bool JournalWindow::abandonNewLines()
{
    // Only this number's lines, and only while no other desktop is typing an entry under it;
    // lines changed elsewhere while the hold was lost are not known here to be ours.
    return guarded(QStringLiteral("Membatalkan jurnal baru"), [this] {
        Database &db = Database::get();
        if (m_newEntry->claim(db, m_nomor->text()))
            m_newEntry->abandon(db);
        else
            m_newEntry->release();
    });
}

void JournalWindow::cmdHapus_Click()
{
    if (!entryStillThere())
        return;
    const QString nomor = m_nomor->text();
    QString prompt = m_kind.deletePromptSpaced
                         ? QStringLiteral("Anda yakin ingin menghapus nomor jurnal '%1' dari database?")
                         : QStringLiteral("Anda yakin ingin menghapus nomor jurnal'%1' dari database?");
    if (!m_kind.deletePrompt.isEmpty())
        prompt = m_kind.deletePrompt;
    if (!ui::askYesNo(this, prompt.arg(nomor), QStringLiteral("Hapus Data")))
        return;
    JournalLines::Deletion result{};
    const auto remove = [&] {
        const ui::WaitCursor wait;
        result = JournalLines::deleteJournal(Database::get(), *m_kind.tables, nomor);
    };
    if (!m_kind.deleteFailed.isEmpty()) {
        // Rolled back: header and lines stay, and so does edit mode.
        try {
            remove();
        } catch (const DbError &) {
            ui::information(this, m_kind.deleteFailed, QStringLiteral("Sorvanta"));
            return;
        }
    } else if (!guarded(QStringLiteral("Menghapus jurnal"), remove)) {
        return;
    }
    if (result == JournalLines::Deletion::Missing)
        return entryGone(nomor);
    if (result == JournalLines::Deletion::Posted)
        ui::critical(this, QStringLiteral("Nomor jurnal '%1' tidak dapat dihapus, karena sudah diposting").arg(nomor),
                     QStringLiteral("Hapus Data"));
    guarded(QStringLiteral("Menampilkan jurnal"), [this] {
        AmbilJurnalPertama();
        TampilkanData();
    });
}

void JournalWindow::cmdAuth_Click()
{
    if (!m_auth)
        return;
    m_auth->setEnabled(false);
    PostingStep();
    m_auth->setEnabled(true);
}

void JournalWindow::PostingStep()
{
    // Outside browse mode the boxes hold an unsaved number or unsaved changes.
    if (m_mode != Mode::Browse) {
        ui::information(this,
                        QStringLiteral("Posting hanya dapat dilakukan pada jurnal yang sudah disimpan. "
                                       "Simpan jurnal ini terlebih dulu."),
                        m_kind.caption);
        return;
    }
    if (!m_header) {
        ui::information(this, QStringLiteral("Maaf belum ada transaksi yang dapat diautorisasi"), m_kind.caption);
        return;
    }
    const PostJournalFn &post = postJournal();
    if (!post)
        return notAvailable(QStringLiteral("Posting Transaksi"));

    // The stored row decides: another desktop may have posted or deleted it since it was shown.
    std::optional<JournalHeader> stored;
    if (!guarded(QStringLiteral("Posting jurnal"),
                 [&] { stored = JournalStore::unposted(Database::get(), *m_kind.tables, m_header->nomor); }))
        return;
    if (!stored) {
        ui::information(
            this, QStringLiteral("Nomor jurnal '%1' sudah diposting atau dihapus dari database").arg(m_header->nomor),
            m_kind.caption);
        guarded(QStringLiteral("Menampilkan jurnal"), [this] {
            AmbilJurnalPertama();
            TampilkanData();
        });
        return;
    }
    if (modMarvesta::CekTransaksiBelumPosting(stored->tanggal, this))
        return;
    try {
        ui::WaitCursor wait;
        post(*m_kind.tables, stored->nomor);
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Posting jurnal gagal"), e, m_kind.caption);
        return;
    } catch (const PostingRefused &r) {
        ui::critical(this, r.message(), r.title().isEmpty() ? m_kind.caption : r.title());
        return;
    }
    guarded(QStringLiteral("Menampilkan jurnal"), [this] {
        AmbilJurnalPertama();
        TampilkanData();
    });
}

void JournalWindow::openChild(const QString &name, const QString &caption)
{
    QWidget *w = nullptr;
    if (!guarded(caption, [&] { w = ui::createWindow(name, this); }))
        return;
    if (!w)
        return notAvailable(caption);
    if (auto *dialog = qobject_cast<QDialog *>(w))
        ui::execModal(dialog);
    delete w;
    Form_Activate();
}

void JournalWindow::notAvailable(const QString &caption)
{
    ui::information(this, QStringLiteral("\"%1\" belum tersedia pada versi ini.").arg(caption), caption);
}

// ---- helpers ----------------------------------------------------------------

bool JournalWindow::guarded(const QString &operation, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("%1 gagal").arg(operation), e, m_kind.caption);
        return false;
    }
}

void JournalWindow::setListText(QComboBox *list, const QString &text)
{
    const int i = text.isEmpty() ? -1 : list->findText(text);
    list->setCurrentIndex(i);
    if (i < 0)
        list->setEditText(text);
}

QString JournalWindow::formatAmount(const std::optional<Money> &m, const QString &pattern) const
{
    if (!m)
        return QString();
    return pattern.isEmpty() ? m->toPlainString() : m->format(pattern);
}
