#include "shell/ui/Startup.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "shell/modMarvesta.h"
#include "shell/ui/FrmSplash.h"
#include "ui/Ui.h"

namespace Startup {

void Main()
{
    auto *splash = new FrmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    BukaKoneksi();
}

bool ensureConnection(QString *cause)
{
    const QString name = QString::fromLatin1(DataSource::Akuntansi);
    modMarvesta::state().gConnStr = name;
    if (Database::isOpen(name))
        return true;
    try {
        Database::open(DataSource::fromSettings(name));
        return true;
    } catch (const DbError &e) {
        if (cause)
            *cause = e.message();
        return false;
    }
}

bool BukaKoneksi()
{
    QString cause;
    if (ensureConnection(&cause))
        return true;
    // The cause tells a book held by another program from a server out of reach.
    ui::critical(nullptr,
                 QStringLiteral("Unable to locate server, please contact your System Administrator or Check your DSN "
                                "(Data Source Name)\n\n%1")
                     .arg(cause),
                 QStringLiteral("Database Failed"));
    return false;
}

} // namespace Startup
