#pragma once

#include "db/Database.h"
#include "db/Dates.h"
#include "db/JournalKinds.h"
#include "db/Money.h"
#include "posting/Posting.h"
#include "shell/SystemSettings.h"
#include "support/InjectedFailure.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QtTest>
#include <optional>

// Small books for posting tests: accounts, journals, lines, and readings of the results.
namespace fx {

inline std::optional<Money> m(const char *text)
{
    if (!text || !*text)
        return std::nullopt;
    return Money::parse(QString::fromLatin1(text));
}

inline const JournalTables &kind(const QString &kindText)
{
    const JournalTables *k = JournalKinds::byKind(kindText);
    if (!k)
        qFatal("unknown kind %s", qPrintable(kindText));
    return *k;
}

inline void setActiveYear(const QString &year)
{
    SetupValues v = SystemSettings::values();
    v.tahunAwal = year;
    v.tahunAkhir = year;
    SystemSettings::setFixed(v);
}

// An account of the chart with its row in the year's table.
inline void account(Database &db, const QString &nomor, const QString &side, const char *saldoawal = "0",
                    const char *saldo = "", int year = 2004, bool inChart = true)
{
    if (inChart && !db.exists("SELECT 1 FROM TABELAKUN WHERE nomorakun = ?", {nomor}))
        db.exec("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES (?, ?, ?)", {nomor, nomor, side});
    const std::optional<Money> start = *saldo ? m(saldo) : m(saldoawal);
    db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, namaakun, standarsaldo, saldoawal, saldo) VALUES (?, ?, ?, ?, ?)")
                .arg(YearTables::opening(year)),
            {nomor, nomor, side, Sql::money(m(saldoawal)), Sql::money(start)});
}

inline void journal(Database &db, const QString &kindText, const QString &nomor, const QDate &date, int posting = 0)
{
    db.exec(QStringLiteral("INSERT INTO %1 (nomorjurnal, tanggaljurnal, keterangan, posting) VALUES (?, ?, ?, ?)")
                .arg(kind(kindText).header),
            {nomor, Sql::date(date), QStringLiteral("uji"), posting});
}

inline void line(Database &db, const QString &kindText, const QString &nomor, const QString &akun, const char *debet,
                 const char *kredit)
{
    db.exec(QStringLiteral("INSERT INTO %1 (nomorjurnal, nomorakun, debet, kredit) VALUES (?, ?, ?, ?)")
                .arg(kind(kindText).lines),
            {nomor, akun, Sql::money(m(debet)), Sql::money(m(kredit))});
}

// Memorial journals of 2004 posted one by one in the order given, each "mm-dd debit>credit
// amount" between accounts of the year: posting accepted every one of them in that order.
inline void postedOneByOne(Database &db, const QStringList &journals)
{
    for (int i = 0; i < journals.size(); ++i) {
        const QStringList f = journals[i].split(' ');
        const QStringList accounts = f[1].split('>');
        const QString nomor = QStringLiteral("UM/2004/%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        journal(db, "Memorial", nomor, QDate::fromString("2004-" + f[0], Qt::ISODate));
        const QByteArray amount = f[2].toLatin1();
        line(db, "Memorial", nomor, accounts[0], amount.constData(), "");
        line(db, "Memorial", nomor, accounts[1], "", amount.constData());
        Posting::postJournal(db, "Memorial", nomor);
    }
}

inline QString text(const std::optional<Money> &v)
{
    return v ? v->toPlainString() : QStringLiteral("NULL");
}

inline QString saldo(Database &db, const QString &akun, int year = 2004, const char *column = "saldo")
{
    return text(Sql::toMoney(
        db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE nomorakun = ?").arg(column, YearTables::opening(year)),
                  {akun})));
}

// Stamps of the journal's lines on the account, in one text: "15|15".
inline QString stamps(Database &db, const QString &kindText, const QString &nomor, const QString &akun)
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT saldo FROM %1 WHERE nomorjurnal = ? AND nomorakun = ? ORDER BY saldo")
                              .arg(kind(kindText).lines),
                          {nomor, akun});
    while (q.next())
        out << text(Sql::toMoney(q.value(0)));
    return out.join('|');
}

inline int posted(Database &db, const QString &kindText, const QString &nomor)
{
    return db.scalar(QStringLiteral("SELECT posting FROM %1 WHERE nomorjurnal = ?").arg(kind(kindText).header), {nomor})
        .toInt();
}

// A stored amount as the snapshot compares it: one the reader refuses (a real in an older
// book) as stored, with its type.
inline QString stored(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("%1:%2").arg(QString::fromLatin1(v.metaType().name()), v.toString());
    return text(Sql::toMoney(v));
}

// Everything posting may write, in a stable order: balances of every year, every line with
// its amounts and stamp, every header's flag.
inline QStringList snapshot(Database &db)
{
    QStringList out;
    for (int y = 2001; y <= 2005; ++y) {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT nomorakun, saldo, tempsaldo FROM %1 ORDER BY nomorakun").arg(YearTables::opening(y)));
        while (q.next())
            out << QStringLiteral("%1 %2 saldo=%3 temp=%4")
                       .arg(y)
                       .arg(q.value(0).toString(), stored(q.value(1)), stored(q.value(2)));
    }
    for (const JournalTables &k : JournalKinds::all()) {
        QSqlQuery h = db.exec(QStringLiteral("SELECT nomorjurnal, posting FROM %1 ORDER BY nomorjurnal").arg(k.header));
        while (h.next())
            out << QStringLiteral("%1 %2 posting=%3").arg(k.header, h.value(0).toString(), h.value(1).toString());
        QSqlQuery l = db.exec(QStringLiteral("SELECT nomorjurnal, nomorakun, debet, kredit, saldo FROM %1 "
                                             "ORDER BY nomorjurnal, nomorakun, debet, kredit, saldo")
                                  .arg(k.lines));
        while (l.next())
            out << QStringLiteral("%1 %2 %3 d=%4 k=%5 s=%6")
                       .arg(k.lines, l.value(0).toString(), l.value(1).toString(), stored(l.value(2)),
                            stored(l.value(3)), stored(l.value(4)));
    }
    return out;
}

// Every row of every table of the book with each value's type, in a stable order: an amount
// copied or converted on the way shows even where its text would not.
inline QStringList everyTable(Database &db)
{
    QStringList tables = db.handle().tables();
    tables.sort(Qt::CaseInsensitive);
    QStringList out;
    for (const QString &table : tables) {
        QStringList rows;
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1").arg(table));
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c) {
                const QVariant v = q.value(c);
                cells << (v.isNull()
                              ? QStringLiteral("-")
                              : QStringLiteral("%1:%2").arg(QString::fromLatin1(v.metaType().name()), v.toString()));
            }
            rows << cells.join('|');
        }
        rows.sort();
        out << table + ':' + rows.join(';');
    }
    return out;
}

// Makes the database refuse to stamp the lines of one Bank Masuk journal.
inline void injectStampFailure(Database &db, const QString &nomor)
{
    injectFailure(db, QStringLiteral("UPDATE OF saldo"), QStringLiteral("DETAILBANKMASUK"),
                  QStringLiteral("NEW.nomorjurnal = '%1'").arg(nomor));
}

inline void removeStampFailure(Database &db)
{
    removeInjectedFailure(db, QStringLiteral("DETAILBANKMASUK"));
}

} // namespace fx
