/*
 * A dialog that prints either the trial balance or the worksheet as of a chosen date, for all
 * accounts or for a range typed or picked by account number. The static descriptor chosen by the
 * registry supplies the window's name and caption, the two picker caller codes and the report
 * kind. The constructor wires the radio buttons to enable or disable the range widgets. OK builds
 * a TrialBalance request from the date and the optional range, then hands the run to
 * LedgerDialog::runReport, which steps the shared progress bar through stepper().
 */
#include "ledger/ui/LedgerBalanceWindow.h"

#include "accounts/AccountPicker.h"
#include "accounts/ui/AccountNumberBox.h"
#include "accounts/ui/NomorAkun.h"
#include "db/Database.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"

#include <QDateEdit>
#include <QProgressBar>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds a range's picker button with the standard list icon and an accessible name. StrongFocus
// lets it take focus by both Tab and click.
QToolButton *pickerButton(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setToolTip(QStringLiteral("Melihat Daftar Nomor Akun"));
    b->setAccessibleName(QStringLiteral("Melihat Daftar Nomor Akun"));
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// Builds the bold label that shows the name of the picked account. The minimum width of 200 keeps
// room for a name next to the number box.
QLabel *boldLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setMinimumWidth(200);
    return l;
}

} // namespace

// A function-local static built once on first call and kept for the program. The m_d reference
// held by every window points at it.
const LedgerBalanceWindow::Descriptor &LedgerBalanceWindow::neracaSaldo()
{
    static const Descriptor d{QStringLiteral("CetakNeracaSaldo"), QStringLiteral("Mencetak Neraca Saldo"),
                              AccountPicker::NeracaSaldoDari, AccountPicker::NeracaSaldoSampai, &TrialBalance::neracaSaldo};
    return d;
}

const LedgerBalanceWindow::Descriptor &LedgerBalanceWindow::neracaLajur()
{
    static const Descriptor d{QStringLiteral("CetakNeracaLajur"), QStringLiteral("Mencetak Neraca Lajur"),
                              AccountPicker::NeracaLajurDari, AccountPicker::NeracaLajurSampai, &TrialBalance::neracaLajur};
    return d;
}

LedgerBalanceWindow::LedgerBalanceWindow(const Descriptor &d, QWidget *parent)
    : LedgerDialog(parent, d.name, d.caption), m_d(d)
{
    auto *frame1 = new QGroupBox(QStringLiteral("Pilihan"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    m_semua = new QRadioButton(QStringLiteral("&Semua"), frame1);
    m_semua->setObjectName(QStringLiteral("optSemua"));
    m_kelompok = new QRadioButton(QStringLiteral("&Per Nomor Akun"), frame1);
    m_kelompok->setObjectName(QStringLiteral("optKelompok"));
    m_dari = new QLineEdit(frame1);
    m_dari->setObjectName(QStringLiteral("txtAkunDari"));
    m_sampai = new QLineEdit(frame1);
    m_sampai->setObjectName(QStringLiteral("txtAkunSampai"));
    // The range's ends are places in the account order, not necessarily accounts: no look-up.
    for (QLineEdit *box : {m_dari, m_sampai})
        AccountNumberBox::limit(box);
    m_cmdDari = pickerButton(frame1, "cmdAkunDari");
    m_cmdSampai = pickerButton(frame1, "cmdAkunSampai");
    m_namaDari = boldLabel(frame1, "lblAkunDari");
    m_namaSampai = boldLabel(frame1, "lblAKunSampai");
    // Each number box is tied to the label that shows the name of the account chosen for it.
    AccountNumberBox::showsPickedName(m_dari, m_namaDari);
    AccountNumberBox::showsPickedName(m_sampai, m_namaSampai);
    auto *label1 = new QLabel(QStringLiteral("Dari"), frame1);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setBuddy(m_dari);
    auto *label2 = new QLabel(QStringLiteral("Sampai"), frame1);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setBuddy(m_sampai);
    auto *grid = new QGridLayout(frame1);
    grid->addWidget(m_semua, 0, 0, 1, 2);
    grid->addWidget(m_kelompok, 1, 0, 1, 2);
    grid->addWidget(label1, 2, 0);
    grid->addWidget(m_cmdDari, 2, 1);
    grid->addWidget(m_dari, 2, 2);
    grid->addWidget(m_namaDari, 2, 3);
    grid->addWidget(label2, 3, 0);
    grid->addWidget(m_cmdSampai, 3, 1);
    grid->addWidget(m_sampai, 3, 2);
    grid->addWidget(m_namaSampai, 3, 3);
    grid->setColumnStretch(3, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    // dateFrame stores the new picker in m_tanggal through its out-parameter, so m_tanggal is set
    // only from here on.
    layout->addWidget(dateFrame("Frame2", QStringLiteral("Per Tanggal"), "DTTanggal", &m_tanggal));
    // m_progress already exists here, because the LedgerDialog base constructor runs first.
    layout->addWidget(m_progress);
    m_ok = ui::pushButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    m_cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    m_ok->setToolTip(QStringLiteral("OK"));
    m_cancel->setToolTip(QStringLiteral("Cancel"));
    // Only OK is default, so Enter does not trigger Cancel when Cancel holds the focus.
    m_cancel->setAutoDefault(false);
    m_ok->setDefault(true);
    layout->addLayout(ui::buttonRow({m_ok, m_cancel}));

    // The starting state is set directly: Semua is checked and the range is disabled. The choice
    // handlers are connected only below, so setChecked cannot reach them.
    m_semua->setChecked(true);
    rangeEnabled(false);
    setSteps(TrialBalance::Steps);
    ui::onChosen(m_semua, this, [this] { optSemua_Click(); });
    ui::onChosen(m_kelompok, this, [this] { optKelompok_Click(); });
    // Each picker opens the account search with the caller code that the descriptor gives for its
    // end of the range.
    connect(m_cmdDari, &QToolButton::clicked, this, [this] { NomorAkun::cariAkun(this, m_d.pickerFrom); });
    connect(m_cmdSampai, &QToolButton::clicked, this, [this] { NomorAkun::cariAkun(this, m_d.pickerTo); });
    connect(m_ok, &QPushButton::clicked, this, &LedgerBalanceWindow::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::installEnterKeys(this, m_ok);
}

void LedgerBalanceWindow::rangeEnabled(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(m_dari), static_cast<QWidget *>(m_cmdDari),
                       static_cast<QWidget *>(m_sampai), static_cast<QWidget *>(m_cmdSampai)})
        w->setEnabled(on);
}

void LedgerBalanceWindow::optSemua_Click()
{
    rangeEnabled(false);
}

void LedgerBalanceWindow::optKelompok_Click()
{
    rangeEnabled(true);
}

void LedgerBalanceWindow::cmdOK_Click()
{
    // The bar's range is reset on every run, because the previous run left its value where it
    // stopped.
    setSteps(TrialBalance::Steps);
    // A range of nullopt means every account; only the Per Nomor Akun choice fills it.
    TrialBalance::Request r{m_tanggal->date(), std::nullopt};
    if (m_kelompok->isChecked())
        r.range = TrialBalance::Range{AccountNumberBox::number(m_dari), AccountNumberBox::number(m_sampai)};
    const TrialBalance::Kind &kind = m_d.kind();
    // The lambda captures r and kind by reference. This holds only because runReport calls the
    // fill before it returns.
    runReport(
        kind.name, m_tanggal,
        [&](const Ledger::ReadFn &read) { TrialBalance::run(Database::get(), kind, r, stepper(), read); }, kind.layout,
        {}, Ledger::perDate(r.date));
}
