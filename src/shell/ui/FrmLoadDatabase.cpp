#include "shell/ui/FrmLoadDatabase.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "shell/LoadDatabase.h"
#include "shell/ui/MarvestaUi.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Judul = QStringLiteral("Load Database");
}

FrmLoadDatabase::FrmLoadDatabase(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLoadDatabase"));
    setWindowTitle(Judul);

    auto *frame = new QGroupBox(QStringLiteral("Pilih Tahun"), this);
    m_tahun = new QComboBox(frame);
    m_tahun->setObjectName(QStringLiteral("cbTahun"));
    m_tahun->setAccessibleName(QStringLiteral("Pilih Tahun"));
    modMarvesta::IsiTahun(m_tahun);
    m_tahun->setCurrentIndex(-1);
    auto *fl = new QVBoxLayout(frame);
    fl->addWidget(m_tahun);

    auto *text = new QLabel(QStringLiteral("Tools ini akan menset nomor akun sesuai dengan tahun yang diinginkan "
                                           "apabila pada periode setiap tahun kode akunnya berbeda"),
                            this);
    text->setWordWrap(true);

    m_proses = new QPushButton(QStringLiteral("&Proses"), this);
    m_proses->setObjectName(QStringLiteral("cmdProses"));
    m_cancel = new QPushButton(QStringLiteral("&Close"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_proses);
    buttons->addWidget(m_cancel);

    auto *top = new QHBoxLayout;
    top->addWidget(frame);
    top->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(m_proses, &QPushButton::clicked, this, &FrmLoadDatabase::cmdProses_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::installEnterKeys(this);
}

void FrmLoadDatabase::cmdProses_Click()
{
    // Without a year nothing would be loaded: say so rather than report success.
    if (modMarvesta::CekKosong(m_tahun->currentText(), QStringLiteral("Tahun tidak boleh kosong"), this)) {
        m_tahun->setFocus();
        return;
    }
    try {
        const ui::WaitCursor wait;
        LoadDatabase::MuatAkun(Database::get(), m_tahun->currentText().toInt());
    } catch (const DbError &e) {
        ui::critical(this, QStringLiteral("Load Database gagal:\n%1").arg(e.driverText()), Judul);
        return;
    }
    ui::information(this, QStringLiteral("Process completed"), Judul);
    accept();
}
