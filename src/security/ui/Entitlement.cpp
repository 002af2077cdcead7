/*
 * Builds the group dialog from local widgets. They live on as the dialog's children and are found
 * again only by object name, as FillModuleList does with lsDetail. The list button opens the
 * ListEntitlement window modally, Keluar rejects, and the constructor ends by filling the module
 * list.
 */
#include "security/ui/Entitlement.h"

#include "ui/Buttons.h"
#include "ui/Ui.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

Entitlement::Entitlement(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Entitlement"));
    setWindowTitle(QStringLiteral("Membuat Grup User"));
    auto *identity = new QGroupBox(QStringLiteral("Identitas Grup"), this);
    auto *ig = new QGridLayout(identity);
    auto *name = new QLineEdit(identity);
    name->setObjectName(QStringLiteral("Text1"));
    // Group names are limited to 20 characters.
    name->setMaxLength(20);
    auto *nameLabel = new QLabel(QStringLiteral("Nama Grup"));
    nameLabel->setBuddy(name);
    auto *created = new QLabel(QStringLiteral("Created"), identity);
    created->setObjectName(QStringLiteral("lblCreated"));
    auto *lihat = new QToolButton(identity);
    lihat->setObjectName(QStringLiteral("cmdLihatGrup"));
    lihat->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    lihat->setToolTip(QStringLiteral("Daftar Grup User"));
    ig->addWidget(nameLabel, 0, 0);
    ig->addWidget(name, 0, 1);
    ig->addWidget(lihat, 0, 2);
    ig->addWidget(new QLabel(QStringLiteral("Created by")), 1, 0);
    ig->addWidget(created, 1, 1);

    auto *level = new QGroupBox(QStringLiteral("User Level"), this);
    auto *lg = new QHBoxLayout(level);
    auto *cbLevel = new QComboBox(level);
    cbLevel->setObjectName(QStringLiteral("cbLevel"));
    cbLevel->addItems({QStringLiteral("Maker"), QStringLiteral("Authorizer")});
    // Index -1 leaves neither Maker nor Authorizer chosen at first.
    cbLevel->setCurrentIndex(-1);
    auto *levelLabel = new QLabel(QStringLiteral("Level Transaksi"));
    levelLabel->setBuddy(cbLevel);
    lg->addWidget(levelLabel);
    lg->addWidget(cbLevel, 1);

    auto *detail = new QGroupBox(QStringLiteral("Detail Grup"), this);
    auto *dl = new QVBoxLayout(detail);
    auto *modules = new QListWidget(detail);
    modules->setObjectName(QStringLiteral("lsDetail"));
    modules->setAccessibleName(QStringLiteral("Detail Grup"));
    auto *all = new QCheckBox(QStringLiteral("Select &All"), detail);
    all->setObjectName(QStringLiteral("ckAll"));
    dl->addWidget(modules);
    dl->addWidget(all);

    QList<QWidget *> row;
    QPushButton *keluar = nullptr;
    // The buttons appear in one row in this order. Only Keluar is kept, found by its object name,
    // for the connection below.
    for (const auto &[n, c] : QList<QPair<const char *, const char *>>{{"cmdCetak", "&Cetak"},
                                                                        {"cmdSimpan", "&Simpan"},
                                                                        {"cmdTambah", "&Tambah"},
                                                                        {"cmdEdit", "&Edit"},
                                                                        {"cmdHapus", "Ha&pus"},
                                                                        {"cmdBatal", "Ba&tal"},
                                                                        {"cmdKeluar", "&Keluar"},
                                                                        {"cmdHelp", "&Help"}}) {
        QPushButton *b = ui::pushButton(this, QString::fromLatin1(n), QString::fromLatin1(c));
        row << b;
        if (b->objectName() == QLatin1String("cmdKeluar"))
            keluar = b;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(identity);
    layout->addWidget(level);
    layout->addWidget(detail);
    layout->addLayout(ui::buttonRow(row));
    connect(keluar, &QPushButton::clicked, this, &QDialog::reject);
    // The window is deleted when the lambda returns; a name that gives no QDialog shows nothing.
    connect(lihat, &QToolButton::clicked, this, [this] {
        std::unique_ptr<QWidget> w(ui::createWindow(QStringLiteral("ListEntitlement"), this));
        if (auto *d = qobject_cast<QDialog *>(w.get()))
            ui::execModal(d);
    });
    FillModuleList();
}

void Entitlement::FillModuleList()
{
    // The nineteen module captions, in list order.
    static const char *const Modules[19] = {
        "Nomor Akun Buku Besar", "Kelompok Nomor Akun", "Saldo Awal Tahun 2000", "Saldo Akhir Tahun 2000",
        "Saldo Awal Tahun 2001", "Saldo Akhir Tahun 2001", "Saldo Awal Tahun 2002", "Setup Sistem",
        "Jurnal Kas Masuk", "Jurnal Kas Keluar", "Jurnal Bank Masuk", "Jurnal Bank Keluar",
        "Jurnal Bukti Voucher", "Jurnal Umum", "Jurnal Penyesuaian", "Jurnal Balik",
        "Laporan Aktiva Bersih", "Laporan Perubahan Aktiva Bersih", "Laporan Neraca"};
    // Found by object name, so lsDetail must match the name the constructor gives the list.
    auto *list = findChild<QListWidget *>(QStringLiteral("lsDetail"));
    // Cleared first, so calling this again gives the same nineteen rows rather than a second copy.
    list->clear();
    for (const char *m : Modules)
        list->addItem(QString::fromLatin1(m));
}
