#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

class QSqlQuery;
class QTreeWidget;
class QWidget;

// Turns a read snapshot into a filled list (a QTreeWidget used as a flat report
// view: one column per shown field, one row per record), and fits the columns.
//
//     QSqlQuery q = db.exec("SELECT * FROM IMPORTAKUN");
//     auto rs = modListView::Recordset::fromQuery(q, {{"debet", modListView::adCurrency},
//                                                     {"kredit", modListView::adCurrency}});
//     modListView::IsiListView(list, rs, 0);
//     modListView::AturLebarKolom(list, true);
namespace modListView {

// The data type codes that decide whether a field becomes a column and how it is aligned.
enum FieldType : int {
    adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6, adDate = 7, adBSTR = 8,
    adBoolean = 11, adVariant = 12, adDecimal = 14, adUnsignedTinyInt = 17, adBigInt = 20, adChar = 129,
    adWChar = 130, adNumeric = 131, adDBTimeStamp = 135, adVarNumeric = 139, adVarChar = 200,
    adLongVarChar = 201, adVarWChar = 202, adLongVarBinary = 205,
};

enum class Shown { No, Left, Right };
Shown shownAs(int type);

struct Field
{
    QString name;
    int type = adVarChar;
    int definedSize = 0; // characters (or bytes) the field is defined with
};

// A snapshot of rows with a cursor. A count of -1 says the count is unknown.
struct Recordset
{
    QList<Field> fields;
    QList<QVariantList> rows; // values in field order
    bool countKnown = true;
    int position = 0;         // row index of the cursor; rows.size() is past the end

    int recordCount() const { return countKnown ? int(rows.size()) : -1; }
    bool eof() const { return position >= rows.size(); }

    // Reads every row of the query. Types follow the values' kinds (text, int,
    // 64-bit int, floating point, date, date-time, bool) unless the hints name
    // a field's type; money kept as a raw 1/10000 count is hinted adCurrency.
    static Recordset fromQuery(QSqlQuery &query, const QHash<QString, int> &typeHints = {});
};

// A value as the list shows it: plain text, no grouping, NULL as empty text; a money field's
// value that is not an exact count (Sql::toMoney refuses it) as "(nilai tidak tepat)".
QString cellText(const Field &field, const QVariant &value);

int twipsToPixels(const QWidget *w, int twips);

// Replaces the list's columns and rows by the recordset's shown fields and its
// records, at most rowLimit of them (0 or less: all). The cursor is left after
// the last record read (on it when the limit stops the walk).
void IsiListView(QTreeWidget *list, Recordset &rs, int rowLimit);

// Sets every column to its widest text plus 200 twips, the header text counting
// when includeHeaders is set. A list without rows keeps its widths.
void AturLebarKolom(QTreeWidget *list, bool includeHeaders);

} // namespace modListView
