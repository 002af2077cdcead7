/*
 * Print-choice dialog for the account list. Two radio options, all or per number, turn the two
 * range lists off or on, and choosing per number also moves the focus to the start list. The lists
 * start disabled because "all" is checked in the constructor. Escape is swallowed, and Enter
 * handling is installed with OK passed in.
 */
#include "accounts/ui/FrmCetakNomor.h"

#include "ui/Buttons.h"
#include "ui/EnterKeys.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FrmCetakNomor::FrmCetakNomor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCetakNomor"));
    setWindowTitle(QStringLiteral("Nomor Perkiraan"));

    auto *pilihan = new QGroupBox(QStringLiteral("&Pilihan"), this);
    m_semua = new QRadioButton(QStringLiteral("&Semua"), pilihan);
    m_semua->setObjectName(QStringLiteral("OptSemua"));
    m_perNomor = new QRadioButton(QStringLiteral("Per &Nomor"), pilihan);
    m_perNomor->setObjectName(QStringLiteral("OptPerNomor"));
    auto *pl = new QVBoxLayout(pilihan);
    pl->addWidget(m_semua);
    pl->addWidget(m_perNomor);

    auto *kode = new QGroupBox(QStringLiteral("&Kode Perkiraan"), this);
    m_mulai = new QComboBox(kode);
    m_mulai->setObjectName(QStringLiteral("CbMulai"));
    m_akhir = new QComboBox(kode);
    m_akhir->setObjectName(QStringLiteral("cbAkhir"));
    auto *kl = new QGridLayout(kode);
    const auto row = [kl](int r, const QString &caption, QComboBox *list) {
        auto *label = new QLabel(caption);
        label->setBuddy(list);
        kl->addWidget(label, r, 0);
        kl->addWidget(list, r, 1);
    };
    row(0, QStringLiteral("Mulai"), m_mulai);
    row(1, QStringLiteral("Sampai"), m_akhir);
    kl->setColumnStretch(1, 1);

    const ui::DialogButtons buttons = ui::okCancelHelp(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;

    auto *top = new QHBoxLayout;
    top->addWidget(pilihan);
    top->addWidget(kode, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons.row);

    // Choosing "all" disables both range lists.
    ui::onChosen(m_semua, this, [this] { AturPilihan(false); });
    // Per number enables the lists and moves the focus to the start list, so the range can be
    // typed at once.
    ui::onChosen(m_perNomor, this, [this] {
        AturPilihan(true);
        m_mulai->setFocus();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // OK is passed to the Enter handling, unlike the group print dialog, which passes no button.
    ui::installEnterKeys(this, m_ok);

    // The handlers are already connected, but the explicit call sets the disabled state whether or
    // not a programmatic check triggers them.
    m_semua->setChecked(true);
    AturPilihan(false);
}

void FrmCetakNomor::AturPilihan(bool perNomor)
{
    m_mulai->setEnabled(perNomor);
    m_akhir->setEnabled(perNomor);
}

// Escape is accepted here instead of reaching QDialog, which would reject the dialog.
void FrmCetakNomor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
