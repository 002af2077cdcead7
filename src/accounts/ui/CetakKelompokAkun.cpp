/*
 * Print dialog for account groups. The constructor builds three things: the choice between all
 * groups and a range, two lists filled with the stored group codes, and the OK/Cancel/Help row. OK
 * opens one of two reports, and only the range report is given the two chosen codes. Choosing the
 * range option resets both lists. Escape is swallowed, so it never closes the dialog.
 */
#include "accounts/ui/CetakKelompokAkun.h"

#include "accounts/AccountGroups.h"
#include "db/Database.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/Reports.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CetakKelompokAkun::CetakKelompokAkun(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CetakKelompokAkun"));
    setWindowTitle(QStringLiteral("Mencetak Kelompok Nomor Akun"));

    auto *pilihan = new QGroupBox(QStringLiteral("Pilihan"), this);
    m_semua = new QRadioButton(QStringLiteral("&Semua"), pilihan);
    m_semua->setObjectName(QStringLiteral("optSemua"));
    m_kelompok = new QRadioButton(QStringLiteral("&Per Kelompok Akun"), pilihan);
    m_kelompok->setObjectName(QStringLiteral("optKelompok"));
    m_semua->setChecked(true);
    m_dari = new QComboBox(pilihan);
    m_dari->setObjectName(QStringLiteral("cbDari"));
    m_sampai = new QComboBox(pilihan);
    m_sampai->setObjectName(QStringLiteral("cbSampai"));
    auto *g = new QGridLayout(pilihan);
    g->addWidget(m_semua, 0, 0, 1, 4);
    g->addWidget(m_kelompok, 1, 0, 1, 4);
    const auto add = [g, pilihan](int column, const QString &caption, QComboBox *list) {
        auto *label = new QLabel(caption, pilihan);
        label->setBuddy(list);
        g->addWidget(label, 2, column);
        g->addWidget(list, 2, column + 1);
    };
    add(0, QStringLiteral("Dari"), m_dari);
    add(2, QStringLiteral("Sampai"), m_sampai);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    const ui::DialogButtons buttons = ui::okCancelHelp(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pilihan);
    layout->addLayout(buttons.row);

    ui::onChosen(m_kelompok, this, [this] { optKelompok_Click(); });
    connect(m_ok, &QPushButton::clicked, this, &CetakKelompokAkun::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // No default button: Enter moves on to the next control.
    ui::installEnterKeys(this);

    // The codes are read only after every control exists. A DbError here leaves the constructor,
    // so the dialog is never shown.
    const QStringList codes = AccountGroups::codes(Database::get());
    m_dari->addItems(codes);
    m_sampai->addItems(codes);
}

void CetakKelompokAkun::optKelompok_Click()
{
    // With no stored codes, index -1 leaves the list blank instead of pointing at a missing item.
    // Otherwise the range starts at the first listed code for both ends.
    m_dari->setCurrentIndex(m_dari->count() > 0 ? 0 : -1);
    m_sampai->setCurrentIndex(m_sampai->count() > 0 ? 0 : -1);
}

void CetakKelompokAkun::cmdOK_Click()
{
    // The range report gets the two lists' texts in from/to order. With no stored codes both are
    // empty strings.
    if (m_semua->isChecked())
        ui::showReport(this, QStringLiteral("KelompokAkun"));
    else
        ui::showReport(this, QStringLiteral("rptRangeKelompokAkun"), {m_dari->currentText(), m_sampai->currentText()});
}

// Escape is accepted without calling QDialog, whose handler would reject the dialog.
void CetakKelompokAkun::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
