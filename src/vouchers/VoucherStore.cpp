/*
 * Reads and writes the voucher headers of one kind through the Database wrapper, using the kind's
 * tables and whether it has a counter-party column. header() reads one row plus the dialect's
 * inexact-amount flag and the debit total of the lines. insert() builds its column list and its
 * values in step, so placeholders and values stay aligned. update() writes only the fields the
 * window changed, through Sql::RowEdit.
 */
#include "vouchers/VoucherStore.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "vouchers/VoucherKind.h"

#include <QSqlQuery>

namespace VoucherStore {

QString firstNumber(Database &db, const VoucherKind &kind)
{
    // The lowest number in the voucher list's own order.
    return db
        .scalar(QStringLiteral("SELECT nomorvoucher FROM %1 ORDER BY %2 LIMIT 1")
                    .arg(kind.tables->header, db.dialect().byteOrder(QStringLiteral("nomorvoucher"))))
        .toString();
}

std::optional<JournalHeader> header(Database &db, const VoucherKind &kind, const QString &nomor)
{
    // Memorial selects a literal NULL, so the column positions stay fixed and its counter-party
    // reads as an empty string.
    const QString party = kind.hasCounterParty() ? kind.tables->counterParty : QStringLiteral("NULL");
    // The arg() calls fill %1 with the party, %2 with the table and %3 with the inexact-amount
    // test, which comes back as column 6.
    QSqlQuery q = db.exec(QStringLiteral("SELECT nomorvoucher, tanggalvoucher, %1, keterangan, jumlah, terbilang, %3 "
                                         "FROM %2 WHERE nomorvoucher = ?")
                              .arg(party, kind.tables->header, db.dialect().inexactMoney(QStringLiteral("jumlah"))),
                          {nomor});
    // A number with no row gives nullopt rather than an empty header.
    if (!q.next())
        return std::nullopt;
    JournalHeader h;
    h.nomor = q.value(0).toString();
    h.storedDate = q.value(1);
    h.tanggal = Dates::fromSql(h.storedDate);
    h.counterParty = q.value(2).toString();
    h.keterangan = q.value(3).toString();
    // A total stored inexactly is read as none: a save refuses it by name (JournalStore::totalOf).
    h.jumlah = q.value(6).toBool() ? std::nullopt : Sql::toMoney(q.value(4));
    h.terbilang = q.value(5).toString();
    // The lines' total is summed separately from the stored jumlah, taking the debit side from
    // JournalStore::totals over the voucher tables.
    h.linesTotal = JournalStore::totals(db, *kind.tables, h.nomor).debet;
    return h;
}

void insert(Database &db, const VoucherKind &kind, const JournalHeader &h, const QString &userId)
{
    // Columns and values grow in the same order, for example nomor, date, party, keterangan,
    // terbilang, jumlah, userid: 7 values with a counter-party and 6 for Memorial.
    QString columns = QStringLiteral("nomorvoucher, tanggalvoucher");
    QVariantList values{h.nomor.trimmed(), Sql::date(h.tanggal)};
    if (kind.hasCounterParty()) {
        columns += QStringLiteral(", ") + kind.tables->counterParty;
        values << h.counterParty.trimmed();
    }
    columns += QStringLiteral(", keterangan, terbilang, jumlah, userid");
    values << h.keterangan.trimmed() << h.terbilang.trimmed() << Sql::money(h.jumlah) << userId;
    // One placeholder for each value, for example "?, ?, ?, ?, ?, ?" for Memorial's 6 values.
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < values.size(); ++i)
        marks += QStringLiteral(", ?");
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(kind.tables->header, columns, marks), values);
}

Sql::RowEdit::Result update(Database &db, const VoucherKind &kind, const JournalHeader &loaded,
                            const JournalHeader &shown, const QString &userId)
{
    // The row is found by the number as it was loaded, and the number itself is never rewritten
    // here.
    Sql::RowEdit edit(kind.tables->header, QStringLiteral("nomorvoucher = ?"), {loaded.nomor});
    JournalStore::dateOf(edit, QStringLiteral("tanggalvoucher"), loaded, shown);
    // The counter-party is compared and written only for kinds that have the column.
    if (kind.hasCounterParty())
        edit.text(kind.tables->counterParty, loaded.counterParty, shown.counterParty);
    edit.text(QStringLiteral("keterangan"), loaded.keterangan, shown.keterangan);
    edit.text(QStringLiteral("terbilang"), loaded.terbilang, shown.terbilang);
    JournalStore::totalOf(db, edit, kind.tables->header, QStringLiteral("nomorvoucher"), loaded, shown);
    edit.stamp(QStringLiteral("userid"), userId);
    return edit.save(db);
}

} // namespace VoucherStore
