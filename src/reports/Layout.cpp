/*
 * Parses a report layout from JSON into a Layout and rejects any unknown key, unknown value or bad
 * number with a ReportError that names the layout and where the fault is. Layout::fromJson reads
 * the page set-up and the layout font first. It then walks the seven section keys in SectionKind
 * order and passes each control object to Reader::control, which settles the control's kind,
 * rectangle, font (built on the layout font), colours and per-kind settings. Reader holds only the
 * layout's name, so each parse builds its own and nothing is shared between calls.
 */
#include "reports/Layout.h"

#include "reports/ReportError.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace reports {

namespace {

// Indexed by int(SectionKind) both when reading sections and when naming them in messages, so this
// order must match the SectionKind enum; swapping two entries would read one section's JSON into
// another.
const char *const sectionKeys[SectionCount] = {"reportHeader", "pageHeader",  "groupHeader", "detail",
                                               "groupFooter",  "pageFooter", "reportFooter"};

// Gathers the checks of one parse so that every failure message carries the layout's name; each
// method either returns a value or throws.
class Reader
{
public:
    explicit Reader(const QString &layout) : m_layout(layout) {}

    [[noreturn]] void fail(const QString &what) const
    {
        throw ReportError(QStringLiteral("Tata letak %1: %2").arg(m_layout, what));
    }

    // A typo in a layout file must not pass unnoticed.
    void onlyKeys(const QJsonObject &o, const QSet<QString> &allowed, const QString &where) const
    {
        // Fails on the first key outside the allowed set, so an empty object always passes; this
        // is how absent margins, font and section objects are accepted.
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key()))
                fail(QStringLiteral("kunci \"%1\" tidak dikenal pada %2").arg(it.key(), where));
    }

    // Reads a non-negative JSON number as a count of twips; an absent key gives the fallback.
    int twips(const QJsonObject &o, const char *key, const QString &where, int fallback = 0) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        // An explicit null, a string or a boolean is not a double, so it fails here rather than
        // falling back.
        if (!v.isDouble() || v.toDouble() < 0)
            fail(QStringLiteral("\"%1\" pada %2 harus bilangan twip").arg(QLatin1String(key), where));
        return v.toInt();
    }

    // Three names give fixed colours, and "none" gives an invalid QColor, which Control treats as
    // transparent. Any other text goes to QColor::fromString, so colour names and #rrggbb work. A
    // non-string value reads as empty text and fails.
    QColor colour(const QJsonValue &v, const QString &where) const
    {
        const QString s = v.toString();
        if (s == QLatin1String("grey"))
            return headingGrey();
        if (s == QLatin1String("window"))
            return windowWhite();
        if (s == QLatin1String("none"))
            return QColor();
        const QColor c = QColor::fromString(s);
        if (!c.isValid())
            fail(QStringLiteral("warna \"%1\" pada %2 tidak dikenal").arg(s, where));
        return c;
    }

    // Overlays only the keys present in o on the base font, which is passed by value, so a control
    // inherits every layout-font attribute it does not set; size and the three flags keep the base
    // value when their JSON type is wrong.
    FontSpec font(const QJsonObject &o, FontSpec f) const
    {
        if (o.contains(QLatin1String("face")))
            f.face = o.value(QLatin1String("face")).toString();
        if (o.contains(QLatin1String("size")))
            f.size = o.value(QLatin1String("size")).toDouble(f.size);
        f.bold = o.value(QLatin1String("bold")).toBool(f.bold);
        f.italic = o.value(QLatin1String("italic")).toBool(f.italic);
        f.underline = o.value(QLatin1String("underline")).toBool(f.underline);
        return f;
    }

    // Looks only at letters outside double quotes: any d, M or y gives Date, otherwise any H, h, m
    // or s gives Time, otherwise Number. "d MMMM yyyy" gives Date, "H.mm.ss" gives Time, and a
    // pattern with a quoted Rp prefix before #.##0,00 gives Number. Date wins when both appear, so
    // "dd-MM-yy H.mm" is Date.
    static FormatKind guessKind(const QString &pattern)
    {
        bool quoted = false;
        bool date = false, time = false;
        for (QChar c : pattern) {
            if (c == '"')
                quoted = !quoted;
            else if (!quoted && (c == 'd' || c == 'M' || c == 'y'))
                date = true;
            else if (!quoted && (c == 'H' || c == 'h' || c == 'm' || c == 's'))
                time = true;
        }
        if (date)
            return FormatKind::Date;
        return time ? FormatKind::Time : FormatKind::Number;
    }

    // An explicit kind must be one of the five names; without one, an empty pattern gives General
    // and a non-empty one is guessed from its letters. The locale defaults to 1033 and must be one
    // of the three that Formats handles.
    DataFormat format(const QJsonObject &o, const QString &where) const
    {
        DataFormat f;
        f.pattern = o.value(QLatin1String("format")).toString();
        f.locale = o.value(QLatin1String("locale")).toInt(1033);
        if (f.locale != 1033 && f.locale != 2057 && f.locale != 1057)
            fail(QStringLiteral("lokal %1 pada %2 tidak dikenal").arg(f.locale).arg(where));
        const QString kind = o.value(QLatin1String("kind")).toString();
        static const QHash<QString, FormatKind> kinds{{QStringLiteral("general"), FormatKind::General},
                                                      {QStringLiteral("number"), FormatKind::Number},
                                                      {QStringLiteral("currency"), FormatKind::Currency},
                                                      {QStringLiteral("date"), FormatKind::Date},
                                                      {QStringLiteral("time"), FormatKind::Time}};
        if (!kind.isEmpty()) {
            if (!kinds.contains(kind))
                fail(QStringLiteral("jenis format \"%1\" pada %2 tidak dikenal").arg(kind, where));
            f.kind = kinds.value(kind);
        } else {
            f.kind = f.pattern.isEmpty() ? FormatKind::General : guessKind(f.pattern);
        }
        return f;
    }

    // Index is zero-based but shown one-based in messages, so the third control of the detail
    // section is named "detail kontrol 3".
    Control control(const QJsonObject &o, const FontSpec &base, SectionKind section, int index) const
    {
        static const QSet<QString> allowed{
            QStringLiteral("label"),  QStringLiteral("field"),  QStringLiteral("sum"),       QStringLiteral("line"),
            QStringLiteral("box"),    QStringLiteral("image"),  QStringLiteral("name"),      QStringLiteral("x"),
            QStringLiteral("y"),      QStringLiteral("w"),      QStringLiteral("h"),         QStringLiteral("align"),
            QStringLiteral("face"),   QStringLiteral("size"),   QStringLiteral("bold"),      QStringLiteral("italic"),
            QStringLiteral("underline"), QStringLiteral("background"), QStringLiteral("grow"), QStringLiteral("whole"),
            QStringLiteral("member"), QStringLiteral("format"), QStringLiteral("locale"),    QStringLiteral("kind"),
            QStringLiteral("money"),  QStringLiteral("border")};
        const QString where = QStringLiteral("%1 kontrol %2").arg(QLatin1String(sectionKeys[int(section)])).arg(index + 1);
        // The allowed set covers every control kind, so a key meant for another kind, such as
        // member on a label, passes and is simply not read.
        onlyKeys(o, allowed, where);
        Control c;
        // Each kind key present bumps the count and sets the kind, so a control with no kind key,
        // or with two (label and field, say), fails the check below.
        int kinds = 0;
        auto is = [&](const char *key, ControlKind k) {
            if (!o.contains(QLatin1String(key)))
                return;
            ++kinds;
            c.kind = k;
        };
        is("label", ControlKind::Label);
        is("field", ControlKind::Field);
        is("sum", ControlKind::Sum);
        is("line", ControlKind::Line);
        is("box", ControlKind::Box);
        is("image", ControlKind::Image);
        if (kinds != 1)
            fail(QStringLiteral("%1 harus satu dari label, field, sum, line, box, image").arg(where));
        c.name = o.value(QLatin1String("name")).toString();
        // Each coordinate defaults to 0 when absent, so a control that gives none is an empty
        // rectangle at the section's top-left.
        c.rect = QRect(twips(o, "x", where), twips(o, "y", where), twips(o, "w", where), twips(o, "h", where));
        // A missing align means left; a non-string value reads as empty and fails.
        const QString align = o.value(QLatin1String("align")).toString(QStringLiteral("left"));
        if (align == QLatin1String("right"))
            c.align = Align::Right;
        else if (align == QLatin1String("center"))
            c.align = Align::Center;
        else if (align != QLatin1String("left"))
            fail(QStringLiteral("perataan \"%1\" pada %2 tidak dikenal").arg(align, where));
        c.font = font(o, base);
        if (o.contains(QLatin1String("background")))
            c.background = colour(o.value(QLatin1String("background")), where);
        c.grow = o.value(QLatin1String("grow")).toBool();
        c.whole = o.value(QLatin1String("whole")).toBool();
        // Border defaults to on, while grow and whole default to off.
        c.border = o.value(QLatin1String("border")).toBool(true);

        switch (c.kind) {
        case ControlKind::Label:
            c.caption = o.value(QLatin1String("label")).toString();
            break;
        case ControlKind::Field:
        case ControlKind::Sum:
            // The key that chose the kind also holds the column name, which is folded to lower
            // case.
            c.column = o.value(QLatin1String(c.kind == ControlKind::Sum ? "sum" : "field")).toString().toLower();
            if (c.column.isEmpty())
                fail(QStringLiteral("%1 tidak menyebut kolom").arg(where));
            c.member = o.value(QLatin1String("member")).toString();
            c.format = format(o, where);
            // Unless the key sets it, money is true for Number and Currency and false otherwise. A
            // field with pattern "#,##0" and no kind is guessed as Number, so it reads its column
            // as a raw money count.
            c.money = o.value(QLatin1String("money"))
                          .toBool(c.format.kind == FormatKind::Number || c.format.kind == FormatKind::Currency);
            if (c.kind == ControlKind::Sum && section != SectionKind::GroupFooter &&
                section != SectionKind::ReportFooter)
                fail(QStringLiteral("%1: jumlah hanya boleh pada kaki kelompok atau kaki laporan").arg(where));
            break;
        // Only "solid" and "dashdotdot" are known styles, so a missing or non-string value also
        // fails.
        case ControlKind::Line: {
            const QString style = o.value(QLatin1String("line")).toString();
            if (style == QLatin1String("dashdotdot"))
                c.lineStyle = LineStyle::DashDotDot;
            else if (style != QLatin1String("solid"))
                fail(QStringLiteral("gaya garis \"%1\" pada %2 tidak dikenal").arg(style, where));
            break;
        }
        case ControlKind::Box:
            // The box key holds the fill, read with the same colour names, so "none" gives an
            // unfilled box.
            c.fill = colour(o.value(QLatin1String("box")), where);
            break;
        case ControlKind::Image:
            if (o.value(QLatin1String("image")).toString() != QLatin1String("logo"))
                fail(QStringLiteral("%1: hanya gambar \"logo\" yang dikenal").arg(where));
            break;
        }
        return c;
    }

private:
    QString m_layout;
};

} // namespace

// A caption only counts when it is exactly "%i"; a longer caption that contains it does not.
bool Layout::printsTitle() const
{
    for (const Section &s : sections)
        for (const Control &c : s.controls)
            if (c.kind == ControlKind::Label && c.caption == QLatin1String("%i"))
                return true;
    return false;
}

// The checks run in order: empty input, JSON syntax, top-level keys, width, margins, font, then
// each section. The first failure throws, so one call reports one fault.
Layout Layout::fromJson(const QByteArray &json, const QString &name, const QString &command)
{
    Reader r(name);
    if (json.isEmpty())
        r.fail(QStringLiteral("berkas tata letak belum tersedia pada versi ini"));
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (!doc.isObject())
        r.fail(QStringLiteral("berkas rusak (%1)").arg(err.errorString()));
    const QJsonObject o = doc.object();
    QSet<QString> allowed{QStringLiteral("caption"), QStringLiteral("maximized"), QStringLiteral("width"),
                          QStringLiteral("margins"), QStringLiteral("font"),      QStringLiteral("note")};
    // Section keys join the allowed set so they pass the top-level key check.
    for (const char *k : sectionKeys)
        allowed << QLatin1String(k);
    r.onlyKeys(o, allowed, QStringLiteral("tata letak"));

    Layout l;
    l.name = name;
    l.command = command;
    l.caption = o.value(QLatin1String("caption")).toString();
    l.maximized = o.value(QLatin1String("maximized")).toBool(true);
    // Width has no usable fallback: if it is absent or 0 the layout fails.
    l.width = r.twips(o, "width", QStringLiteral("tata letak"));
    if (l.width <= 0)
        r.fail(QStringLiteral("lebar laporan tidak disebut"));
    const QJsonObject m = o.value(QLatin1String("margins")).toObject();
    r.onlyKeys(m, {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("top"), QStringLiteral("bottom")},
               QStringLiteral("margins"));
    // Each margin keeps the Layout default of 1440 twips (one inch) unless it is given.
    l.left = r.twips(m, "left", QStringLiteral("margins"), l.left);
    l.right = r.twips(m, "right", QStringLiteral("margins"), l.right);
    l.top = r.twips(m, "top", QStringLiteral("margins"), l.top);
    l.bottom = r.twips(m, "bottom", QStringLiteral("margins"), l.bottom);
    const QJsonObject f = o.value(QLatin1String("font")).toObject();
    r.onlyKeys(f, {QStringLiteral("face"), QStringLiteral("size"), QStringLiteral("bold"), QStringLiteral("italic"),
                   QStringLiteral("underline")},
               QStringLiteral("font"));
    // The layout font starts from FontSpec's defaults (Arial, 8.25 pt) and is the base that every
    // control's font is built on.
    l.font = r.font(f, FontSpec());

    for (int s = 0; s < SectionCount; ++s) {
        // A missing section reads as an empty object and gives height 0 with no controls.
        const QJsonObject so = o.value(QLatin1String(sectionKeys[s])).toObject();
        r.onlyKeys(so, {QStringLiteral("height"), QStringLiteral("controls")}, QLatin1String(sectionKeys[s]));
        Section &sec = l.sections[size_t(s)];
        sec.height = r.twips(so, "height", QLatin1String(sectionKeys[s]));
        const QJsonArray controls = so.value(QLatin1String("controls")).toArray();
        // An entry that is not an object reads as an empty object and then fails for having no
        // kind key.
        for (int i = 0; i < controls.size(); ++i)
            sec.controls << r.control(controls[i].toObject(), l.font, SectionKind(s), i);
    }
    return l;
}

} // namespace reports
