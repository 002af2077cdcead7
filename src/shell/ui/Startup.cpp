#include "shell/ui/Startup.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "shell/modMarvesta.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/FrmSplash.h"
#include "shell/ui/OpeningWait.h"
#include "ui/Ui.h"

#include <optional>

namespace Startup {

namespace {

struct Opening
{
    std::optional<DbError> failure; // none when the books are open
    bool stopped = false;           // the user stopped waiting for another desktop
};

// Opens the "Akuntansi" data source; a wait for another desktop's opening of it is shown over
// `parent` and can be stopped.
Opening connectBooks(QWidget *parent = nullptr)
{
    const QString name = QString::fromLatin1(DataSource::Akuntansi);
    modMarvesta::state().gConnStr = name;
    Opening out;
    if (Database::isOpen(name))
        return out;
    const Schema::OpeningWait before =
        Schema::setOpeningWait([parent, &out](const QString &text, const std::function<bool()> &tryNow) {
            out.stopped = !OpeningWait::wait(parent, text, tryNow);
            return !out.stopped;
        });
    try {
        Database::open(DataSource::fromSettings(name));
    } catch (const DbError &e) {
        out.failure = e;
    }
    Schema::setOpeningWait(before);
    return out;
}

// The box of a failed opening: the books in use, or no server to find. A book found but refused
// or damaged (`refusedToo`) gets the box the sign-in shows for it.
void report(const DbError &failure, bool refusedToo)
{
    if (failure.condition() == DbError::Condition::Refused || failure.condition() == DbError::Condition::Damaged) {
        if (refusedToo)
            FrmMain::reportDatabaseFailure(nullptr, failure.message());
        return;
    }
    // A book held by another program or desktop is there: the headline says it is in use, not lost.
    const bool inUse =
        failure.condition() == DbError::Condition::Locked || failure.condition() == DbError::Condition::Busy;
    const QString headline =
        inUse ? QStringLiteral("Database sedang dipakai oleh program atau komputer lain, sehingga belum dapat dibuka")
              : QStringLiteral("Unable to locate server, please contact your System Administrator or Check your DSN "
                               "(Data Source Name)");
    // The cause tells a server out of reach from a missing file.
    ui::critical(nullptr, QStringLiteral("%1\n\n%2").arg(headline, failure.message()),
                 QStringLiteral("Database Failed"));
}

} // namespace

void Main()
{
    auto *splash = new FrmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    // The lamps move once the books are open: a wait for another desktop keeps the sign-in away.
    splash->timer()->stop();
    const Opening opening = connectBooks(splash);
    if (!opening.failure) {
        splash->timer()->start();
        return;
    }
    // A start that cannot open the books ends after one box: the sign-in would only try again and
    // blame the data source. One the user stopped ends with none.
    if (!opening.stopped)
        report(*opening.failure, true);
    splash->close();
    FrmMain::endProgram(opening.stopped ? 0 : 1);
}

bool ensureConnection(QString *cause)
{
    const Opening opening = connectBooks();
    if (opening.failure && cause)
        *cause = opening.failure->message();
    return !opening.failure;
}

bool BukaKoneksi()
{
    const Opening opening = connectBooks();
    if (!opening.failure)
        return true;
    // The waiting window said that stopping closes the program.
    if (opening.stopped) {
        FrmMain::endProgram(0);
        return false;
    }
    // A book found but refused (another program has it, it is read-only, it has two names) or
    // found damaged is no server to locate: the sign-in says why, in one box, and ends the program.
    report(*opening.failure, false);
    return false;
}

} // namespace Startup
