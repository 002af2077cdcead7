/*
 * Copies a query's fields and rows into a snapshot and shows it in a QTreeWidget as a flat report.
 * fromQuery gives each column a type code, from a hint by name or else from the driver's Qt type,
 * plus a size. shownAs uses that code to decide whether the field becomes a column and how it is
 * aligned. IsiListView sizes each column from the defined size and fills the rows through
 * cellText, and AturLebarKolom can later refit the widths to the texts. IsiListView moves the
 * recordset's cursor, so rs.position afterwards shows where the fill stopped.
 */
#include "shell/ui/ModListView.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Money.h"
#include "ui/Display.h"

#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>

namespace modListView {

namespace {

// Each defined character becomes 200 twips of starting column width, so a 50-character text field
// starts 10000 twips wide.
constexpr int TwipsPerChar = 200;
// Slack that AturLebarKolom adds to each measured text.
constexpr int Padding = 200;

// Any type not listed, such as QString, falls through to adVarChar and is shown left-aligned.
int typeOf(QMetaType::Type t)
{
    switch (t) {
    case QMetaType::Short:
    case QMetaType::UShort:
        return adSmallInt;
    case QMetaType::Int:
    case QMetaType::UInt:
        return adInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return adBigInt;
    case QMetaType::Float:
        return adSingle;
    case QMetaType::Double:
        return adDouble;
    case QMetaType::QDate:
        return adDate;
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return adDBTimeStamp;
    case QMetaType::Bool:
        return adBoolean;
    case QMetaType::QByteArray:
        return adLongVarBinary;
    default:
        return adVarChar;
    }
}

// Sizes used when the driver reports no length of its own; any code not listed, text included,
// gets 50.
int defaultSize(int type)
{
    switch (type) {
    case adSmallInt:
        return 2;
    case adInteger:
    case adSingle:
        return 4;
    case adBoolean:
        return 2;
    case adDecimal:
    case adNumeric:
    case adVarNumeric:
        return 19;
    case adDouble:
    case adCurrency:
    case adDate:
    case adBigInt:
    case adDBTimeStamp:
        return 8;
    default:
        return 50;
    }
}

// Returns the first field with the name, or -1, so fields with duplicate names all resolve to the
// first.
int fieldIndex(const Recordset &rs, const QString &name)
{
    for (int i = 0; i < rs.fields.size(); ++i)
        if (rs.fields[i].name == name)
            return i;
    return -1;
}

} // namespace

Shown shownAs(int type)
{
    switch (type) {
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDate:
    case adBoolean:
    case adDecimal:
    case adNumeric:
    case adVarNumeric:
        return Shown::Right;
    case adBSTR:
    case adVariant:
    case adChar:
    case adVarChar:
        return Shown::Left;
    default:
        return Shown::No;
    }
}

Recordset Recordset::fromQuery(QSqlQuery &query, const QHash<QString, int> &typeHints)
{
    Recordset rs;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        Field field;
        field.name = f.name();
        // A hint for the field's name takes priority over the type read from the driver's
        // metadata.
        field.type = typeHints.value(f.name(), typeOf(QMetaType::Type(f.metaType().id())));
        field.definedSize = f.length() > 0 ? f.length() : defaultSize(field.type);
        rs.fields << field;
    }
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i)
            row << query.value(i);
        rs.rows << row;
    }
    return rs;
}

QString cellText(const Field &field, const QVariant &value)
{
    if (value.isNull())
        return QString();
    // Values other than money use QVariant's own text form, with no grouping or currency
    // formatting.
    if (field.type != adCurrency)
        return value.toString();
    // Read as the saves and prints read it: a real, a text or a blob is no number to show.
    try {
        const std::optional<Money> m = Sql::toMoney(value);
        return m ? m->toPlainString() : QString();
    } catch (const DbError &) {
        return ui::inexactAmount();
    }
}

int twipsToPixels(const QWidget *w, int twips)
{
    // Uses 1440 twips per inch, rounded to the nearest pixel: 200 twips at 96 dpi gives (19200 +
    // 720) / 1440 = 13 pixels.
    return (twips * w->logicalDpiX() + 720) / 1440;
}

void IsiListView(QTreeWidget *list, Recordset &rs, int rowLimit)
{
    list->clear();
    list->setColumnCount(0);
    list->setRootIsDecorated(false);
    list->header()->setStretchLastSection(false);
    list->header()->setMinimumSectionSize(0); // a column of empty cells is 200 twips wide

    QStringList headers;
    QList<Qt::Alignment> alignments;
    QList<int> widths;
    for (const Field &f : rs.fields) {
        const Shown shown = shownAs(f.type);
        if (shown == Shown::No)
            continue;
        // The first column reads left to right whatever it holds.
        const bool right = shown == Shown::Right && !headers.isEmpty();
        headers << f.name;
        alignments << ((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        widths << f.definedSize * TwipsPerChar;
    }
    if (headers.isEmpty())
        return;
    list->setColumnCount(int(headers.size()));
    QTreeWidgetItem *header = list->headerItem();
    QList<int> source;
    for (int c = 0; c < headers.size(); ++c) {
        header->setText(c, headers[c]);
        header->setTextAlignment(c, alignments[c]);
        list->setColumnWidth(c, twipsToPixels(list, widths[c]));
        // Maps each shown column back to its field by name, since skipped fields make column and
        // field numbers differ.
        source << fieldIndex(rs, headers[c]);
    }
    // With no rows, or with an unknown count of -1, only the headers and widths are set and the
    // cursor is left untouched.
    if (rs.recordCount() < 1)
        return;

    // Items are filled before they join the list, which then takes them in one insertion
    // rather than a model signal per item and cell.
    QList<QTreeWidgetItem *> items;
    items.reserve(rowLimit > 0 ? std::min<qsizetype>(rowLimit, rs.rows.size()) : rs.rows.size());
    rs.position = 0;
    while (!rs.eof()) {
        const QVariantList &values = rs.rows[rs.position];
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c < headers.size(); ++c) {
            item->setText(c, cellText(rs.fields[source[c]], values.value(source[c])));
            item->setTextAlignment(c, alignments[c]);
        }
        items << item;
        // The limit is checked before the cursor advances, so a limit of 3 stops with position 2,
        // on the third record. A limit of 0 or less never equals a count of at least 1, so every
        // row is read.
        if (int(items.size()) == rowLimit)
            break;
        ++rs.position;
    }
    list->addTopLevelItems(items);
}

void AturLebarKolom(QTreeWidget *list, bool includeHeaders)
{
    if (list->topLevelItemCount() == 0)
        return;
    const QFontMetrics fm(list->font());
    const int padding = twipsToPixels(list, Padding);
    for (int c = 0; c < list->columnCount(); ++c) {
        // When headers are excluded the width starts at zero, so it becomes the widest cell plus
        // padding alone.
        int width = includeHeaders ? fm.horizontalAdvance(list->headerItem()->text(c)) + padding : 0;
        // A text measured once: columns repeat their dates, names and amounts.
        QSet<QString> measured;
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QString text = list->topLevelItem(r)->text(c);
            if (!measured.contains(text)) {
                measured.insert(text);
                width = std::max(width, fm.horizontalAdvance(text) + padding);
            }
        }
        list->setColumnWidth(c, width);
    }
}

} // namespace modListView
