/*
 * Builds the journal and voucher kind lists once, as function-local statics, and hands out
 * references to them, so pointers from byKind stay valid for the program's life. Voucher kinds
 * reuse the journal struct, with each entry switched to voucher key and date columns and marked as
 * never posting. YearTables builds yearly balance table names only for years that Years accepts.
 */
#include "db/JournalKinds.h"

#include "db/Years.h"

const QList<JournalTables> &JournalKinds::all()
{
    static const QList<JournalTables> kinds{
        {"Kas Masuk", "JURNALKASMASUK", "DETAILKASMASUK", "diterimadari", "KM", "kasmasuk"},
        {"Kas Keluar", "JURNALKASKELUAR", "DETAILKASKELUAR", "dibayarkepada", "KK", "kaskeluar"},
        {"Bank Masuk", "JURNALBANKMASUK", "DETAILBANKMASUK", "diterimadari", "BM", "bankmasuk"},
        {"Bank Keluar", "JURNALBANKKELUAR", "DETAILBANKKELUAR", "dibayarkepada", "BK", "bankkeluar"},
        {"Memorial", "JURNALMEMORIAL", "DETAILJURNALMEMORIAL", "dibuatoleh", "UM", "jurnalmemorial"},
        {"Penyesuaian", "JURNALPENYESUAIAN", "DETAILJURNALPENYESUAIAN", "dibuatoleh", "JP", "penyesuaian"},
    };
    return kinds;
}

// Linear search with an exact, case-sensitive match on the kind text; an unknown kind gives
// nullptr.
const JournalTables *JournalKinds::byKind(const QString &kind)
{
    for (const JournalTables &k : all())
        if (k.kind == kind)
            return &k;
    return nullptr;
}

const QList<VoucherKinds::Tables> &VoucherKinds::all()
{
    // The number code is the journal code of the matching kind.
    static const QList<Tables> kinds = [] {
        const QList<Tables> base{
            {"Kas Masuk", "VOUCHERKASMASUK", "DETAILVOUCHERKASMASUK", "diterimadari", "KM", "kasmasuk"},
            {"Kas Keluar", "VOUCHERKASKELUAR", "DETAILVOUCHERKASKELUAR", "dibayarkepada", "KK", "kaskeluar"},
            {"Bank Masuk", "VOUCHERBANKMASUK", "DETAILVOUCHERBANKMASUK", "diterimadari", "BM", "bankmasuk"},
            {"Bank Keluar", "VOUCHERBANKKELUAR", "DETAILVOUCHERBANKKELUAR", "dibayarkepada", "BK", "bankkeluar"},
            {"Memorial", "VOUCHERMEMORIAL", "DETAILVOUCHERMEMORIAL", "dibuatoleh", "UM", "jurnalmemorial"},
        };
        QList<Tables> out;
        // Each entry is taken by value so that its journal defaults (nomorjurnal, tanggaljurnal,
        // posts true) can be overwritten before it is stored.
        for (Tables t : base) {
            t.number = QStringLiteral("nomorvoucher");
            t.date = QStringLiteral("tanggalvoucher");
            t.posts = false;
            out << t;
        }
        return out;
    }();
    return kinds;
}

QString YearTables::opening(int year)
{
    return Years::isSystemYear(year) ? QStringLiteral("SALDOAWAL%1").arg(year) : QString();
}

QString YearTables::closing(int year)
{
    // Closing tables exist only from Years::FirstClosing to Years::Last; any other year gives an
    // empty name.
    return (year >= Years::FirstClosing && year <= Years::Last) ? QStringLiteral("SALDOAKHIR%1").arg(year) : QString();
}
