/*
 * Builds a read-only text window showing the database driver, the server version, the data source
 * and the current date and time, all read once at construction.
 */
#include "security/ui/Engine.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "security/Sessions.h"
#include "ui/Display.h"

#include <QLabel>
#include <QVBoxLayout>

Engine::Engine(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Engine"));
    setWindowTitle(QStringLiteral("Marvesta"));
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("txtDatabase"));
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QString driver, version, source;
    try {
        Database &db = Database::get();
        // A failure in this block leaves driver and source empty and puts the error message where
        // the version would be.
        driver = db.dialect().isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
        version = Sessions::serverVersion(db);
        source = db.source().describe();
    } catch (const DbError &e) {
        version = e.message();
    }
    const QDateTime now = Dates::now();
    // Five lines joined by CR LF: driver, version, the connection line, a blank line and the
    // closing message. The time uses the display locale and a 12-hour clock.
    text->setText(QStringList{driver, version,
                              QStringLiteral("Connected to %1 at %2 on %3")
                                  .arg(source, Dates::longDate(now.date()),
                                       ui::displayLocale().toString(now.time(), QStringLiteral("h:mm:ss AP"))),
                              QString(), QStringLiteral("Starting checkingpoint...")}
                      .join(QStringLiteral("\r\n")));
    text->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    setMinimumWidth(420);
}
