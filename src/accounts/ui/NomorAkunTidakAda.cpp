/*
 * A dialog listing every row of the IMPORTAKUN table with a row count, and a Save button that
 * writes the list to a text file through AkunTidakAda::SimpanFileAkun. The constructor fills the
 * list once; a save does not read it again.
 */
#include "accounts/ui/NomorAkunTidakAda.h"

#include "accounts/NomorAkunTidakAda.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/OutputFile.h"
#include "shell/ui/ModListView.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString Judul = QStringLiteral("Nomor Akun Tidak Ada");
}

NomorAkunTidakAda::NomorAkunTidakAda(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NomorAkunTidakAda"));
    setWindowTitle(Judul);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListAkun"));
    m_list->setAccessibleName(QStringLiteral("Nomor akun yang tidak ada di daftar akun"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblAkun"));

    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_cancel = new QPushButton(QStringLiteral("&Close"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_count, 1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(560, 380);

    connect(m_save, &QPushButton::clicked, this, &NomorAkunTidakAda::cmdSave_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::installEnterKeys(this);
    isiDaftar();
}

void NomorAkunTidakAda::isiDaftar()
{
    // rs starts empty, so after a failed read and its message the list is filled with nothing and
    // the count shows 0.
    modListView::Recordset rs;
    try {
        QSqlQuery q = Database::get().exec(QStringLiteral("SELECT * FROM IMPORTAKUN"));
        // The amounts are stored as counts of 1/10000.
        rs = modListView::Recordset::fromQuery(q, {{QStringLiteral("debet"), modListView::adCurrency},
                                                   {QStringLiteral("kredit"), modListView::adCurrency}});
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Daftar nomor akun tidak dapat dibaca"), e, Judul);
    }
    modListView::IsiListView(m_list, rs, 0);
    modListView::AturLebarKolom(m_list, true);
    // The count is the number of rows read, for example "Total= 7 item(s)".
    m_count->setText(QStringLiteral("Total= %1 item(s)").arg(rs.rows.size()));
}

void NomorAkunTidakAda::cmdSave_Click()
{
    const QString title = QStringLiteral("Save Nomor Akun");
    const QString path = ui::getSaveFileName(this, title, QStringLiteral("Text files (*.txt)"));
    if (path.isEmpty())
        return; // cancelled: nothing is written
    try {
        // Either failure is reported and the dialog stays open. A file error shows its own
        // message, and a database error shows the general read failure under the save title.
        AkunTidakAda::SimpanFileAkun(Database::get(), path, false);
    } catch (const FileError &e) {
        ui::critical(this, e.message(), title);
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Daftar nomor akun tidak dapat dibaca"), e, title);
    }
}
