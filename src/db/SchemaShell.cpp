/*
 * Builds the CREATE statements for the sign-in and sign-out audit tables and the SETUPSISTEM and
 * MARVESTA tables, each with IF NOT EXISTS so rerunning them on an existing book changes nothing.
 */
#include "db/Dialect.h"
#include "db/Schema.h"

QStringList Schema::shellTables(const Dialect &d)
{
    // Unbounded text, used for alamat and website.
    const QString t = d.text();
    // login and logout default to the database's current date-time, so a row inserted with only
    // its userid is still stamped. Older files lacking useridkey get it from keepUserKeys.
    return {
        // useridkey: Schema::userIdKey of userid, so the audit matches ids as the sign-in does.
        QStringLiteral("CREATE TABLE IF NOT EXISTS LOGININFO (userid %1, login %2 DEFAULT %3, useridkey %4)")
            .arg(d.text(50), d.dateTime(), d.currentDateTime(), d.text()),
        QStringLiteral("CREATE TABLE IF NOT EXISTS LOGOUTINFO (userid %1, logout %2 DEFAULT %3, useridkey %4)")
            .arg(d.text(50), d.dateTime(), d.currentDateTime(), d.text()),
        QStringLiteral("CREATE TABLE IF NOT EXISTS SETUPSISTEM (jenis %1 PRIMARY KEY, namaperusahaan %2, gedung %2, "
                       "alamat %3, kodepos %4, telepon %2, fax %2, website %3)")
            .arg(d.text(20), d.text(50), t, d.text(5)),
        QStringLiteral("CREATE TABLE IF NOT EXISTS MARVESTA (jenis %1 PRIMARY KEY, kasmasuk %2, kaskeluar %2, "
                       "bankmasuk %2, bankkeluar %2, buktivoucher %2, jurnalmemorial %2, penyesuaian %2, balik %2, "
                       "awalperiode %3, akhirperiode %3)")
            .arg(d.text(20), d.text(4), d.date()),
    };
}
