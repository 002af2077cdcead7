#include "shell/ui/Startup.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "shell/modMarvesta.h"
#include "shell/ui/FrmSplash.h"
#include "ui/Ui.h"

#include <optional>

namespace Startup {

void Main()
{
    auto *splash = new FrmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    BukaKoneksi();
}

namespace {

// The failure of opening the "Akuntansi" data source; none when it is open.
std::optional<DbError> connectBooks()
{
    const QString name = QString::fromLatin1(DataSource::Akuntansi);
    modMarvesta::state().gConnStr = name;
    if (Database::isOpen(name))
        return std::nullopt;
    try {
        Database::open(DataSource::fromSettings(name));
        return std::nullopt;
    } catch (const DbError &e) {
        return e;
    }
}

} // namespace

bool ensureConnection(QString *cause)
{
    const std::optional<DbError> failure = connectBooks();
    if (failure && cause)
        *cause = failure->message();
    return !failure;
}

bool BukaKoneksi()
{
    const std::optional<DbError> failure = connectBooks();
    if (!failure)
        return true;
    // A book found but refused (another program has it, it is read-only, it has two names) or
    // found damaged is no server to locate: the sign-in says why, in one box, and ends the program.
    if (failure->condition() == DbError::Condition::Refused || failure->condition() == DbError::Condition::Damaged)
        return false;
    // A book held by another program or desktop is there: the headline says it is in use, not lost.
    const bool inUse =
        failure->condition() == DbError::Condition::Locked || failure->condition() == DbError::Condition::Busy;
    const QString headline =
        inUse ? QStringLiteral("Database sedang dipakai oleh program atau komputer lain, sehingga belum dapat dibuka")
              : QStringLiteral("Unable to locate server, please contact your System Administrator or Check your DSN "
                               "(Data Source Name)");
    // The cause tells a server out of reach from a missing file.
    ui::critical(nullptr, QStringLiteral("%1\n\n%2").arg(headline, failure->message()),
                 QStringLiteral("Database Failed"));
    return false;
}

} // namespace Startup
