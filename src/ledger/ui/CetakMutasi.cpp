/*
 * Dialog for printing general-ledger movements between two dates, in two forms chosen by
 * perAccount. The per-account form has an account frame with a number box, a picker button and a
 * name label, plus a Help button and a status label. OK checks the account in that form, builds a
 * LedgerMovements::Request and hands the run to runReport. It passes the layout, values and title
 * LedgerMovements derives from the request. Progress comes from the base dialog's bar, reset to
 * LedgerMovements::Steps on construction and again at every OK.
 */
#include "ledger/ui/CetakMutasi.h"

#include "accounts/AccountPicker.h"
#include "accounts/ui/AccountNumberBox.h"
#include "accounts/ui/NomorAkun.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "ledger/LedgerMovements.h"
#include "shell/ui/MarvestaUi.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"

#include <QDateEdit>
#include <QProgressBar>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// The object name and the window title both follow perAccount, so the two forms are told apart by
// name.
CetakMutasi::CetakMutasi(bool perAccount, QWidget *parent)
    : LedgerDialog(parent, perAccount ? QStringLiteral("CetakMutasiPerAkun") : QStringLiteral("CetakMutasi"),
                   perAccount ? QStringLiteral("Mutasi Buku Besar Per Nomor Akun")
                              : QStringLiteral("Mencetak Mutasi Buku Besar")),
      m_perAccount(perAccount)
{
    auto *layout = new QVBoxLayout(this);
    // Stays null in the all-accounts form; only the per-account branch creates and connects it.
    QToolButton *cmdAkun = nullptr;
    if (perAccount) {
        auto *frame3 = new QGroupBox(QStringLiteral("Nomor dan Nama Akun"), this);
        frame3->setObjectName(QStringLiteral("Frame3"));
        cmdAkun = new QToolButton(frame3);
        cmdAkun->setObjectName(QStringLiteral("cmdAkun"));
        cmdAkun->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        cmdAkun->setToolTip(QStringLiteral("Melihat Daftar Nomor Akun"));
        cmdAkun->setAccessibleName(QStringLiteral("Melihat Daftar Nomor Akun"));
        cmdAkun->setFocusPolicy(Qt::StrongFocus);
        m_nomorAkun = new QLineEdit(frame3);
        m_nomorAkun->setObjectName(QStringLiteral("txtNomorAkun"));
        m_nomorAkun->setAccessibleName(QStringLiteral("Nomor Akun"));
        AccountNumberBox::limit(m_nomorAkun);
        m_namaAkun = new QLabel(QStringLiteral("Pilih nomor akun yang akan ditampilkan"), frame3);
        m_namaAkun->setObjectName(QStringLiteral("lblNamaAkun"));
        auto *row = new QHBoxLayout(frame3);
        row->addWidget(cmdAkun);
        row->addWidget(m_nomorAkun);
        row->addWidget(m_namaAkun, 1);
        layout->addWidget(frame3);
        connect(cmdAkun, &QToolButton::clicked, this, &CetakMutasi::cmdAkun_Click);
        // Ties the name label to the number box, so the label follows the number typed or picked.
        AccountNumberBox::showsPickedName(m_nomorAkun, m_namaAkun);
    }
    auto *dates = new QHBoxLayout;
    dates->addWidget(dateFrame("Frame1", QStringLiteral("Dari Tanggal"), "DTDari", &m_dari));
    dates->addWidget(dateFrame("Frame2", QStringLiteral("Sampai Tanggal"), "DTSampai", &m_sampai));
    layout->addLayout(dates);
    // m_progress belongs to LedgerDialog; it sits under the date frames.
    layout->addWidget(m_progress);

    QList<QWidget *> buttons;
    m_ok = ui::pushButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    m_cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    buttons << m_ok << m_cancel;
    if (perAccount) {
        auto *help = ui::pushButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
        // The Help button gets a tooltip but no connection.
        help->setToolTip(QStringLiteral("Help")); // no action
        buttons << help;
    }
    m_ok->setToolTip(QStringLiteral("OK"));
    m_cancel->setToolTip(QStringLiteral("Cancel"));
    // No button becomes the default just by taking focus.
    for (QWidget *b : buttons)
        static_cast<QPushButton *>(b)->setAutoDefault(false);
    QHBoxLayout *row = ui::buttonRow(buttons);
    if (perAccount) {
        auto *status = new QLabel(QStringLiteral("Ready"), this);
        status->setObjectName(QStringLiteral("lblStatus"));
        // Index 0 puts the status label at the left end of the button row.
        row->insertWidget(0, status);
    }
    layout->addLayout(row);
    setSteps(LedgerMovements::Steps);
    connect(m_ok, &QPushButton::clicked, this, &CetakMutasi::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::installEnterKeys(this);
    (perAccount ? static_cast<QWidget *>(m_nomorAkun) : m_dari)->setFocus();
}

void CetakMutasi::cmdAkun_Click()
{
    // Opens the account list in its MutasiPerAkun mode.
    NomorAkun::cariAkun(this, AccountPicker::MutasiPerAkun);
}

void CetakMutasi::cmdOK_Click()
{
    // Resets the bar so a second run starts again from zero.
    setSteps(LedgerMovements::Steps);
    if (m_perAccount) {
        // A true result from CekKosong means the box is empty and stops the run.
        if (modMarvesta::CekKosong(m_nomorAkun->text(), QStringLiteral("Nomor akun tidak boleh kosong"), this)) {
            m_nomorAkun->setFocus();
            return;
        }
        try {
            // An account outside the chart stops quietly; a database error reading the chart shows
            // its own failure message instead.
            if (!AccountNumberBox::inChart(this, m_nomorAkun))
                return;
        } catch (const DbError &e) {
            ui::databaseFailure(this, QStringLiteral("Daftar nomor akun tidak dapat dibaca"), e, windowTitle());
            return;
        }
    }
    // The all-accounts form sends an empty account number.
    const LedgerMovements::Request r{m_dari->date(), m_sampai->date(),
                                     m_perAccount ? AccountNumberBox::number(m_nomorAkun) : QString()};
    // The lambda captures r by reference and runs LedgerMovements::run with stepper(), which moves
    // the base dialog's bar.
    runReport(
        QStringLiteral("Laporan Mutasi Buku Besar"), m_dari,
        [&](const Ledger::ReadFn &read) { LedgerMovements::run(Database::get(), r, stepper(), read); },
        LedgerMovements::layout(r), LedgerMovements::values(r), LedgerMovements::title(r));
}
