/*
 * An editor of account balances built on RecordEditor. A BalanceEditor member supplies its window
 * name and caption, the list read, the duplicate message, the print check and the report layout.
 * The account fields come from m_akun, and two boxes hold the debit and credit amounts. loadRows
 * keeps its BalanceRow list in m_rows, index for index with the grid, and showRow, editedRow and
 * removeCurrent read it by the current row. fieldsComplete parses the amounts into m_typed, and
 * save writes those together with the account entry, so fieldsComplete must run just before save.
 */
#include "accounts/ui/SaldoEditor.h"

#include "accounts/ui/EntryFields.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "ui/Display.h"
#include "ui/KeyFilters.h"
#include "ui/Reports.h"
#include "ui/TextBox.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <limits>
#include <tuple>
#include <utility>

namespace {

// This is the typing limit of each amount box. A stored amount longer than this is still shown
// whole.
constexpr int MaxTyped = 15;

QString amountText(const std::optional<Money> &m, bool inexact = false)
{
    // An inexact stored amount shows the inexact marker, a missing (NULL) one shows empty, and any
    // other shows its plain text. readAmount compares against this same text to see whether a box
    // was left untouched.
    return inexact ? ui::inexactAmount() : m ? m->toPlainString() : QString();
}

QString amountCell(const std::optional<Money> &m, bool inexact)
{
    // This is the grid form of amountText, formatted by ui::money instead of plain text.
    return inexact ? ui::inexactAmount() : m ? ui::money(*m) : QString();
}

} // namespace

SaldoEditor::SaldoEditor(const BalanceEditor &member, QWidget *parent)
    : RecordEditor(parent, member.name, member.caption), m_member(member), m_akun(this)
{
    QGroupBox *detail = m_akun.frame;
    m_debet = EntryFields::lineEdit(detail, QStringLiteral("txtSaldoDebet"), MaxTyped);
    m_kredit = EntryFields::lineEdit(detail, QStringLiteral("txtSaldoKredit"), MaxTyped);
    for (QLineEdit *amount : {m_debet, m_kredit}) {
        amount->setAlignment(Qt::AlignRight);
        // Both sides take the same input: digits and Backspace.
        ui::digitsOnly(amount);
        // A stored amount is shown whole, the smallest one too.
        ui::fitText(amount, Money::fromRaw(std::numeric_limits<qint64>::min() + 1).toPlainString());
    }
    // The amounts come after the name, as they stand in the frame.
    setTabOrder(m_akun.nama, m_debet);
    setTabOrder(m_debet, m_kredit);
    setTabOrder(m_kredit, m_akun.standar);
    auto *g = new QGridLayout(detail);
    EntryFields::addRow(g, 0, 0, QStringLiteral("No. Akun"), m_akun.nomor);
    EntryFields::addRow(g, 0, 2, QStringLiteral("Saldo Debet"), m_debet);
    EntryFields::addRow(g, 1, 0, QStringLiteral("Nama Akun"), m_akun.nama, 3);
    EntryFields::addRow(g, 1, 2, QStringLiteral("Saldo Kredit"), m_kredit);
    EntryFields::addRow(g, 2, 0, QStringLiteral("Standar Saldo"), m_akun.standar);
    EntryFields::addRow(g, 2, 1, QStringLiteral("Jenis Akun"), m_akun.jenis);
    EntryFields::addRow(g, 2, 2, QStringLiteral("Tipe Akun"), m_akun.tipe);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    auto *list = new QGroupBox(QStringLiteral("Daftar Nomor Akun"), this);
    assemble(detail, list,
             {"cmdTambah", "cmdEdit", "cmdHapus", "cmdSimpan", "cmdBatal", "cmdCetak", "cmdHelp", "cmdKeluar"},
             QStringLiteral("cmdCetak"));
    setHeaders({"No. Akun", "Nama Akun", "Standar", "Debet", "Kredit"});
    // Columns 3 and 4 are Debet and Kredit, the same columns loadRows asks to be right-aligned.
    ui::fitMoneyColumns(grid(), {3, 4}, 1);
    resize(780, 540);
    // reload can throw DbError out of this constructor.
    reload();
}

void SaldoEditor::loadRows()
{
    // m_rows is assigned only when list returns, so a read that throws leaves m_rows as it was, as
    // reload expects.
    m_rows = BalanceEditors::list(Database::get(), m_member);
    for (const BalanceRow &r : m_rows)
        appendRow({r.account.nomorakun, r.account.namaakun, r.account.standarsaldo,
                   amountCell(r.amounts.saldodebet, r.inexactDebet),
                   amountCell(r.amounts.saldokredit, r.inexactKredit)},
                  {3, 4});
}

void SaldoEditor::showRow(int row)
{
    // An out-of-range row, such as -1 for an empty list, shows a default BalanceRow; its missing
    // amounts show as empty boxes.
    const BalanceRow r = row >= 0 && row < m_rows.size() ? m_rows[row] : BalanceRow{};
    m_akun.show(r.account);
    // Typing stops at 15 characters, but a stored amount is shown (and kept) whole.
    for (auto [box, amount, inexact] : {std::tuple{m_debet, r.amounts.saldodebet, r.inexactDebet},
                                        std::tuple{m_kredit, r.amounts.saldokredit, r.inexactKredit}}) {
        ui::showText(box, amountText(amount, inexact));
        // The tooltip tells the user why enableFields keeps this box disabled.
        box->setToolTip(inexact ? QStringLiteral("Saldo tersimpan bukan nilai uang yang tepat; "
                                                 "tidak dapat diubah di sini")
                                : QString());
    }
}

const BalanceRow *SaldoEditor::editedRow() const
{
    const int row = currentRow();
    // Returns null in Add mode or when there is no current row. The pointer into m_rows holds only
    // until the next loadRows.
    return !adding() && row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

void SaldoEditor::clearFields()
{
    m_akun.clear();
    for (QLineEdit *box : {m_debet, m_kredit}) {
        ui::clearText(box);
        box->setToolTip(QString());
    }
}

void SaldoEditor::enableFields(Mode mode)
{
    const bool on = mode != Mode::Browse;
    m_akun.enable(on, mode == Mode::Add);
    // An editor that keeps amounts out of its statements offers no field for them, nor for an
    // inexact stored amount: it is kept as stored.
    const BalanceRow *edited = mode == Mode::Edit ? editedRow() : nullptr;
    m_debet->setEnabled(on && m_member.writesAmounts && !(edited && edited->inexactDebet));
    m_kredit->setEnabled(on && m_member.writesAmounts && !(edited && edited->inexactKredit));
}

QWidget *SaldoEditor::firstField(Mode mode) const
{
    // Add starts at the account number, and Edit starts at the name.
    return mode == Mode::Add ? static_cast<QWidget *>(m_akun.nomor) : m_akun.nama;
}

bool SaldoEditor::readAmount(QLineEdit *field, const QString &caption, const std::optional<Money> *loaded, bool inexact,
                             std::optional<Money> *out)
{
    // A box that still shows the stored amount keeps it as stored, NULL included.
    if (loaded && (inexact || field->text() == amountText(*loaded))) {
        *out = *loaded;
        return true;
    }
    const QString text = field->text().trimmed();
    // A box that was emptied gives a default Money, not the stored NULL.
    if (text.isEmpty()) {
        *out = Money();
        return true;
    }
    *out = Money::parse(text);
    if (*out)
        return true;
    // A number too large for a money column is not "not a number": say which it is.
    const QString why = Money::exceedsRange(text) ? QStringLiteral("%1 melebihi batas nilai uang yang dapat disimpan")
                                                  : QStringLiteral("%1 harus berupa angka");
    ui::critical(this, why.arg(caption), caption);
    field->setFocus();
    field->selectAll();
    return false;
}

bool SaldoEditor::fieldsComplete()
{
    if (!m_akun.complete(this))
        return false;
    // m_typed is reset on every check, so an editor that writes no amounts saves empty optionals.
    m_typed = TypedAmounts{};
    if (!m_member.writesAmounts)
        return true;
    const BalanceRow *edited = editedRow();
    // The credit box is read only when the debit box passed. Each failure focuses and selects its
    // own box.
    return readAmount(m_debet, QStringLiteral("Saldo Debet"), edited ? &edited->amounts.saldodebet : nullptr,
                      edited && edited->inexactDebet, &m_typed.saldodebet) &&
           readAmount(m_kredit, QStringLiteral("Saldo Kredit"), edited ? &edited->amounts.saldokredit : nullptr,
                      edited && edited->inexactKredit, &m_typed.saldokredit);
}

void SaldoEditor::duplicateMessage(const QString &nomor)
{
    QString text = m_member.duplicateMessage;
    // A message containing %2 gets the number and the name already stored for it, or empty when
    // none is found. Any other message gets only the number. storedName may throw DbError here.
    if (text.contains(QLatin1String("%2"))) {
        const auto stored = BalanceEditors::storedName(Database::get(), m_member, nomor.trimmed());
        text = text.arg(nomor, stored.value_or(QString()));
    } else {
        text = text.arg(nomor);
    }
    ui::critical(this, text, QStringLiteral("Nomor Akun"));
    m_akun.nomor->setFocus();
}

RecordEditor::Saved SaldoEditor::save(bool adding)
{
    // The row is built from m_typed, so fieldsComplete must have filled it for this save.
    const BalanceRow row{m_akun.entry(), m_typed};
    try {
        Database &db = Database::get();
        if (!adding) {
            // change receives both the row as read and the row as typed.
            BalanceEditors::change(db, m_member, *editedRow(), row);
            return Saved::Done;
        }
        // Editors that check first look for a stored name. Finding one shows the duplicate message
        // and refuses before any insert.
        if (m_member.checksBeforeAdd &&
            BalanceEditors::storedName(db, m_member, row.account.nomorakun.trimmed())) {
            duplicateMessage(m_akun.nomor->text());
            return Saved::Refused;
        }
        BalanceEditors::add(db, m_member, row);
        return Saved::Done;
    } catch (const DbError &e) {
        // A duplicate-key failure while adding shows the duplicate message instead of a failure
        // report. If reading the stored name for that message fails too, the first error is
        // reported.
        if (adding && e.isDuplicateKey()) {
            try {
                duplicateMessage(m_akun.nomor->text());
                return Saved::Refused;
            } catch (const DbError &) {
            }
        }
        reportFailure(adding ? QStringLiteral("Menyimpan saldo akun baru") : QStringLiteral("Mengubah saldo akun"), e);
        return Saved::Failed;
    }
}

QString SaldoEditor::deleteQuestion() const
{
    // The question uses the number as shown in the box.
    return QStringLiteral("Anda yakin ingin menghapus nomor akun '%1' dari database?").arg(m_akun.nomor->text());
}

bool SaldoEditor::removeCurrent()
{
    const int row = currentRow();
    // remove's result says whether anything was removed. An empty list gives false without calling
    // it.
    return row >= 0 && BalanceEditors::remove(Database::get(), m_member, m_rows[row].account.nomorakun);
}

void SaldoEditor::print()
{
    try {
        // A refusal text from printRefusal is shown and stops the report. No text lets the report
        // open.
        if (const auto refused = BalanceEditors::printRefusal(Database::get(), m_member)) {
            ui::critical(this, *refused, windowTitle());
            return;
        }
    } catch (const DbError &e) {
        reportFailure(QStringLiteral("Mencetak daftar saldo"), e);
        return;
    }
    ui::showReport(this, m_member.layout);
}
