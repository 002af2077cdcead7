#pragma once

// The generated books of the benches: a fund's year of 500 accounts and journals of the six
// kinds, five lines each, loaded straight into the tables (unposted).

#include "db/Database.h"
#include "db/JournalKinds.h"
#include "db/Transaction.h"

#include <QDate>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace bench {

constexpr int Accounts = 500;
constexpr int LinesPerJournal = 5;
constexpr int Year = 2004;

struct Line
{
    int account;
    qint64 debet;  // -1: NULL
    qint64 kredit; // -1: NULL
};

struct Journal
{
    int kind;
    QString nomor;
    QDate date;
    std::vector<Line> lines;
};

inline QString accountNumber(int a)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(1 + a % 5)
        .arg(1 + (a / 5) % 4)
        .arg(10 + (a / 20) % 25)
        .arg(a, 3, 10, QChar('0'));
}

inline QVariant amount(qint64 raw)
{
    return raw < 0 ? Sql::nullInt() : QVariant(raw);
}

// Inserts rows of `width` values, many rows per statement.
inline void insertRows(Database &db, const QString &head, int width, const QVariantList &values)
{
    const int perStatement = 200;
    const int rows = int(values.size()) / width;
    const QString one = QStringLiteral("(") + QStringList(width, QStringLiteral("?")).join(',') + QStringLiteral(")");
    for (int r = 0; r < rows; r += perStatement) {
        const int n = std::min(perStatement, rows - r);
        db.exec(head + QStringList(n, one).join(','), values.mid(r * width, n * width));
    }
}

struct Books
{
    int year = Year;             // the fund year of the journals and the opening balances
    std::vector<QString> side;   // per account
    std::vector<qint64> opening; // per account
    std::vector<Journal> journals;
};

inline Books generate(int lines, int year = Year)
{
    QRandomGenerator rnd(2004);
    Books b;
    b.year = year;
    for (int a = 0; a < Accounts; ++a) {
        b.side.push_back(a % 3 == 0 ? QStringLiteral("Kredit") : QStringLiteral("Debet"));
        b.opening.push_back(qint64(rnd.bounded(2000000000)) * 10);
    }
    const int count = lines / LinesPerJournal;
    const auto &kinds = JournalKinds::all();
    for (int j = 0; j < count; ++j) {
        Journal jr;
        jr.kind = j % 6;
        jr.nomor = QStringLiteral("%1/%2/%3").arg(kinds[jr.kind].fixedCode).arg(year).arg(j, 6, 10, QChar('0'));
        const QDate first(year, 1, 1);
        jr.date = first.addDays(qint64(j) * first.daysInYear() / count);
        for (int l = 0; l < LinesPerJournal; ++l) {
            const qint64 raw = qint64(rnd.bounded(100000000)) + 1;
            const bool debit = l < 2;
            // Now and then the unused side holds 0 instead of NULL, as imported lines do.
            const qint64 other = rnd.bounded(10) == 0 ? 0 : -1;
            jr.lines.push_back({int(rnd.bounded(Accounts)), debit ? raw : other, debit ? other : raw});
        }
        b.journals.push_back(std::move(jr));
    }
    return b;
}

// The cash and bank journals as the fund enters them: a receipt debits its cash (Kas Masuk)
// or bank (Bank Masuk) account on its first line, a payment credits it on its first credit
// line. Account 430 is 1.3.31.430 (cash), 450 is 1.3.32.450 (bank).
inline void cashLinesOnTheirSide(Books &b)
{
    for (Journal &j : b.journals) {
        switch (j.kind) {
        case 0: j.lines[0].account = 430; break;
        case 2: j.lines[0].account = 450; break;
        case 1: j.lines[2].account = 430; break;
        case 3: j.lines[2].account = 450; break;
        default: break;
        }
    }
}

inline void load(Database &db, const Books &b)
{
    Transaction tx(db);
    QVariantList chart, year;
    for (int a = 0; a < Accounts; ++a) {
        chart << accountNumber(a) << accountNumber(a) << b.side[a];
        year << accountNumber(a) << accountNumber(a) << b.side[a] << b.opening[a] << b.opening[a];
    }
    insertRows(db, QStringLiteral("INSERT INTO TABELAKUN (nomorakun, namaakun, standarsaldo) VALUES "), 3, chart);
    insertRows(db,
               QStringLiteral("INSERT INTO %1 (nomorakun, namaakun, standarsaldo, saldoawal, saldo) VALUES ")
                   .arg(YearTables::opening(b.year)),
               5, year);
    const auto &kinds = JournalKinds::all();
    for (int k = 0; k < kinds.size(); ++k) {
        QVariantList headers, lines;
        for (const Journal &j : b.journals) {
            if (j.kind != k)
                continue;
            headers << j.nomor << Sql::date(j.date) << QStringLiteral("generated");
            for (const Line &l : j.lines)
                lines << j.nomor << accountNumber(l.account) << amount(l.debet) << amount(l.kredit);
        }
        insertRows(db, QStringLiteral("INSERT INTO %1 (nomorjurnal, tanggaljurnal, keterangan) VALUES ").arg(kinds[k].header),
                   3, headers);
        insertRows(db, QStringLiteral("INSERT INTO %1 (nomorjurnal, nomorakun, debet, kredit) VALUES ").arg(kinds[k].lines),
                   4, lines);
    }
    tx.commit();
    if (db.dialect().isPostgres())
        db.exec(QStringLiteral("ANALYZE"));
}

} // namespace bench
