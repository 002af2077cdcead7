#include "journals/JournalLines.h"

#include "db/Database.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"

#include <QSqlQuery>

namespace JournalLines {

bool hasAccount(Database &db, const JournalTables &kind, const QString &nomor, const QString &akun)
{
    return db.exists(QStringLiteral("SELECT nomorakun FROM %1 WHERE nomorjurnal = ? AND nomorakun = ?").arg(kind.lines),
                     {nomor.trimmed(), akun.trimmed()});
}

bool headerExists(Database &db, const JournalTables &kind, const QString &nomor)
{
    return db.exists(QStringLiteral("SELECT nomorjurnal FROM %1 WHERE nomorjurnal = ?").arg(kind.header),
                     {nomor.trimmed()});
}

bool isPosted(Database &db, const JournalTables &kind, const QString &nomor)
{
    return db.exists(
        QStringLiteral("SELECT nomorjurnal FROM %1 WHERE nomorjurnal = ? AND posting <> 0").arg(kind.header),
        {nomor.trimmed()});
}

void insert(Database &db, const JournalTables &kind, const NewJournalLine &line)
{
    const QString side = line.debet ? QStringLiteral("debet") : QStringLiteral("kredit");
    QVariantList values{line.nomor.trimmed(), line.akun.trimmed(), Sql::money(line.jumlah)};
    QString columns = QStringLiteral("nomorjurnal, nomorakun, ") + side;
    QString marks = QStringLiteral("?, ?, ?");
    if (line.dolar && line.kurs) {
        columns += QStringLiteral(", dolar, kurs");
        marks += QStringLiteral(", ?, ?");
        values << Sql::money(*line.dolar) << Sql::money(*line.kurs);
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(kind.lines, columns, marks), values);
}

bool remove(Database &db, const JournalTables &kind, const QString &nomor, const QString &akun)
{
    // A posted line's amount is in the running balances; taking it away here would unbalance them.
    QSqlQuery q = db.exec(QStringLiteral("DELETE FROM %1 WHERE nomorjurnal = ? AND nomorakun = ? AND nomorjurnal "
                                         "NOT IN (SELECT nomorjurnal FROM %2 WHERE posting <> 0)")
                              .arg(kind.lines, kind.header),
                          {nomor.trimmed(), akun});
    return q.numRowsAffected() > 0;
}

int removeHeaderless(Database &db, const JournalTables &kind, const QString &nomor)
{
    QSqlQuery q = db.exec(QStringLiteral("DELETE FROM %1 WHERE nomorjurnal = ? AND nomorjurnal NOT IN "
                                         "(SELECT nomorjurnal FROM %2)")
                              .arg(kind.lines, kind.header),
                          {nomor.trimmed()});
    return q.numRowsAffected();
}

Deletion deleteJournal(Database &db, const JournalTables &kind, const QString &nomor)
{
    const QString n = nomor.trimmed();
    Transaction tx(db);
    QSqlQuery q = db.exec(QStringLiteral("DELETE FROM %1 WHERE nomorjurnal = ? AND posting = 0").arg(kind.header), {n});
    if (q.numRowsAffected() == 0 && headerExists(db, kind, n))
        return Deletion::Posted;
    db.exec(QStringLiteral("DELETE FROM %1 WHERE nomorjurnal = ?").arg(kind.lines), {n});
    tx.commit();
    return Deletion::Deleted;
}

} // namespace JournalLines
