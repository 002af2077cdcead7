/*
 * Registers factories under the names frmPosting and frmUnposting, so the window registry can
 * build each dialog with a given parent.
 */
#include "posting/ui/PostingWindows.h"

#include "posting/ui/FrmPosting.h"
#include "posting/ui/FrmUnposting.h"
#include "ui/WindowRegistry.h"

void registerPostingWindows()
{
    ui::registerWindow(QStringLiteral("frmPosting"), [](QWidget *parent) { return new FrmPosting(parent); });
    ui::registerWindow(QStringLiteral("frmUnposting"), [](QWidget *parent) { return new FrmUnposting(parent); });
}
