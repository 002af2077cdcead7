/*
 * The print chooser of one voucher kind. OK either shows the kind's blank form report or creates
 * the kind's voucher window by name through the window registry and runs it modally. The chooser
 * closes only after the path it took has finished.
 */
#include "vouchers/ui/VoucherChooser.h"

#include "db/DbError.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/Reports.h"
#include "ui/Ui.h"
#include "ui/WindowRegistry.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// m_kind is a reference, so the kind passed in must outlive the dialog; the entries of
// VoucherKind::all() do.
VoucherChooser::VoucherChooser(const VoucherKind &kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    setObjectName(kind.chooser);
    setWindowTitle(kind.chooserCaption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *frame = new QGroupBox(QStringLiteral("Pilihan Voucher"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_kosong = new QRadioButton(QStringLiteral("Blanko Voucher"), frame);
    m_kosong->setObjectName(QStringLiteral("optKosong"));
    m_kosong->setChecked(true);
    m_isi = new QRadioButton(QStringLiteral("Pengisian Voucher"), frame);
    m_isi->setObjectName(QStringLiteral("optIsi"));
    auto *options = new QVBoxLayout(frame);
    options->addWidget(m_kosong);
    options->addWidget(m_isi);

    const ui::DialogButtons buttons = ui::okCancelHelp(this);
    m_ok = buttons.ok;
    m_ok->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons.row);
    setMinimumWidth(320);

    connect(m_ok, &QPushButton::clicked, this, &VoucherChooser::cmdOK_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    // cmdHelp has no action.
    ui::installEnterKeys(this, m_ok);
    m_kosong->setFocus();
}

void VoucherChooser::cmdOK_Click()
{
    if (m_isi->isChecked()) {
        QWidget *w = nullptr;
        try {
            // A name with nothing registered gives nullptr; the cast and the delete then do
            // nothing, and the chooser still accepts.
            w = ui::createWindow(m_kind.window, this);
        } catch (const DbError &e) {
            ui::databaseFailure(this, QStringLiteral("%1 gagal dibuka").arg(m_kind.caption), e, m_kind.caption);
            return;
        }
        // Only a QDialog is run; whatever was made is deleted right after, once any modal run has
        // returned.
        if (auto *dialog = qobject_cast<QDialog *>(w))
            ui::execModal(dialog);
        delete w;
    } else {
        ui::showReport(this, m_kind.blankForm);
    }
    // Reached on both options; only a DbError while creating the window keeps the chooser open.
    accept();
}
