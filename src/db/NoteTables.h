#pragma once

#include <QStringList>

// The note tables of the notes to the financial statements, in the order of their lists:
// the one place that names them. The notes subsystem pairs each with its accounts.
namespace NoteTables {
const QStringList &neraca();     // the forty balance-sheet notes, DEPOSITOONCALL .. KEWAJIBANJANGKAPENDEK
const QStringList &hasilUsaha(); // the twenty-two results notes, PENJELASANBUNGA .. PENJELASANPPH
} // namespace NoteTables
