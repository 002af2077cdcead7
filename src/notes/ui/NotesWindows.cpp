/*
 * For each PenjelasanKind, registers a factory under its window name that builds a CetakPenjelasan
 * for that kind.
 */
#include "notes/ui/NotesWindows.h"

#include "notes/ui/CetakPenjelasan.h"
#include "ui/WindowRegistry.h"

void registerNotesWindows()
{
    for (const PenjelasanKind &k : PenjelasanKind::all())
        ui::registerWindow(k.window, [&k](QWidget *parent) { return new CetakPenjelasan(k, parent); });
}
