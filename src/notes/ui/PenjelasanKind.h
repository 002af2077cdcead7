#pragma once

#include "reports/NoteReports.h"

#include <QList>
#include <QString>

// Everything in which the two notes print windows differ.
struct PenjelasanKind
{
    QString window;  // "CetakPenjelasanNeraca": objectName and registry name
    QString caption; // "Mencetak Penjelasan Laporan Neraca"
    reports::NoteReports::Family family = reports::NoteReports::Family::Neraca;
    QString emptyMessage; // shown when the last statement run left no dates
    QString messageTitle; // both windows title it "Penjelasan Neraca"

    const QList<reports::NoteReports::Note> &notes() const { return reports::NoteReports::notes(family); }
    QString dateTable() const { return reports::NoteReports::dateTable(family); }

    static const QList<PenjelasanKind> &all();
    static const PenjelasanKind *byWindow(const QString &window);
};
