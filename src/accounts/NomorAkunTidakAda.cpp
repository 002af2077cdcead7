#include "accounts/NomorAkunTidakAda.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ExactMoney.h"
#include "db/OutputFile.h"

#include <QSqlQuery>

namespace AkunTidakAda {

namespace {

const QByteArray Kosong = QByteArrayLiteral("#NULL#");

QByteArray teks(const QVariant &v)
{
    // A quotation mark inside the text is written as it stands.
    return v.isNull() ? Kosong : '"' + v.toString().toLocal8Bit() + '"';
}

QByteArray jumlah(const QVariant &v)
{
    const auto m = Sql::toMoney(v);
    return m ? m->toPlainString().toLatin1() : Kosong;
}

} // namespace

QByteArray isiFile(Database &db)
{
    // The file writes each amount as a number: one stored inexactly has none.
    if (const auto refused =
            ExactMoney::refusal(db, QStringLiteral("IMPORTAKUN"), {QStringLiteral("debet"), QStringLiteral("kredit")},
                                QStringLiteral("file akun tidak ditulis"), {}, {}, false))
        throw DbError(QString(), *refused);
    // NULL accounts first on both databases; ties by journal for a stable file.
    QSqlQuery q = db.exec(QStringLiteral("SELECT nomor_akun, nomor_jurnal, debet, kredit FROM IMPORTAKUN "
                                         "ORDER BY CASE WHEN nomor_akun IS NULL THEN 0 ELSE 1 END, nomor_akun, "
                                         "nomor_jurnal"));
    QByteArray out;
    while (q.next())
        out += teks(q.value(0)) + ',' + teks(q.value(1)) + ',' + jumlah(q.value(2)) + ',' + jumlah(q.value(3)) + "\r\n";
    return out;
}

void SimpanFileAkun(Database &db, const QString &path, bool append)
{
    OutputFile::save(path, isiFile(db), append ? OutputFile::Mode::Append : OutputFile::Mode::Replace);
}

} // namespace AkunTidakAda
