#include "app/Registry.h"

#include "db/Database.h"
#include "db/JournalKinds.h"
#include "journals/JournalPosting.h"
#include "posting/Posting.h"

#include "accounts/ui/AccountsWindows.h"
#include "accounts/ui/YearOpsWindows.h"
#include "journals/ui/JournalListWindows.h"
#include "journals/ui/JournalWindows.h"
#include "notes/ui/NotesWindows.h"
#include "ledger/ui/LedgerToolWindows.h"
#include "ledger/ui/LedgerWindows.h"
#include "posting/ui/PostingWindows.h"
#include "reports/ui/ReportWindows.h"
#include "security/ui/SecurityWindows.h"
#include "shell/ui/MaintenanceWindows.h"
#include "shell/ui/ShellWindows.h"
#include "vouchers/ui/VoucherWindows.h"
#include "statements/ui/StatementWindows.h"
#include "vouchers/ui/VoucherToolWindows.h"
#include "statements/ui/StatementWindow.h"
#include "ui/WindowRegistry.h"

void registerAllWindows()
{
    registerShellWindows();
    registerReports();
    registerMaintenanceWindows();
    registerAccountsWindows();
    registerYearOpsWindows();
    registerJournalWindows();
    registerJournalListWindows();
    registerPostingWindows();
    registerVoucherWindows();
    registerStatementWindows();
    // The notes print windows open modally and directly, not along the please-wait road.
    registerNotesWindows();
    // The sign-in, users, policy and audit trail; the splash opens the sign-in.
    registerSecurityWindows();
    registerLedgerToolWindows();
    registerVoucherToolWindows();
    registerLedgerWindows();
    // The results of operations, the changes in net assets and the cash flow: members of the statement family.
    for (const StatementWindowKind *k : {&StatementWindowKind::CetakPerhitunganHasilUsaha(),
                                         &StatementWindowKind::CetakPerubahanAktivaBersih(),
                                         &StatementWindowKind::CetakArusKas()})
        ui::registerWindow(k->name, [k](QWidget *parent) { return new StatementWindow(*k, parent); });

    // The journal windows' Posting button runs the same routine as the batch run.
    setPostJournal([](const JournalTables &kind, const QString &nomorJurnal) {
        const QString title = QStringLiteral("Posting Transaksi");
        try {
            Posting::postJournal(Database::get(), kind.kind, nomorJurnal);
        } catch (const Posting::Refused &r) {
            throw PostingRefused(r.text(), title);
        } catch (const Posting::Failed &f) {
            throw PostingRefused(f.text(), title);
        }
    });
}
