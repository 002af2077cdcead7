#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace reports {
class Registry;
}

// The ten movement reports, rptMutasiBukuBesar2001..2005 (every account) and
// rptMutasiPerAkun2001..2005 (one account), made from one shared layout and one row per
// report below: the layouts differ only in formats, date pattern, caption and whether the
// balance column has a heading; the commands only in the year's balance table.
namespace MovementReports {

struct Format
{
    QString pattern;
    int locale; // 1033 English (United States), 1057 Indonesian
};

struct Member
{
    int year;
    bool perAccount;
    Format money;   // saldoawal, debet, kredit
    Format balance; // saldo
    Format sums;    // the group's debit and credit totals
    QString date;
    QString caption;
    bool balanceHeading;
};

const QList<Member> &members();
const Member *member(int year, bool perAccount);

QString layoutName(int year, bool perAccount);  // rptMutasiBukuBesar2004, rptMutasiPerAkun2004
QString commandName(int year, bool perAccount); // MutasiBukuBesar2004_Grouping, MutasiPerAkun2004_Grouping

// The command's SELECT: the movement rows joined to the year's balance table, grouped by
// account; rows of an account the year lacks form one group without account data, first.
// One account: its rows only, by the parameter.
QString commandSql(const Member &m);
// The shared layout with the member's differences. Throws ReportError when the shared
// layout is missing or broken.
QByteArray layoutJson(const Member &m);

// Gives the registered commands and layouts their text. Idempotent.
void install(reports::Registry &registry);
// The same on the report engine's registry.
void install();

} // namespace MovementReports
