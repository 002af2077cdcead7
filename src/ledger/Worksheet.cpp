#include "ledger/Worksheet.h"

#include "db/Database.h"
#include "posting/LineRule.h"
#include "posting/modPostingTransaksi.h"

namespace Worksheet {

using TrialBalance::Request;

void fill(Database &db, const Request &r, const Ledger::StepFn &step)
{
    const QString table = Ledger::yearTable(db, r.date.year(), TrialBalance::neracaLajur().name);
    if (step)
        step(3);
    db.exec(db.dialect().emptyTable(QStringLiteral("NERACALAJUR")));
    QVariantList values;
    const QString movements = modPostingTransaksi::postedMovement(QDate(r.date.year(), 1, 1), r.date, values);
    const QString where = TrialBalance::rangeFilter(r, QStringLiteral("s.nomorakun"), values);
    const QString side = QStringLiteral("s.standarsaldo");
    const QString change =
        LineRule::change(side, QStringLiteral("COALESCE(x.d, 0)"), QStringLiteral("COALESCE(x.k, 0)"));
    const QString balance = QStringLiteral("(COALESCE(s.saldoawal, 0) + %1)").arg(change);
    if (step)
        step(6);
    db.exec(QStringLiteral("INSERT INTO NERACALAJUR (nomorakun, namaakun, standarsaldo, awaldebet, awalkredit, saldoawal, "
                           "mutasidebet, mutasikredit, mutasi, saldo, saldodebet, saldokredit) "
                           "SELECT s.nomorakun, s.namaakun, s.standarsaldo, s.saldodebet, s.saldokredit, "
                           "NULLIF(s.saldoawal, 0), x.d, x.k, NULLIF(%1, 0), %2, %3, %4 "
                           "FROM %5 s LEFT JOIN (%6) x ON x.nomorakun = s.nomorakun%7")
                .arg(change, balance, TrialBalance::placed(side, balance, "Debet"), TrialBalance::placed(side, balance, "Kredit"), table,
                     movements, where),
            values);
    if (step)
        step(7);
}

} // namespace Worksheet
