/*
 * Builds the fixed list of yearly balance editors once, and runs each editor's list, print check,
 * look-up, add, change and remove on that editor's table. All of an editor's behaviour comes from
 * its BalanceEditor record: the table name, plus the checksBeforeAdd and writesAmounts flags that
 * member() sets for the two first editors. Amounts read as inexact are flagged in list() and
 * carried in BalanceRow, so that change() leaves those columns unwritten.
 */
#include "accounts/BalanceEditors.h"

#include "db/Database.h"
#include "db/ExactMoney.h"
#include "db/JournalKinds.h"
#include "db/Years.h"

namespace BalanceEditors {

namespace {

BalanceEditor member(int year, bool opening)
{
    // Example: year 2003, opening, gives name "SaldoAwal2003", caption "Saldo Awal Tahun 2003" and
    // layout "rptSaldoAwal2003".
    const QString y = QString::number(year);
    BalanceEditor e;
    e.name = (opening ? QStringLiteral("SaldoAwal") : QStringLiteral("SaldoAkhir")) + y;
    e.caption = (opening ? QStringLiteral("Saldo Awal Tahun ") : QStringLiteral("Saldo Akhir Tahun ")) + y;
    e.table = opening ? YearTables::opening(year) : YearTables::closing(year);
    e.layout = QStringLiteral("rpt") + e.name;
    // The first two editors predate the amounts and look for duplicates themselves.
    const bool first = (!opening && year == Years::FirstClosing) || (opening && year == Years::First);
    // Only the closing editor of Years::FirstClosing and the opening editor of Years::First are
    // first generation.
    e.checksBeforeAdd = first;
    e.writesAmounts = !first;
    e.duplicateMessage = first ? QStringLiteral("Nomor akun '%1: %2' sudah ada di database, Anda tidak bisa menyimpannya")
                               : QStringLiteral("Nomor akun '%1' tidak dapat disimpan, karena sudah ada di database");
    return e;
}

} // namespace

const QList<BalanceEditor> &all()
{
    // The static local is built on the first call only, so pointers that byName returns stay valid
    // for the whole run.
    static const QList<BalanceEditor> members = [] {
        QList<BalanceEditor> out{member(Years::FirstClosing, false)};
        // The order is the closing editor of FirstClosing, then each year's opening editor
        // followed by its closing editor, except after the last year.
        for (int y = Years::First; y <= Years::Last; ++y) {
            out << member(y, true);
            if (y < Years::Last) // no editor for the last year's closing table
                out << member(y, false);
        }
        return out;
    }();
    return members;
}

const BalanceEditor *byName(const QString &name)
{
    // A linear search over the list by name; an unknown name gives nullptr.
    for (const BalanceEditor &e : all())
        if (e.name == name)
            return &e;
    return nullptr;
}

QList<BalanceRow> list(Database &db, const BalanceEditor &e)
{
    const Dialect &d = db.dialect();
    // Columns 7 and 8 are dialect expressions that say whether saldodebet and saldokredit are
    // stored inexactly; they are read as booleans.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT nomorakun, namaakun, standarsaldo, jenisakun, tipeakun, saldodebet, "
                       "saldokredit, %2, %3 FROM %1 ORDER BY nomorakun")
            .arg(e.table, d.inexactMoney(QStringLiteral("saldodebet")), d.inexactMoney(QStringLiteral("saldokredit"))));
    QList<BalanceRow> out;
    while (q.next()) {
        BalanceRow r;
        r.account = AccountEntry{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString(), q.value(4).toString()};
        r.inexactDebet = q.value(7).toBool();
        r.inexactKredit = q.value(8).toBool();
        // An inexact amount is shown as such, never as the number it would be read as.
        r.amounts = TypedAmounts{r.inexactDebet ? std::nullopt : Sql::toMoney(q.value(5)),
                                 r.inexactKredit ? std::nullopt : Sql::toMoney(q.value(6))};
        out << r;
    }
    return out;
}

std::optional<QString> printRefusal(Database &db, const BalanceEditor &e)
{
    // Names the first inexact amount in either column, with the message text given here.
    return ExactMoney::refusal(db, e.table, {QStringLiteral("saldodebet"), QStringLiteral("saldokredit")},
                               QStringLiteral("daftar saldo tidak dapat dicetak"));
}

std::optional<QString> storedName(Database &db, const BalanceEditor &e, const QString &nomorakun)
{
    return AccountRows::storedName(db, e.table, nomorakun);
}

void add(Database &db, const BalanceEditor &e, const BalanceRow &row)
{
    // First-generation editors pass no amounts, so only the descriptive columns and the zero
    // balances are written.
    AccountRows::insert(db, e.table, row.account, e.writesAmounts ? &row.amounts : nullptr);
}

void change(Database &db, const BalanceEditor &e, const BalanceRow &loaded, const BalanceRow &shown)
{
    Sql::RowEdit edit = AccountRows::changes(e.table, loaded.account, shown.account);
    // An amount that loaded as inexact is never added to the edit, so its stored value stays as it
    // is.
    if (e.writesAmounts) {
        if (!loaded.inexactDebet)
            edit.value(QStringLiteral("saldodebet"), Sql::money(loaded.amounts.saldodebet),
                       Sql::money(shown.amounts.saldodebet));
        if (!loaded.inexactKredit)
            edit.value(QStringLiteral("saldokredit"), Sql::money(loaded.amounts.saldokredit),
                       Sql::money(shown.amounts.saldokredit));
    }
    // saveShown writes the whole edit or nothing, naming the row in its error.
    edit.saveShown(db, AccountRows::rowName(e.table, loaded.account.nomorakun), Sql::RowEdit::SeeChange::Batal);
}

bool remove(Database &db, const BalanceEditor &e, const QString &nomorakun)
{
    return AccountRows::remove(db, e.table, nomorakun);
}

} // namespace BalanceEditors
