/*
 * Builds the exception that database calls throw. The plain constructors keep the statement, the
 * driver text and whether a unique key was duplicated. The constructor given a DataSource also
 * sorts the error into a Condition with classify() and writes a headline for the user in
 * Indonesian. message() joins that headline with the driver's text, or gives the driver's text
 * alone when there is no headline. For a Busy failure, withBusyRuns() asks the open Database,
 * after the failure is built, which runs hold the data elsewhere, and nameBusyRuns() swaps the
 * generic headline for one naming them.
 */
#include "db/DbError.h"

#include "db/Database.h"

#include <QFileInfo>

// Duplicate detection runs here, so even a failure with no data source reports isDuplicateKey();
// its condition stays Statement and its headline stays empty.
DbError::DbError(const QString &statement, const QSqlError &error)
    : DbError(statement, error.text(), isDuplicate(error))
{
}

DbError::DbError(const QString &statement, const QString &driverText, bool duplicateKey)
    : std::runtime_error(driverText.toStdString()), m_statement(statement), m_driverText(driverText),
      m_duplicate(duplicateKey)
{
}

namespace {

// SQLite result codes (the low byte of an extended code).
constexpr int SqliteBusy = 5, SqliteLocked = 6, SqliteReadOnly = 8, SqliteIoErr = 10, SqliteCorrupt = 11,
              SqliteFull = 13, SqliteCantOpen = 14, SqliteNotADb = 26;
// An extended code whose low byte is SqliteReadOnly (1032 & 0xff is 8); classify tests it whole to
// tell a moved file from one that is merely read-only.
constexpr int SqliteReadOnlyDbMoved = 1032;

QString fileOf(const DataSource &s)
{
    return QFileInfo(s.file).absoluteFilePath();
}

QString serverOf(const DataSource &s)
{
    return QStringLiteral("%1:%2 (database %3)").arg(s.host.isEmpty() ? QStringLiteral("localhost") : s.host)
        .arg(s.port)
        .arg(s.database);
}

// classify uses this next to the state code, so a text naming a lost connection counts as
// Unreachable whatever the code says.
bool mentionsLostConnection(const QString &text)
{
    static const char *const signs[] = {"server closed the connection", "no connection to the server",
                                        "could not connect", "connection to server", "terminating connection",
                                        "Connection refused", "could not send data", "could not receive data",
                                        "SSL SYSCALL error", "connection not open", "Connection timed out",
                                        "could not translate host name"};
    for (const char *s : signs)
        if (text.contains(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    return false;
}

QString busyHeadline(const QStringList &runs)
{
    if (runs.isEmpty())
        return QStringLiteral("Data yang diperlukan sedang dipakai di komputer lain; coba lagi. Tidak ada yang diubah.");
    return QStringLiteral("%1 sedang berjalan di komputer lain; coba lagi setelah selesai. Tidak ada yang diubah.")
        .arg(runs.join(QStringLiteral(", ")));
}

QString headline(DbError::Condition c, const QSqlError &error, const DataSource &s, int busyTimeoutMs)
{
    const QString name = s.name;
    switch (c) {
    case DbError::Condition::CannotWrite: {
        // Only the low byte decides, so every extended code of SqliteFull gets the full-disk
        // wording; other write failures get the wording that names both causes.
        const bool full = (error.nativeErrorCode().toInt() & 0xff) == SqliteFull;
        const QString why = full ? QStringLiteral("disk tempat file itu berada sudah penuh")
                                 : QStringLiteral("file itu (atau foldernya) hanya dapat dibaca, atau disk sudah penuh");
        return QStringLiteral("File data sumber data \"%1\" tidak dapat ditulis: %2.\nFile: %3\n"
                              "Bebaskan ruang disk atau berikan izin tulis pada file dan foldernya, lalu ulangi. "
                              "Tidak ada yang diubah.")
            .arg(name, why, fileOf(s));
    }
    case DbError::Condition::Missing:
        return QStringLiteral("File data sumber data \"%1\" tidak ditemukan: file itu terhapus atau dipindahkan "
                              "selama program berjalan.\nFile: %2\n"
                              "Kembalikan file itu ke tempatnya, lalu tutup dan buka kembali program. "
                              "Tidak ada yang diubah.")
            .arg(name, fileOf(s));
    // The timeout is shown in seconds with up to three significant digits: 5000 ms gives 5, and
    // 2500 ms gives 2.5.
    case DbError::Condition::Locked:
        return QStringLiteral("Sumber data \"%1\" sedang dikunci oleh program lain dan masih terkunci setelah "
                              "ditunggu %2 detik.\nFile: %3\n"
                              "Tunggu sampai program lain selesai atau tutup program itu, lalu ulangi. "
                              "Tidak ada yang diubah.")
            .arg(name)
            .arg(busyTimeoutMs / 1000.0, 0, 'g', 3)
            .arg(fileOf(s));
    case DbError::Condition::Unreachable:
        return QStringLiteral("Server PostgreSQL sumber data \"%1\" tidak dapat dihubungi, atau sambungan ke server "
                              "terputus.\nServer: %2\n"
                              "Periksa jaringan dan pastikan server database berjalan, lalu ulangi. "
                              "Pekerjaan yang terputus tidak disimpan.")
            .arg(name, serverOf(s));
    case DbError::Condition::Busy:
        return busyHeadline({});
    case DbError::Condition::Damaged:
        return QStringLiteral("File data sumber data \"%1\" rusak atau bukan file database, sehingga tidak dapat "
                              "dipakai.\nFile: %2\n"
                              "Pulihkan file itu dari salinan cadangan, atau tunjuk file database yang benar pada "
                              "sumber data itu. Tidak ada yang diubah.")
            .arg(name, fileOf(s));
    // These get no headline, so message() falls back to the driver's text; for the constructor
    // taking a message, that text is the message itself.
    case DbError::Condition::Refused:
    case DbError::Condition::Statement:
        break;
    }
    return QString();
}

} // namespace

DbError::DbError(const QString &statement, const QSqlError &error, const DataSource &source, int busyTimeoutMs)
    : DbError(statement, error)
{
    // These run after the delegated constructor has set the duplicate flag; a duplicate classifies
    // as Statement and so gets no headline.
    m_condition = classify(error, source);
    m_headline = headline(m_condition, error, source, busyTimeoutMs);
    m_sourceName = source.name;
}

// The message is passed as the driver text and the headline stays empty, so message() returns the
// message unchanged.
DbError::DbError(const QString &statement, Condition condition, const QString &message, const QString &sourceName)
    : DbError(statement, message)
{
    m_condition = condition;
    m_sourceName = sourceName;
}

void DbError::nameBusyRuns(const QStringList &runs)
{
    if (m_condition != Condition::Busy)
        return;
    // Empty and repeated names are dropped, keeping the order they were first seen in; if none
    // remain, the generic headline stays.
    QStringList named;
    for (const QString &r : runs)
        if (!r.isEmpty() && !named.contains(r))
            named << r;
    if (!named.isEmpty())
        m_headline = busyHeadline(named);
}

DbError DbError::withBusyRuns() const
{
    DbError out = *this;
    // Returns an unchanged copy unless this is a Busy failure from a known, still-open source
    // whose headline is still the generic one, so runs already named are not asked for again.
    if (m_condition != Condition::Busy || m_sourceName.isEmpty() || !Database::isOpen(m_sourceName) ||
        m_headline != busyHeadline({}))
        return out;
    // A failure while asking is swallowed, so the original error is still the one reported.
    try {
        out.nameBusyRuns(Database::get(m_sourceName).runsElsewhere());
    } catch (const DbError &) {
        // The generic words stand.
    }
    return out;
}

QString DbError::message() const
{
    if (m_headline.isEmpty())
        return m_driverText;
    // The server's account of who waited for whom means nothing to the user.
    if (m_condition == Condition::Busy)
        return m_headline;
    // Other conditions add the trimmed driver text as a detail line after a blank line.
    return QStringLiteral("%1\n\nKeterangan database: %2").arg(m_headline, m_driverText.trimmed());
}

bool DbError::isDuplicate(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    // PostgreSQL: unique_violation; SQLite: extended codes of UNIQUE and PRIMARY KEY.
    if (code == QLatin1String("23505") || code == QLatin1String("2067") || code == QLatin1String("1555"))
        return true;
    const QString text = error.databaseText();
    return text.contains(QLatin1String("UNIQUE constraint failed"))
        || text.contains(QLatin1String("duplicate key value"));
}

DbError::Condition DbError::classify(const QSqlError &error, const DataSource &source)
{
    // An invalid error and a duplicate key are ordinary statement failures, never a condition of
    // the source.
    if (!error.isValid() || isDuplicate(error))
        return Condition::Statement;
    const QString text = error.text();
    if (source.driver == Dialect::Postgres) {
        const QString state = error.nativeErrorCode();
        if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
            state == QLatin1String("57P02") || state == QLatin1String("57P03") || mentionsLostConnection(text))
            return Condition::Unreachable;
        // lock_not_available (the lock wait ran out) and deadlock_detected.
        if (state == QLatin1String("55P03") || state == QLatin1String("40P01"))
            return Condition::Busy;
        return Condition::Statement;
    }
    // Any source that is not PostgreSQL is read as SQLite; a code that is not a number converts to
    // 0 and ends as Statement.
    const int code = error.nativeErrorCode().toInt();
    const int primary = code & 0xff;
    const bool ioFailure = primary == SqliteReadOnly || primary == SqliteIoErr || primary == SqliteFull ||
                           primary == SqliteCantOpen || code == SqliteReadOnlyDbMoved;
    // An I/O failure whose file is gone from its path is Missing before any other test applies,
    // for example a full-disk code after the file was deleted.
    if (ioFailure && !QFileInfo::exists(source.file))
        return Condition::Missing;
    if (code == SqliteReadOnlyDbMoved)
        return Condition::Missing;
    if (primary == SqliteBusy || primary == SqliteLocked)
        return Condition::Locked;
    if (primary == SqliteCorrupt || primary == SqliteNotADb)
        return Condition::Damaged;
    // Read-only, I/O, full and cannot-open codes with the file still at its path mean the file
    // cannot be written.
    if (ioFailure)
        return Condition::CannotWrite;
    return Condition::Statement;
}
