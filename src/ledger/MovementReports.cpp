/*
 * Builds the movement report definitions from the member table and one shared JSON template, and
 * registers them with the report engine. For each member, install derives a command name and a
 * layout name from the year and mode. It builds a command SELECT over LAPORANBUKUBESAR joined to
 * that year's opening table. It builds a layout by copying the template and setting each named
 * control's number or date format. member finds the one entry for a year and mode. adjust rewrites
 * controls only by name, so the template decides which controls exist.
 */
#include "ledger/MovementReports.h"

#include "db/JournalKinds.h"
#include "reports/ReportEngine.h"
#include "reports/ReportError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace MovementReports {

namespace {

// Each format is a number pattern with a locale code, and adjust writes both onto a control.
const Format EnglishCents{QStringLiteral("#,##0.00;(#,##0.00)"), 1033};
const Format EnglishWhole{QStringLiteral("#,##0;(#,##0)"), 1033};
const Format Indonesian{QStringLiteral("0,00;(0,00)"), 1057};
const Format IndonesianUnsigned{QStringLiteral("0,00"), 1057}; // negatives with a minus sign

const QString ShortYear = QStringLiteral("dd-MM-yy");
const QString LongYear = QStringLiteral("dd-MM-yyyy");

// A Qt resource, read again on every layoutJson call.
const QString Template = QStringLiteral(":/reports/layouts/MutasiBukuBesar.template.json");

// Overwrites whatever format and locale the template gave the control.
void setFormat(QJsonObject &control, const Format &f)
{
    control.insert(QStringLiteral("format"), f.pattern);
    control.insert(QStringLiteral("locale"), f.locale);
}

// The member's differences applied to one section's controls, found by their names.
QJsonArray adjust(const QJsonArray &controls, const Member &m)
{
    QJsonArray out;
    for (const QJsonValue &v : controls) {
        QJsonObject c = v.toObject();
        const QString name = c.value(QStringLiteral("name")).toString();
        // The balance heading is dropped for members without one. Every other control is kept in
        // its order, changed or not.
        if (name == QLatin1String("headSaldo") && !m.balanceHeading)
            continue;
        if (name == QLatin1String("saldoawal") || name == QLatin1String("debet") || name == QLatin1String("kredit"))
            setFormat(c, m.money);
        else if (name == QLatin1String("saldo"))
            setFormat(c, m.balance);
        else if (name == QLatin1String("sumDebet") || name == QLatin1String("sumKredit"))
            setFormat(c, m.sums);
        else if (name == QLatin1String("tanggal"))
            c.insert(QStringLiteral("format"), m.date);
        out.append(c);
    }
    return out;
}

} // namespace

// Built once. Each (year, one account) pair occurs exactly once, so member's first match is the
// only one.
const QList<Member> &members()
{
    static const QList<Member> all{
        // year, one account, amounts, balance, sums, date, preview caption, balance heading
        {2001, false, EnglishCents, EnglishCents, EnglishCents, ShortYear, "Mutasi Buku Besar", true},
        {2002, false, EnglishWhole, EnglishWhole, Indonesian, LongYear, "Mutasi Buku Besar", true},
        {2003, false, EnglishWhole, EnglishWhole, EnglishWhole, ShortYear, "Mutasi Buku Besar", true},
        {2004, false, Indonesian, Indonesian, Indonesian, ShortYear, "Mutasi Buku Besar", true},
        {2005, false, Indonesian, Indonesian, Indonesian, ShortYear, "Mutasi Buku Besar", true},
        {2001, true, Indonesian, Indonesian, Indonesian, ShortYear, "Mutasi Buku Besar per Nomor Akun", true},
        {2002, true, Indonesian, IndonesianUnsigned, Indonesian, LongYear, "Mutasi Buku Besar Per Nomor Akun", true},
        {2003, true, EnglishWhole, EnglishWhole, EnglishWhole, ShortYear, "Mutasi Buku Besar Per Nomor Akun", false},
        {2004, true, Indonesian, IndonesianUnsigned, Indonesian, LongYear, "Mutasi Buku Besar Per Nomor Akun", false},
        {2005, true, Indonesian, IndonesianUnsigned, Indonesian, LongYear, "Mutasi Buku Besar Per Nomor Akun", false},
    };
    return all;
}

// Returns nullptr for a year or mode with no entry, for example 2006.
const Member *member(int year, bool perAccount)
{
    for (const Member &m : members())
        if (m.year == year && m.perAccount == perAccount)
            return &m;
    return nullptr;
}

// For example, (2004, true) gives rptMutasiPerAkun2004.
QString layoutName(int year, bool perAccount)
{
    return QStringLiteral("%1%2").arg(perAccount ? QLatin1String("rptMutasiPerAkun") : QLatin1String("rptMutasiBukuBesar")).arg(year);
}

// For example, (2004, false) gives MutasiBukuBesar2004_Grouping.
QString commandName(int year, bool perAccount)
{
    return QStringLiteral("%1%2_Grouping").arg(perAccount ? QLatin1String("MutasiPerAkun") : QLatin1String("MutasiBukuBesar")).arg(year);
}

// The LEFT OUTER JOIN keeps movement rows whose account the year's table lacks, with NULL account
// columns.
QString commandSql(const Member &m)
{
    const QString select = QStringLiteral("SELECT b.tanggal, b.saldo, b.nomorjurnal, b.keterangan, b.debet, b.kredit, "
                                          "s.namaakun, s.saldoawal, s.nomorakun "
                                          "FROM LAPORANBUKUBESAR b LEFT OUTER JOIN %1 s ON b.nomorakun = s.nomorakun ")
                               .arg(YearTables::opening(m.year));
    // Within a journal, debits before credits, so both databases print the same order.
    const QString within = QStringLiteral("b.tanggal, b.nomorjurnal, b.debet IS NULL, b.debet, b.kredit");
    // The filter is on s.nomorakun, so an account the year's table lacks yields no rows here,
    // because the join left it NULL.
    if (m.perAccount)
        return select + QStringLiteral("WHERE s.nomorakun = ? ORDER BY ") + within;
    return select + QStringLiteral("ORDER BY s.nomorakun NULLS FIRST, ") + within;
}

QByteArray layoutJson(const Member &m)
{
    QFile f(Template);
    if (!f.open(QIODevice::ReadOnly))
        throw reports::ReportError(QStringLiteral("Tata letak bersama %1 tidak ditemukan").arg(Template));
    // JSON that does not parse, or that is not an object, yields an empty object and is refused as
    // broken.
    QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    if (o.isEmpty())
        throw reports::ReportError(QStringLiteral("Tata letak bersama %1 rusak").arg(Template));
    o.remove(QStringLiteral("note"));
    o.insert(QStringLiteral("caption"), m.caption);
    // A section the template lacks is written back as one with an empty controls list.
    for (const char *key : {"reportHeader", "pageHeader", "groupHeader", "detail", "groupFooter", "pageFooter",
                            "reportFooter"}) {
        QJsonObject section = o.value(QLatin1String(key)).toObject();
        section.insert(QStringLiteral("controls"), adjust(section.value(QStringLiteral("controls")).toArray(), m));
        o.insert(QLatin1String(key), section);
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

void install(reports::Registry &registry)
{
    for (const Member &m : members()) {
        const QString command = commandName(m.year, m.perAccount);
        const QString layout = layoutName(m.year, m.perAccount);
        reports::CommandDef c;
        // Starts from the registered definition when one exists, keeping its other fields.
        if (const reports::CommandDef *known = registry.command(command))
            c = *known;
        if (!c.sql.isEmpty())
            continue; // installed already
        c.name = command; // registry.json gives its parameter and group columns
        c.sql = commandSql(m);
        registry.addCommand(c);
        // The layout is built only when its command is new, so a repeated install does not read
        // the template again.
        registry.addLayout({layout, command, layoutJson(m)});
    }
}

void install()
{
    reports::ReportEngine &engine = reports::ReportEngine::instance();
    install(engine.registry());
}

} // namespace MovementReports
