/*
 * Binds the shared journal entry window to one voucher kind. Every header override (first number,
 * read, insert, update) goes to VoucherStore with the open database and the stored kind. Inserts
 * and updates also carry the current user's ID from modMarvesta.
 */
#include "vouchers/ui/VoucherWindow.h"

#include "db/Database.h"
#include "vouchers/VoucherStore.h"

#include <QToolButton>

VoucherWindow::VoucherWindow(const VoucherKind &kind, QWidget *parent)
    : JournalWindow(kind.entry, parent, false), m_voucher(kind)
{
    Form_Load();
    // Focus moves to the list button only if a child QToolButton with the kind's button name
    // exists; otherwise focus is left as it is.
    if (auto *list = findChild<QToolButton *>(kind.entry.listButton))
        list->setFocus();
}

QString VoucherWindow::firstNumber()
{
    return VoucherStore::firstNumber(Database::get(), m_voucher);
}

std::optional<JournalHeader> VoucherWindow::readHeader(const QString &nomor)
{
    return VoucherStore::header(Database::get(), m_voucher, nomor);
}

void VoucherWindow::insertHeader(const JournalHeader &h)
{
    VoucherStore::insert(Database::get(), m_voucher, h, modMarvesta::state().gUserID);
}

Sql::RowEdit::Result VoucherWindow::updateHeader(const JournalHeader &loaded, const JournalHeader &shown)
{
    return VoucherStore::update(Database::get(), m_voucher, loaded, shown, modMarvesta::state().gUserID);
}
