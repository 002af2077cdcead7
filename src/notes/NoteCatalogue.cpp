/*
 * Builds the two note catalogues, neraca and hasil usaha, once each on first use. Each catalogue
 * is a family: its balance source tables and result tables, plus one entry per note table that
 * pairs the table's name with the account selection it lists. Small helpers build single-kind
 * selections: LIKE patterns, one exact account, or one text range. entries() zips them with the
 * table list from NoteTables. NoteEngine reads these families to fill and compute the notes.
 */
#include "notes/NoteCatalogue.h"

#include "db/NoteTables.h"

#include <stdexcept>

namespace Notes {

namespace {

// Each helper fills just one kind of term. A note that needs several kinds would have to combine
// Selections by hand; none here does.
Selection like(const QStringList &patterns)
{
    Selection s;
    s.like = patterns;
    return s;
}

Selection equal(const QString &account)
{
    Selection s;
    s.equal << account;
    return s;
}

Selection range(const QString &from, const QString &to)
{
    Selection s;
    s.between.append({from, to});
    return s;
}

// Pairs the table names with their selections, position by position.
QList<NoteEntry> entries(const QStringList &tables, const QList<Selection> &selections)
{
    // Only the lengths are checked. A list in the wrong order would pair a table with another
    // note's accounts and go unnoticed.
    if (tables.size() != selections.size())
        throw std::logic_error("a note catalogue and its table list differ in length");
    QList<NoteEntry> out;
    for (int i = 0; i < tables.size(); ++i) {
        NoteEntry e;
        e.table = tables[i];
        e.accounts = selections[i];
        out << e;
    }
    return out;
}

NoteFamily buildNeraca()
{
    const QList<Selection> selections{
        like({"1.1.15.%", "1.1.16.%"}),
        like({"1.1.11.%", "1.1.12.%"}),
        like({"1.1.13.%"}),
        like({"1.1.14.%"}),
        like({"1.1.17.%"}),
        like({"1.1.18.%"}),
        like({"1.1.23.%"}),
        like({"1.1.19.%"}),
        like({"1.1.28.%"}),
        like({"1.1.21.%"}),
        like({"1.1.22.%"}),
        like({"1.1.24.%"}),
        like({"1.1.25.%"}),
        like({"1.1.26.%"}),
        like({"1.1.27.%"}),
        like({"1.1.29.%"}),
        like({"1.2.%"}),
        like({"1.3.31.%", "1.3.32.%"}),
        equal("1.3.34.001"),
        equal("1.3.34.002"),
        equal("1.3.34.003"),
        // Interest on late contributions and other receivables take 1.3.36 and 1.3.35 as the
        // notes always have, though the balance-sheet lines sum them the other way round.
        like({"1.3.36.%"}),
        like({"1.3.33.%"}),
        like({"1.3.29.%"}),
        range("1.3.11.000", "1.3.28.999"),
        like({"1.3.35.%"}),
        Selection(), // operating land and buildings: the balance sheet holds no account for it
        like({"1.4.13.%"}),
        like({"1.4.12.%"}),
        like({"1.4.11.%"}),
        range("1.4.14.000", "1.4.14.999"),
        range("1.4.15.000", "1.4.19.999"),
        like({"1.5.%"}),
        like({"2.1.11.%"}),
        like({"2.2.11.%"}),
        like({"2.3.11.%"}),
        like({"2.3.15.%"}),
        like({"2.3.12.%"}),
        like({"2.3.13.%", "2.3.14.%"}),
        like({"2.3.16.%"}),
    };
    // The fields go in order: title, comparison balances, current balances, comparison statement
    // row, current statement row, entries.
    NoteFamily f{QStringLiteral("neraca"),        QStringLiteral("NERACASALDOLALU"),
                 QStringLiteral("NERACASALDO"),   QStringLiteral("LAPORANNERACALALU"),
                 QStringLiteral("LAPORANNERACA"), entries(NoteTables::neraca(), selections)};
    // The actuarial difference adds up to its balance-sheet line only with the current
    // result beside the accounts; it shows its balances as they stand, zeros included.
    for (NoteEntry &e : f.entries) {
        // The table is matched by name. This is the only entry in either catalogue that gets the
        // result row or skips the movements stage.
        if (e.table == QLatin1String("SELISIHKEWAJIBANAKTUARIA")) {
            e.resultRow = true;
            e.movements = false;
        }
    }
    return f;
}

NoteFamily buildHasilUsaha()
{
    // Twenty-two selections, in the order of NoteTables::hasilUsaha(). Some also take 1.3 accounts
    // beside their 3.1 ones.
    const QList<Selection> selections{
        like({"3.1.11.%", "3.1.12.%", "3.1.13.%", "3.1.14.%", "3.1.15.%", "3.1.16.%", "3.1.18.%", "3.1.19.%",
              "3.1.22.%", "3.1.23.%", "3.1.28.%"}),
        like({"3.1.17.%", "3.1.21.%", "1.3.17.%", "1.3.21.%"}),
        like({"3.1.24.%", "1.3.24.%"}),
        like({"3.1.31.%", "3.1.32.%", "3.1.33.%", "3.1.34.%", "3.1.35.%", "3.1.36.%", "3.1.37.%", "3.1.38.%",
              "3.1.39.%"}),
        like({"3.1.40.%"}),
        like({"4.1.11.%"}),
        like({"4.1.12.%"}),
        like({"4.1.13.%"}),
        like({"4.1.14.%"}),
        like({"4.1.15.%"}),
        like({"4.2.11.%"}),
        like({"4.2.12.%"}),
        like({"4.2.15.%"}),
        range("4.2.13.001", "4.2.13.004"),
        range("4.2.13.005", "4.2.13.009"),
        like({"4.2.14.%"}),
        like({"5.1.16.%"}),
        like({"5.1.11.%"}),
        like({"5.1.13.%"}),
        like({"5.1.15.%"}),
        like({"5.2.11.%", "5.2.12.%", "5.2.13.%", "5.2.14.%"}),
        // Income tax: the accounts the statement's tax line sums.
        like({"5.3.%"}),
    };
    // Both result tables are empty because no entry here sets resultRow, so stage 1 and stage 2
    // never read a statement row for this family.
    return NoteFamily{QStringLiteral("hasil usaha"),
                      QStringLiteral("SALDOHASILUSAHALALU"),
                      QStringLiteral("SALDOHASILUSAHA"),
                      QString(),
                      QString(),
                      entries(NoteTables::hasilUsaha(), selections)};
}

} // namespace

const NoteFamily &neraca()
{
    // Built on the first call only; later calls return the same object.
    static const NoteFamily f = buildNeraca();
    return f;
}

const NoteFamily &hasilUsaha()
{
    static const NoteFamily f = buildHasilUsaha();
    return f;
}

QString resultRowAccount()
{
    return QStringLiteral("6");
}

QString resultRowName()
{
    return QStringLiteral("Hasil Usaha Berjalan");
}

} // namespace Notes
