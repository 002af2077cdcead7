#pragma once

#include "statements/StatementFixture.h"

#include <initializer_list>
#include <utility>

// Small books for the results and changes statements: journals posted as entered, each a
// list of (account, signed amount) lines, debit positive and credit negative.
namespace ofx {

using namespace sfx;
using Lines = std::initializer_list<std::pair<const char *, int>>;

inline void posted(Database &db, const QString &kind, const QString &nomor, const QDate &date, Lines lines)
{
    journal(db, kind, nomor, date, 1);
    for (const auto &[akun, amount] : lines) {
        const QByteArray a = QByteArray::number(amount < 0 ? -amount : amount);
        if (amount >= 0)
            line(db, kind, nomor, QString::fromLatin1(akun), a.constData(), "");
        else
            line(db, kind, nomor, QString::fromLatin1(akun), "", a.constData());
    }
}

// "column=current/comparison" of the two rows of a statement.
inline QStringList pairs(Database &db, const QString &row, const QString &rowLalu, const QStringList &columns)
{
    QStringList out;
    for (const QString &c : columns)
        out << QStringLiteral("%1=%2/%3").arg(c, cell(db, row, c), cell(db, rowLalu, c));
    return out;
}

inline QStringList columnsOf(const QStringList &expected)
{
    QStringList out;
    for (const QString &e : expected)
        out << e.section('=', 0, 0);
    return out;
}

} // namespace ofx
