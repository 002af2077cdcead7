#include "accounts/ui/NomorAkunTidakAda.h"

#include "accounts/NomorAkunTidakAda.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString Judul = QStringLiteral("Nomor Akun Tidak Ada");

QString teks(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

QString jumlah(const QVariant &v)
{
    const auto m = Sql::toMoney(v);
    return m ? m->toPlainString() : QString();
}
} // namespace

NomorAkunTidakAda::NomorAkunTidakAda(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NomorAkunTidakAda"));
    setWindowTitle(Judul);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListAkun"));
    m_list->setAccessibleName(QStringLiteral("Nomor akun yang tidak ada di daftar akun"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({"nomor_jurnal", "nomor_akun", "debet", "kredit"});
    for (int c : {2, 3})
        m_list->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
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
    QList<AkunTidakAda::Baris> rows;
    try {
        rows = AkunTidakAda::daftar(Database::get());
    } catch (const DbError &e) {
        ui::critical(this, QStringLiteral("Daftar nomor akun tidak dapat dibaca:\n%1").arg(e.driverText()), Judul);
    }
    for (const AkunTidakAda::Baris &b : rows) {
        auto *item =
            new QTreeWidgetItem(m_list, {teks(b.nomorJurnal), teks(b.nomorAkun), jumlah(b.debet), jumlah(b.kredit)});
        for (int c : {2, 3})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int c = 0; c < m_list->columnCount(); ++c)
        m_list->resizeColumnToContents(c);
    m_count->setText(QStringLiteral("Total= %1 item(s)").arg(rows.size()));
}

void NomorAkunTidakAda::cmdSave_Click()
{
    const QString title = QStringLiteral("Save Nomor Akun");
    const QString path = ui::getSaveFileName(this, title, QStringLiteral("Text files (*.txt)"));
    if (path.isEmpty())
        return; // cancelled: nothing is written
    QString error;
    try {
        if (AkunTidakAda::SimpanFileAkun(Database::get(), path, false, &error))
            return;
    } catch (const DbError &e) {
        error = e.driverText();
    }
    ui::critical(this, QStringLiteral("File %1 tidak dapat disimpan:\n%2").arg(path, error), title);
}
