#include "accounts/ui/TutupPeriode.h"

#include "accounts/TutupPeriode.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "shell/SystemSettings.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Judul = QStringLiteral("Tutup Periode");
}

FrmTutupPeriode::FrmTutupPeriode(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTutupPeriode"));
    setWindowTitle(Judul);

    auto *frame = new QGroupBox(QStringLiteral("Periode Aktif"), this);
    m_tahun = new QLabel(QStringLiteral("Tahun"), frame);
    m_tahun->setObjectName(QStringLiteral("lblTahun"));
    QFont big = m_tahun->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    m_tahun->setFont(big);
    m_tahun->setAlignment(Qt::AlignCenter);
    auto *fl = new QVBoxLayout(frame);
    fl->addWidget(m_tahun);

    auto *text =
        new QLabel(QStringLiteral("Tools ini akan menghasilkan saldo akhir pada periode yang aktif sekarang"), this);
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

    // The set-up window keeps the period within one year: its end year is the active year.
    m_tahun->setText(SystemSettings::tahunAkhir());

    connect(m_proses, &QPushButton::clicked, this, &FrmTutupPeriode::cmdProses_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::installEnterKeys(this);
}

void FrmTutupPeriode::cmdProses_Click()
{
    const QString tahun = m_tahun->text().trimmed();
    // Without a closable active year nothing would be closed: say so rather than report success.
    if (tahun.isEmpty()) {
        ui::critical(this, QStringLiteral("Periode aktif belum ditentukan pada Setup Sistem"), Judul);
        return;
    }
    if (!TutupPeriode::bisaDitutup(tahun.toInt())) {
        ui::critical(this, QStringLiteral("Periode %1 tidak dapat ditutup").arg(tahun), Judul);
        return;
    }
    try {
        const ui::WaitCursor wait;
        TutupPeriode::TutupTahun(Database::get(), tahun.toInt());
    } catch (const DbError &e) {
        ui::critical(this, QStringLiteral("Tutup Periode gagal:\n%1").arg(e.driverText()), Judul);
        return;
    }
    ui::information(this, QStringLiteral("Process completed"), Judul);
    accept();
}
