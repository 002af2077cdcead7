#pragma once

#include "db/Database.h"
#include "db/Money.h"
#include "db/Transaction.h"
#include "notes/NoteCatalogue.h"
#include "notes/NoteStages.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <vector>

// Balance sources and statement rows for the notes, the stage runs as the statement runs
// call them, readings of the notes, and generated sources with an in-memory model of what
// the notes must hold.
namespace nfx {

using Amount = std::optional<qint64>;     // raw money; empty for NULL
using Source = std::map<QString, Amount>; // account -> balance; an absent account has no row

inline Amount amt(const char *text)
{
    if (!text)
        return std::nullopt;
    return Money::parse(QString::fromLatin1(text))->raw();
}

inline QVariant sqlAmount(const Amount &a)
{
    return a ? QVariant(qlonglong(*a)) : Sql::nullInt();
}

inline QString text(const QVariant &v)
{
    const std::optional<Money> m = Sql::toMoney(v);
    return m ? m->toPlainString() : QStringLiteral("-");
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

inline QString accountName(const QString &nomor)
{
    return QStringLiteral("Akun ") + nomor;
}

// Replaces the rows of a balance table.
inline void fillSource(Database &db, const QString &table, const Source &rows)
{
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    QVariantList values;
    for (const auto &[nomor, saldo] : rows)
        values << nomor << accountName(nomor) << sqlAmount(saldo);
    insertRows(db, QStringLiteral("INSERT INTO %1 (nomorakun, namaakun, saldo) VALUES ").arg(table), 3, values);
}

// One balance row; saldo nullptr for NULL.
inline void balance(Database &db, const QString &table, const QString &nomor, const char *saldo)
{
    db.exec(QStringLiteral("INSERT INTO %1 (nomorakun, namaakun, saldo) VALUES (?, ?, ?)").arg(table),
            {nomor, accountName(nomor), sqlAmount(amt(saldo))});
}

// Replaces the statement row with one whose current result is `result`.
inline void statementRow(Database &db, const QString &table, const Amount &result)
{
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    db.exec(QStringLiteral("INSERT INTO %1 (hasilusahaberjalan) VALUES (?)").arg(table), {sqlAmount(result)});
}

// The stages of both families as a two-column statement run calls them, in one transaction.
inline void twoColumnRun(Database &db)
{
    Transaction tx(db);
    modPenjelasanNeracaLalu::IsiPenjelasanNeracaLalu(db);
    modPenjelasanNeraca::IsiSaldoPenjelasanNeraca(db, Notes::RunKind::TwoColumn);
    modMutasiPenjelasanNeraca::HitungMutasiPenjelasanNeraca(db);
    modPenjelasanHasilUsahaLalu::IsiPenjelasanHasilUsahaLalu(db);
    modPenjelasanHasilUsaha::IsiSaldoPenjelasanHasilUsaha(db, Notes::RunKind::TwoColumn);
    modMutasiPenjelasanHasilUsaha::HitungMutasiPenjelasanHasilUsaha(db);
    tx.commit();
}

inline void oneColumnRun(Database &db)
{
    Transaction tx(db);
    modPenjelasanNeraca::IsiSaldoPenjelasanNeraca(db, Notes::RunKind::OneColumn);
    modMutasiPenjelasanNeraca::HitungMutasiPenjelasanNeraca(db);
    modPenjelasanHasilUsaha::IsiSaldoPenjelasanHasilUsaha(db, Notes::RunKind::OneColumn);
    modMutasiPenjelasanHasilUsaha::HitungMutasiPenjelasanHasilUsaha(db);
    tx.commit();
}

// "saldolalu|saldo|mutasi" of the account's row, "-" for NULL; "none" without a row.
inline QString noteRow(Database &db, const QString &table, const QString &nomor)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT saldolalu, saldo, mutasi FROM %1 WHERE nomorakun = ?").arg(table), {nomor});
    if (!q.next())
        return QStringLiteral("none");
    return QStringList{text(q.value(0)), text(q.value(1)), text(q.value(2))}.join('|');
}

inline const QList<const Notes::NoteFamily *> &families()
{
    static const QList<const Notes::NoteFamily *> f{&Notes::neraca(), &Notes::hasilUsaha()};
    return f;
}

// Every row of every note table that exists, in a fixed order.
inline QStringList snapshot(Database &db)
{
    QStringList out;
    for (const Notes::NoteFamily *f : families())
        for (const Notes::NoteEntry &e : f->entries) {
            if (!db.tableExists(e.table))
                continue;
            QSqlQuery q = db.exec(QStringLiteral("SELECT nomorakun, namaakun, saldolalu, saldo, mutasi FROM %1 "
                                                 "ORDER BY nomorakun")
                                      .arg(e.table));
            while (q.next())
                out << QStringList{e.table,          q.value(0).toString(), q.value(1).toString(),
                                   text(q.value(2)), text(q.value(3)),      text(q.value(4))}
                           .join('|');
        }
    return out;
}

// ---- the model: what a note must hold, computed from the catalogue without SQL ----

// '%' matches any run of characters; everything else stands for itself.
inline bool like(const QString &s, const QString &pattern)
{
    const int pct = pattern.indexOf('%');
    if (pct < 0)
        return s == pattern;
    if (!s.startsWith(pattern.left(pct)))
        return false;
    const QString rest = pattern.mid(pct + 1);
    for (int i = pct; i <= s.size(); ++i)
        if (like(s.mid(i), rest))
            return true;
    return false;
}

inline bool selects(const Notes::Selection &sel, const QString &nomor)
{
    for (const QString &p : sel.like)
        if (like(nomor, p))
            return true;
    for (const QString &e : sel.equal)
        if (nomor == e)
            return true;
    for (const auto &[from, to] : sel.between)
        if (QString::compare(from, nomor) <= 0 && QString::compare(nomor, to) <= 0)
            return true;
    return false;
}

struct Row
{
    Amount lalu, kini, mutasi;
};
using Note = std::map<QString, Row>;     // account -> row
using NoteSet = std::map<QString, Note>; // table -> note

struct Books
{
    Source lalu, kini;             // balances at both dates (the same for both families)
    Amount resultLalu, resultKini; // current result on the two balance-sheet statement rows
};

inline void modelStage1(NoteSet &notes, const ::Notes::NoteFamily &f, const Books &b)
{
    for (const ::Notes::NoteEntry &e : f.entries) {
        Note &n = notes[e.table];
        n.clear();
        for (const auto &[nomor, saldo] : b.lalu)
            if (selects(e.accounts, nomor))
                n[nomor] = Row{saldo, {}, {}};
        if (e.resultRow)
            n[QStringLiteral("6")] = Row{b.resultLalu, {}, {}};
    }
}

inline void modelStage2(NoteSet &notes, const ::Notes::NoteFamily &f, const Books &b)
{
    for (const ::Notes::NoteEntry &e : f.entries) {
        Note &n = notes[e.table];
        for (const auto &[nomor, saldo] : b.kini)
            if (selects(e.accounts, nomor) && !n.count(nomor))
                n[nomor] = Row{};
        for (auto &[nomor, row] : n) {
            const auto it = b.kini.find(nomor);
            row.kini = it == b.kini.end() ? Amount() : it->second;
        }
        if (e.resultRow)
            n[QStringLiteral("6")].kini = b.resultKini;
    }
}

inline void modelStage3(NoteSet &notes, const ::Notes::NoteFamily &f)
{
    const auto zeroToNull = [](Amount a) { return a && *a == 0 ? Amount() : a; };
    for (const ::Notes::NoteEntry &e : f.entries) {
        if (!e.movements)
            continue;
        Note &n = notes[e.table];
        for (auto it = n.begin(); it != n.end();) {
            Row &r = it->second;
            r.mutasi = zeroToNull(r.kini.value_or(0) - r.lalu.value_or(0));
            r.kini = zeroToNull(r.kini);
            r.lalu = zeroToNull(r.lalu);
            it = (!r.kini && !r.lalu) ? n.erase(it) : std::next(it);
        }
    }
}

// ---- generated sources ----

// Account numbers spread over every selection term of both catalogues, and some in no note.
inline std::vector<QString> generateAccounts(int count)
{
    QStringList likes;
    QList<std::pair<QString, QString>> ranges;
    QStringList singles;
    for (const ::Notes::NoteFamily *f : families())
        for (const ::Notes::NoteEntry &e : f->entries) {
            likes << e.accounts.like;
            ranges << e.accounts.between;
            singles << e.accounts.equal;
        }
    // In no note: beside the patterns, short of a group, and past the ranges' ends.
    likes << QStringLiteral("3.1.20.%") << QStringLiteral("3.1.110.%") << QStringLiteral("9.9.%");
    singles << QStringLiteral("3.1.11") << QStringLiteral("4.2.13.010") << QStringLiteral("1.4.14.9991");
    std::set<QString> seen;
    std::vector<QString> out;
    for (const QString &s : singles)
        if (int(out.size()) < count && seen.insert(s).second)
            out.push_back(s);
    const int kinds = int(likes.size() + ranges.size());
    for (int i = 0; int(out.size()) < count; ++i) {
        const int k = i % kinds;
        const QString serial = QStringLiteral("%1").arg(i / kinds, 4, 10, QChar('0'));
        const QString nomor =
            k < likes.size() ? QString(likes[k]).replace('%', serial) : ranges[k - likes.size()].first + '.' + serial;
        if (seen.insert(nomor).second)
            out.push_back(nomor);
    }
    return out;
}

// A balance: about 10% zero, 5% NULL, the rest up to a million either way, to the cent or finer.
inline Amount randomBalance(QRandomGenerator &rnd)
{
    const int p = int(rnd.bounded(100));
    if (p < 10)
        return qint64(0);
    if (p < 15)
        return std::nullopt;
    return qint64(rnd.bounded(20000000000LL)) - 10000000000LL;
}

// Books at a comparison and a report date: about 5% of the accounts exist only at the
// comparison date, 5% only at the report date.
inline Books generateBooks(const std::vector<QString> &accounts, quint32 seed)
{
    QRandomGenerator rnd(seed);
    Books b;
    for (const QString &nomor : accounts) {
        const int p = int(rnd.bounded(100));
        if (p >= 5)
            b.kini[nomor] = randomBalance(rnd);
        if (p < 5 || p >= 10)
            b.lalu[nomor] = randomBalance(rnd);
    }
    b.resultLalu = randomBalance(rnd);
    b.resultKini = randomBalance(rnd);
    return b;
}

// Balances at a later report date for a one-column run: new amounts, some accounts gone,
// some opened.
inline Source laterBalances(const std::vector<QString> &accounts, quint32 seed)
{
    QRandomGenerator rnd(seed);
    Source s;
    for (const QString &nomor : accounts)
        if (rnd.bounded(100) >= 5)
            s[nomor] = randomBalance(rnd);
    return s;
}

// Writes the books into the balance-sheet and results sources and the statement rows.
inline void loadBooks(Database &db, const Books &b)
{
    Transaction tx(db);
    fillSource(db, QStringLiteral("NERACASALDOLALU"), b.lalu);
    fillSource(db, QStringLiteral("SALDOHASILUSAHALALU"), b.lalu);
    fillSource(db, QStringLiteral("NERACASALDO"), b.kini);
    fillSource(db, QStringLiteral("SALDOHASILUSAHA"), b.kini);
    statementRow(db, QStringLiteral("LAPORANNERACALALU"), b.resultLalu);
    statementRow(db, QStringLiteral("LAPORANNERACA"), b.resultKini);
    tx.commit();
}

// Every row of every note, as snapshot() writes them, from the model.
inline QStringList modelSnapshot(const NoteSet &notes)
{
    QStringList out;
    for (const ::Notes::NoteFamily *f : families())
        for (const ::Notes::NoteEntry &e : f->entries) {
            const auto it = notes.find(e.table);
            if (it == notes.end())
                continue;
            for (const auto &[nomor, r] : it->second) {
                const auto amount = [](const Amount &a) {
                    return a ? Money::fromRaw(*a).toPlainString() : QStringLiteral("-");
                };
                const QString name = nomor == QLatin1String("6") ? ::Notes::resultRowName() : accountName(nomor);
                out << QStringList{e.table, nomor, name, amount(r.lalu), amount(r.kini), amount(r.mutasi)}.join('|');
            }
        }
    return out;
}

} // namespace nfx
