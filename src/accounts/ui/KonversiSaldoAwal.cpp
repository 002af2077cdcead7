#include "accounts/ui/KonversiSaldoAwal.h"

#include "accounts/KonversiSaldoAwal.h"
#include "db/Database.h"
#include "db/DbError.h"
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
const QString Judul = QStringLiteral("Konversi Saldo Awal");
}

KonversiSaldoAwal::KonversiSaldoAwal(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KonversiSaldoAwal"));
    setWindowTitle(Judul);

    auto *frame = new QGroupBox(QStringLiteral("Tahun"), this);
    m_tahun = new QComboBox(frame);
    m_tahun->setObjectName(QStringLiteral("cbTahun"));
    m_tahun->setAccessibleName(QStringLiteral("Tahun"));
    modMarvesta::IsiTahun(m_tahun);
    m_tahun->setCurrentIndex(-1);
    auto *fl = new QVBoxLayout(frame);
    fl->addWidget(m_tahun);

    auto *text = new QLabel(QStringLiteral("Tools ini akan melakukan konversi saldo awal ke bentuk satu kolom"), this);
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
    setMinimumWidth(400);

    connect(m_proses, &QPushButton::clicked, this, &KonversiSaldoAwal::cmdProses_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::installEnterKeys(this);
}

void KonversiSaldoAwal::cmdProses_Click()
{
    if (modMarvesta::CekKosong(m_tahun->currentText(), QStringLiteral("Tahun tidak boleh kosong"), this)) {
        m_tahun->setFocus();
        return;
    }
    try {
        const ui::WaitCursor wait;
        modSaldoAwal::KonversiSaldoAwal(Database::get(), m_tahun->currentText().toInt());
    } catch (const DbError &e) {
        ui::critical(this, QStringLiteral("Konversi Saldo Awal gagal:\n%1").arg(e.driverText()), Judul);
        return;
    }
    ui::information(this, QStringLiteral("Proses konversi berhasil"), Judul);
    accept();
}
