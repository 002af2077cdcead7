#include "accounts/NomorAkunTidakAda.h"

#include "db/Database.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>

namespace AkunTidakAda {

namespace {

const QByteArray Kosong = QByteArrayLiteral("#NULL#");

QList<Baris> baca(Database &db, const QString &sql)
{
    QList<Baris> out;
    QSqlQuery q = db.exec(sql);
    while (q.next())
        out << Baris{q.value(0), q.value(1), q.value(2), q.value(3)};
    return out;
}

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

QList<Baris> daftar(Database &db)
{
    return baca(db, QStringLiteral("SELECT nomor_jurnal, nomor_akun, debet, kredit FROM IMPORTAKUN"));
}

QByteArray isiFile(Database &db)
{
    // NULL accounts first on both databases; ties by journal for a stable file.
    const QList<Baris> rows =
        baca(db, QStringLiteral("SELECT nomor_jurnal, nomor_akun, debet, kredit FROM IMPORTAKUN "
                                "ORDER BY CASE WHEN nomor_akun IS NULL THEN 0 ELSE 1 END, nomor_akun, nomor_jurnal"));
    QByteArray out;
    for (const Baris &b : rows)
        out += teks(b.nomorAkun) + ',' + teks(b.nomorJurnal) + ',' + jumlah(b.debet) + ',' + jumlah(b.kredit) + "\r\n";
    return out;
}

bool SimpanFileAkun(Database &db, const QString &path, bool append, QString *error)
{
    const QByteArray bytes = isiFile(db);
    if (append) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size()) {
            if (error)
                *error = file.errorString();
            return false;
        }
        return true;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace AkunTidakAda
