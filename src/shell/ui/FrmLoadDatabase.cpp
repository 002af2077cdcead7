/*
 * Shows the Load Database tool dialog: a year picker, an explanatory note and Proses/Cancel
 * buttons. Proses checks that a year was chosen and then runs LoadDatabase::MuatAkun for that year
 * through ui::runTool, which also reports completion.
 */
#include "shell/ui/FrmLoadDatabase.h"

#include "db/Database.h"
#include "shell/LoadDatabase.h"
#include "shell/ui/MarvestaUi.h"
#include "ui/EnterKeys.h"
#include "ui/ToolWindow.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace {
// Used both as the window title and as the title runTool shows for the process.
const QString Judul = QStringLiteral("Load Database");
}

FrmLoadDatabase::FrmLoadDatabase(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLoadDatabase"));
    setWindowTitle(Judul);

    // The year frame creates the combo box and hands it back through m_tahun, which
    // cmdProses_Click reads.
    auto *frame = modMarvesta::yearFrame(this, QStringLiteral("Pilih Tahun"), &m_tahun);
    const ui::ToolButtons buttons = ui::toolButtons(this);
    m_proses = buttons.proses;
    m_cancel = buttons.cancel;
    ui::layOutTool(this, frame,
                   QStringLiteral("Tools ini akan menset nomor akun sesuai dengan tahun yang diinginkan "
                                  "apabila pada periode setiap tahun kode akunnya berbeda"),
                   buttons.row);
    setMinimumWidth(420);

    connect(m_proses, &QPushButton::clicked, this, &FrmLoadDatabase::cmdProses_Click);
    ui::installEnterKeys(this);
}

void FrmLoadDatabase::cmdProses_Click()
{
    // Without a year nothing would be loaded: say so rather than report success.
    if (modMarvesta::CekKosong(m_tahun->currentText(), QStringLiteral("Tahun tidak boleh kosong"), this)) {
        m_tahun->setFocus();
        return;
    }
    // QString::toInt returns 0 for text that is not a number.
    const int tahun = m_tahun->currentText().toInt();
    // The year is captured by value, so the job does not read the combo box again while it runs.
    ui::runTool(
        this, Judul, [tahun] { LoadDatabase::MuatAkun(Database::get(), tahun); }, QStringLiteral("Process completed"));
}
