/*
 * Reads, checks and writes the single SECURITY row keyed jenis = 'high'. ensure inserts the
 * defaults when the row is missing and accepts a duplicate-key race. load turns the row into a
 * SecurityPolicy with fallbacks, and stored gives the raw six values to the settings window.
 * validate checks that window's box texts. The three-argument save writes only the changed values
 * through RowEdit and inserts the row when it is gone. Columns fixes the order that every query,
 * Captions and each value list share.
 */
#include "security/SecurityPolicy.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/RowEdit.h"
#include "security/PasswordText.h"

#include <QSqlQuery>

namespace {

const char High[] = "high";
const char Columns[] = "expired, maximumtries, minimumlength, maximumlength, cycleday, timeout";

// NULL, zero, negative and non-numeric values all fall back: a maximumtries of NULL, 0 or -2 gives
// 3, while 5 stays 5.
int orDefault(const QVariant &v, int fallback)
{
    const int n = v.isNull() ? 0 : v.toInt();
    return n > 0 ? n : fallback;
}

} // namespace

QString SecurityPolicy::lengthMessage(const QString &password) const
{
    // Trimmed first, so edge blanks do not count; the count is in graphemes of the composed text,
    // so "café" typed with a separate accent counts 4.
    const qsizetype n = PasswordText::length(password.trimmed());
    if (n >= minimumLength && n <= maximumLength)
        return {};
    return QStringLiteral("Password harus terdiri dari %1 sampai %2 karakter").arg(minimumLength).arg(maximumLength);
}

QString SecurityPolicy::blankEdgeMessage(const QString &password)
{
    if (!PasswordText::isWhole(password))
        return QStringLiteral("Password memuat karakter yang tidak utuh, ketik kembali password tersebut");
    // The half-character check comes first, so a lone surrogate gets its own message even at an
    // edge; an empty password passes here and is left to lengthMessage.
    if (password.isEmpty() || (!password.front().isSpace() && !password.back().isSpace()))
        return {};
    return QStringLiteral("Password tidak boleh diawali atau diakhiri dengan spasi");
}

namespace PolicyStore {

void ensure(Database &db)
{
    // The check and the insert are not one step; the duplicate-key catch below covers another
    // desktop inserting in between.
    if (db.exists(QStringLiteral("SELECT 1 FROM SECURITY WHERE jenis = ?"), {QLatin1String(High)}))
        return;
    // Default-constructed, so the new row holds 0, 3, 4, 16, 0, 0 in Columns order.
    const SecurityPolicy d;
    try {
        db.exec(QStringLiteral("INSERT INTO SECURITY (jenis, %1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(QLatin1String(Columns)),
                {QLatin1String(High), d.expired, d.maximumTries, d.minimumLength, d.maximumLength, d.cycleDay,
                 d.timeout});
    } catch (const DbError &e) {
        // Another desktop made the row in the meantime: the key decided, carry on.
        if (!e.isDuplicateKey())
            throw;
    }
}

SecurityPolicy load(Database &db)
{
    SecurityPolicy p;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM SECURITY WHERE jenis = ?").arg(QLatin1String(Columns)),
                          {QLatin1String(High)});
    // Without a row the in-class defaults are returned unchanged.
    if (!q.next())
        return p;
    // Unlike the three counts, expired clamps a negative value to 0 (no expiry), and cycleDay and
    // timeout keep any stored number, with only NULL turned into 0.
    p.expired = q.value(0).isNull() ? 0 : qMax(0, q.value(0).toInt());
    p.maximumTries = orDefault(q.value(1), p.maximumTries);
    p.minimumLength = orDefault(q.value(2), p.minimumLength);
    p.maximumLength = orDefault(q.value(3), p.maximumLength);
    p.cycleDay = q.value(4).isNull() ? 0 : q.value(4).toInt();
    p.timeout = q.value(5).isNull() ? 0 : q.value(5).toInt();
    return p;
}

QVariantList stored(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM SECURITY WHERE jenis = ?").arg(QLatin1String(Columns)),
                          {QLatin1String(High)});
    QVariantList out;
    const bool row = q.next();
    // Six is the number of names in Columns; without a row every entry is a null QVariant.
    for (int i = 0; i < 6; ++i)
        out << (row && !q.value(i).isNull() ? QVariant(q.value(i).toInt()) : QVariant());
    return out;
}

const char *const Captions[6] = {"Password Expired",          "Maksimum Mencoba Login",
                                 "Panjang Password Minimum",  "Panjang Password Maksimum",
                                 "Peringatan Password Expired", "Idle Time Out"};

QString validate(const QStringList &texts, QString *title, int *box)
{
    const QString invalid = QStringLiteral("Invalid security setting");
    // title must point somewhere, since it is always written; box is written only when the caller
    // passed one.
    const auto refuse = [&](int i, const QString &t, const QString &message) {
        *title = t;
        if (box)
            *box = i;
        return message;
    };
    // The checks run in this order and the first failure wins: whole numbers, none below 0, none
    // above 255, minimum at least 4, maximum at most BoxLength, minimum not above maximum, tries
    // at least 1. For example "0","3","10","8","0","0" passes up to the length range and is then
    // refused with box 2.
    QList<int> v;
    for (int i = 0; i < texts.size(); ++i) {
        bool ok = false;
        // Empty or non-numeric text fails toInt, so a blank box gets the "fill in" message.
        const int n = texts[i].trimmed().toInt(&ok);
        if (!ok)
            return refuse(i, invalid, QStringLiteral("Please fill in every security setting"));
        v << n;
    }
    // A minus sign can still be pasted or set through the accessible interface.
    for (int i = 0; i < v.size(); ++i)
        if (v[i] < 0)
            return refuse(i, invalid,
                          QStringLiteral("\"%1\" cannot be less than 0").arg(QLatin1String(Captions[i])));
    for (int i = 0; i < v.size(); ++i)
        if (v[i] > 255)
            return refuse(i, invalid, QStringLiteral("A security setting cannot be greater than 255"));
    // value() gives 0 for a missing index, so a list shorter than four texts is refused at the
    // minimum check.
    const int minimum = v.value(2), maximum = v.value(3);
    if (minimum < 4)
        return refuse(2, QStringLiteral("Invalid minimum password setting"),
                      QStringLiteral("Minimum password character cannot be less then 4 characters in length"));
    if (maximum > SecurityPolicy::BoxLength)
        return refuse(3, QStringLiteral("Invalid maximum password setting"),
                      QStringLiteral("Maximum password character cannot be greate then 16 characters in length"));
    if (minimum > maximum)
        return refuse(2, QStringLiteral("Mismatch in password length"),
                      QStringLiteral("Minimum password cannot be greater then maximum password in length"));
    if (v.value(1) < 1)
        return refuse(1, QStringLiteral("Invalid maximum tries setting"),
                      QStringLiteral("Maximum login tries cannot be less than 1"));
    return {};
}

void save(Database &db, const QList<int> &values)
{
    // ensure runs first so that the UPDATE finds the row even on a fresh database.
    ensure(db);
    db.exec(QStringLiteral("UPDATE SECURITY SET expired = ?, maximumtries = ?, minimumlength = ?, maximumlength = ?, "
                           "cycleday = ?, timeout = ? WHERE jenis = ?"),
            {values.value(0), values.value(1), values.value(2), values.value(3), values.value(4), values.value(5),
             QLatin1String(High)});
}

Sql::RowEdit::Result save(Database &db, const QVariantList &loaded, const QList<int> &values)
{
    Sql::RowEdit edit(QStringLiteral("SECURITY"), QStringLiteral("jenis = ?"), {QLatin1String(High)});
    // Splitting Columns on ", " yields the column names in the same index order as loaded and
    // values.
    const QStringList columns = QString::fromLatin1(Columns).split(QStringLiteral(", "));
    for (int i = 0; i < columns.size(); ++i)
        edit.value(columns[i], loaded.value(i), values.value(i));
    const Sql::RowEdit::Result result = edit.save(db);
    // Written and Conflict return as they are; only Missing goes on to the insert.
    if (result != Sql::RowEdit::Result::Missing)
        return result;
    // No policy row (none yet, or deleted meanwhile): the one the window shows is made.
    try {
        db.exec(
            QStringLiteral("INSERT INTO SECURITY (jenis, %1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(QLatin1String(Columns)),
            {QLatin1String(High), values.value(0), values.value(1), values.value(2), values.value(3), values.value(4),
             values.value(5)});
    } catch (const DbError &e) {
        // Another desktop made it meanwhile, with values this window has not shown.
        if (e.isDuplicateKey())
            return Sql::RowEdit::Result::Conflict;
        // Errors other than a duplicate key pass on to the caller.
        throw;
    }
    return Sql::RowEdit::Result::Written;
}

} // namespace PolicyStore
