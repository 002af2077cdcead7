/*
 * A dialog that asks for a year and runs the one-column opening-balance conversion for it. The
 * year box comes from modMarvesta::yearFrame, and Proses hands the conversion to ui::runTool with
 * the shared database and the success message.
 */
#include "accounts/ui/KonversiSaldoAwal.h"

#include "accounts/KonversiSaldoAwal.h"
#include "db/Database.h"
#include "shell/ui/MarvestaUi.h"
#include "ui/EnterKeys.h"
#include "ui/ToolWindow.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace {
const QString Judul = QStringLiteral("Konversi Saldo Awal");
}

KonversiSaldoAwal::KonversiSaldoAwal(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KonversiSaldoAwal"));
    setWindowTitle(Judul);

    auto *frame = modMarvesta::yearFrame(this, QStringLiteral("Tahun"), &m_tahun);
    const ui::ToolButtons buttons = ui::toolButtons(this);
    m_proses = buttons.proses;
    m_cancel = buttons.cancel;
    ui::layOutTool(this, frame, QStringLiteral("Tools ini akan melakukan konversi saldo awal ke bentuk satu kolom"),
                   buttons.row);
    setMinimumWidth(400);

    connect(m_proses, &QPushButton::clicked, this, &KonversiSaldoAwal::cmdProses_Click);
    ui::installEnterKeys(this);
}

void KonversiSaldoAwal::cmdProses_Click()
{
    // When CekKosong reports the year empty, nothing runs and focus goes back to the year box.
    if (modMarvesta::CekKosong(m_tahun->currentText(), QStringLiteral("Tahun tidak boleh kosong"), this)) {
        m_tahun->setFocus();
        return;
    }
    // The year is taken by value into the lambda, so the work that runTool runs never reads the
    // combo box. toInt gives 0 for text that is not a number.
    const int tahun = m_tahun->currentText().toInt();
    ui::runTool(
        this, Judul, [tahun] { modSaldoAwal::KonversiSaldoAwal(Database::get(), tahun); },
        QStringLiteral("Proses konversi berhasil"));
}
