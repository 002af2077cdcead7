#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <array>

namespace reports {

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
constexpr int SectionCount = 7;

enum class Align : quint8 { Left, Right, Center };
enum class LineStyle : quint8 { Solid, DashDotDot };

struct FontSpec
{
    QString face = QStringLiteral("Arial");
    double size = 8.25; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec &) const = default;
};

enum class FormatKind { General, Number, Currency, Date, Time };

// A data format: a pattern written in the notation of its locale
// (1033 English US, 2057 English UK, 1057 Indonesian).
struct DataFormat
{
    FormatKind kind = FormatKind::General;
    QString pattern;
    int locale = 1033;
};

enum class ControlKind { Label, Field, Sum, Line, Box, Image };

struct Control
{
    ControlKind kind = ControlKind::Label;
    QString name;
    QRect rect; // twips inside the section
    // labels, fields and sums
    QString caption;
    Align align = Align::Left;
    FontSpec font;
    QColor background; // invalid: transparent
    bool grow = false;
    // Printed whole, however long (account numbers and names): wrapped, inside a word
    // when need be, the section growing to hold it. A cut one could name another account.
    bool whole = false;
    // fields and sums
    QString member; // empty: the section's own level
    QString column;
    DataFormat format;
    bool money = false; // the column holds money as its raw count
    // lines and boxes
    LineStyle lineStyle = LineStyle::Solid;
    QColor fill; // invalid: transparent
    bool border = true;
};

struct Section
{
    int height = 0;
    QList<Control> controls;
};

// A report layout: page set-up and seven sections of positioned controls, in twips.
struct Layout
{
    QString name;
    QString command; // bound command; empty when bound to none
    QString caption;
    bool maximized = true;
    int width = 0;
    int left = 1440, right = 1440, top = 1440, bottom = 1440;
    FontSpec font;
    std::array<Section, SectionCount> sections;

    const Section &section(SectionKind k) const { return sections[size_t(k)]; }
    Section &section(SectionKind k) { return sections[size_t(k)]; }
    bool printsTitle() const;

    // Reads a layout file. Throws ReportError naming the layout and the fault.
    static Layout fromJson(const QByteArray &json, const QString &name, const QString &command);
};

// Light grey of the heading boxes and white of the window background.
inline QColor headingGrey() { return QColor(0xE0, 0xE0, 0xE0); }
inline QColor windowWhite() { return QColor(Qt::white); }

} // namespace reports
