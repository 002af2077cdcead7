/*
 * Builds the period-closing dialog: a framed label shows the active year read from the system
 * settings, and the Proses button closes that year. On a click the label's text is checked first
 * for being empty, then TutupPeriode::bisaDitutup is asked whether the year may be closed. Only
 * after both checks pass does ui::runTool run TutupTahun on Database::get() for that year and
 * report completion.
 */
#include "accounts/ui/TutupPeriode.h"

#include "accounts/TutupPeriode.h"
#include "db/Database.h"
#include "shell/SystemSettings.h"
#include "ui/EnterKeys.h"
#include "ui/ToolWindow.h"
#include "ui/Ui.h"

#include <QGroupBox>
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
    // The year label takes its inherited font, bold and four points larger, so the year stands out
    // in the frame.
    QFont big = m_tahun->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    m_tahun->setFont(big);
    m_tahun->setAlignment(Qt::AlignCenter);
    auto *fl = new QVBoxLayout(frame);
    fl->addWidget(m_tahun);

    const ui::ToolButtons buttons = ui::toolButtons(this);
    m_proses = buttons.proses;
    m_cancel = buttons.cancel;
    ui::layOutTool(this, frame,
                   QStringLiteral("Tools ini akan menghasilkan saldo akhir pada periode yang aktif sekarang"),
                   buttons.row);
    setMinimumWidth(400);

    // The set-up window keeps the period within one year: its end year is the active year.
    m_tahun->setText(SystemSettings::tahunAkhir());

    connect(m_proses, &QPushButton::clicked, this, &FrmTutupPeriode::cmdProses_Click);
    ui::installEnterKeys(this);
}

void FrmTutupPeriode::cmdProses_Click()
{
    // The label is the only source of the year that gets closed, so surrounding spaces are trimmed
    // before any check.
    const QString tahun = m_tahun->text().trimmed();
    // Without a closable active year nothing would be closed: say so rather than report success.
    if (tahun.isEmpty()) {
        ui::critical(this, QStringLiteral("Periode aktif belum ditentukan pada Setup Sistem"), Judul);
        return;
    }
    // QString::toInt gives 0 for text that is not a number, so such a text reaches bisaDitutup as
    // year 0.
    if (!TutupPeriode::bisaDitutup(tahun.toInt())) {
        ui::critical(this, QStringLiteral("Periode %1 tidak dapat ditutup").arg(tahun), Judul);
        return;
    }
    // The year is captured as an int, so the job uses the checked value and does not read the
    // label again.
    ui::runTool(
        this, Judul, [year = tahun.toInt()] { TutupPeriode::TutupTahun(Database::get(), year); },
        QStringLiteral("Process completed"));
}
