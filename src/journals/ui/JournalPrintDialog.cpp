/*
 * Lets the user print one kind's journals, pending or posted, for a date range or for a month and
 * year, through the kind's report. The constructor builds the widgets and applies the kind's
 * design: which option starts checked, whether OK is the default, and the tab order. Form_Load
 * then fills the lists and sets the starting values. The two options each enable their own inputs
 * and disable the other's. cmdOK_Click turns the chosen inputs into a period, checks it, prepares
 * the foreign currency data and then shows the report; a refusal or a database failure stops
 * before the report.
 */
#include "journals/ui/JournalPrintDialog.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "db/Years.h"
#include "journals/JournalPrint.h"
#include "shell/SystemSettings.h"
#include "shell/modMarvesta.h"
#include "shell/ui/MarvestaUi.h"
#include "ui/Buttons.h"
#include "ui/Display.h"
#include "ui/EnterKeys.h"
#include "ui/Reports.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLabel *rightLabel(const QString &text, const char *name, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The buddy ties the label to the input it describes.
    l->setBuddy(buddy);
    return l;
}

QDateEdit *datePicker(const char *name, QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setLocale(ui::displayLocale());
    // The format shows the day, the abbreviated month name in the display locale and a two-digit
    // year.
    d->setDisplayFormat(QStringLiteral("dd-MMM-yy"));
    d->setCalendarPopup(true);
    d->setMinimumWidth(110);
    return d;
}

} // namespace

JournalPrintDialog::JournalPrintDialog(const JournalKind &kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    const JournalPrint::Design &look = JournalPrint::design(kind);
    setObjectName(kind.printWindow);
    setWindowTitle(look.caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *frame1 = new QGroupBox(QStringLiteral("Pilihan Jurnal"), this);
    frame1->setObjectName("Frame1");
    m_status = new QComboBox(frame1);
    m_status->setObjectName("cbStatus");
    auto *statusRow = new QHBoxLayout(frame1);
    statusRow->addWidget(rightLabel(QStringLiteral("Status Transaksi"), "Label1", m_status, frame1), 1);
    statusRow->addWidget(m_status, 2);

    auto *frame2 = new QGroupBox(QStringLiteral("Kategori"), this);
    frame2->setObjectName("Frame2");
    m_optTanggal = new QRadioButton(QStringLiteral("&Tanggal"), frame2);
    m_optTanggal->setObjectName("optTanggal");
    m_optBulan = new QRadioButton(QStringLiteral("&Bulan"), frame2);
    m_optBulan->setObjectName("optBulan");
    m_dari = datePicker("DTDari", frame2);
    m_sampai = datePicker("DTSampai", frame2);
    m_bulan = new QComboBox(frame2);
    m_bulan->setObjectName("cbBulan");
    m_bulan->setAccessibleName(QStringLiteral("Bulan"));
    m_tahun = new QComboBox(frame2);
    m_tahun->setObjectName("cbTahun");
    m_tahun->setAccessibleName(QStringLiteral("Tahun"));
    auto *grid = new QGridLayout(frame2);
    grid->addWidget(m_optTanggal, 0, 0);
    grid->addWidget(rightLabel(QStringLiteral("Dari"), "Label8", m_dari, frame2), 0, 1);
    grid->addWidget(m_dari, 0, 2);
    grid->addWidget(rightLabel(QStringLiteral("Sampai"), "Label9", m_sampai, frame2), 1, 1);
    grid->addWidget(m_sampai, 1, 2);
    grid->addWidget(m_optBulan, 2, 0);
    auto *monthRow = new QHBoxLayout;
    monthRow->addWidget(m_bulan, 2);
    monthRow->addWidget(m_tahun, 1);
    grid->addLayout(monthRow, 2, 2, 1, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowMinimumHeight(2, 32);

    const ui::DialogButtons buttons = ui::okCancelHelp(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;
    for (QPushButton *b : {m_ok, m_cancel, m_help}) {
        // The tooltip is the button text without its mnemonic marker: "&Help" becomes "Help".
        b->setToolTip(b->text().remove(QLatin1Char('&')));
        // Auto-default is off, so only the design's okIsDefault can make OK the default button.
        b->setAutoDefault(false);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(frame2);
    layout->addLayout(buttons.row);
    setMinimumWidth(420);

    (look.monthPreset ? m_optBulan : m_optTanggal)->setChecked(true);
    m_ok->setDefault(look.okIsDefault);
    buildTabOrder(look.listsLast);

    ui::onChosen(m_optTanggal, this, [this] { optTanggal_Click(); });
    ui::onChosen(m_optBulan, this, [this] { optBulan_Click(); });
    connect(m_ok, &QPushButton::clicked, this, &JournalPrintDialog::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter is bound to OK only when OK is the default; otherwise no button is passed.
    ui::installEnterKeys(this, look.okIsDefault ? m_ok : nullptr);

    Form_Load();
    // Focus is set after Form_Load, so the dialog opens on the status list with its first entry
    // selected.
    m_status->setFocus();
}

void JournalPrintDialog::Form_Load()
{
    // Index 0 is pending and index 1 is posted; cmdOK_Click reads index 1 as posted.
    m_status->addItems({QStringLiteral("Pending"), QStringLiteral("Posting")});
    modMarvesta::IsiBulan(m_bulan);
    modMarvesta::IsiTahun(m_tahun);
    const QDate today = Dates::today();
    m_dari->setDate(today);
    m_sampai->setDate(today);
    // Month m selects item m - 1, so March selects index 2.
    m_bulan->setCurrentIndex(today.month() - 1);
    // Outside the system's years the list starts on the active year, or the nearest year it holds.
    int year = today.year();
    if (!Years::isSystemYear(year))
        year = modMarvesta::tanggalAwalan(SystemSettings::tahunAwal()).year();
    // The year is clamped to the range Years::First through Years::Last. If its text is still not
    // in the list, findText gives -1 and no year is selected.
    year = qBound(Years::First, year, Years::Last);
    m_tahun->setCurrentIndex(m_tahun->findText(QString::number(year)));
    m_status->setCurrentIndex(0);
}

void JournalPrintDialog::buildTabOrder(bool listsLast)
{
    QList<QWidget *> order{m_status, m_optTanggal, m_dari, m_sampai, m_optBulan};
    const QList<QWidget *> lists{m_bulan, m_tahun};
    const QList<QWidget *> buttons{m_ok, m_cancel, m_help};
    // When listsLast is true, the order runs status, Tanggal, Dari, Sampai, Bulan, then OK, Cancel
    // and Help, then the month and year lists. When it is false, the two lists come before the
    // buttons.
    order << (listsLast ? buttons : lists) << (listsLast ? lists : buttons);
    // Each widget is chained to the one before it.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void JournalPrintDialog::optTanggal_Click()
{
    m_dari->setEnabled(true);
    m_sampai->setEnabled(true);
    m_bulan->setEnabled(false);
    m_tahun->setEnabled(false);
}

void JournalPrintDialog::optBulan_Click()
{
    m_bulan->setEnabled(true);
    m_tahun->setEnabled(true);
    m_dari->setEnabled(false);
    m_sampai->setEnabled(false);
}

void JournalPrintDialog::cmdOK_Click()
{
    const QString title = QStringLiteral("Mencetak Jurnal");
    JournalPrint::Period period;
    if (m_optTanggal->isChecked()) {
        // range gives no value for a pair of dates it refuses, and the message states that they
        // must fall in the same year.
        const auto range = JournalPrint::range(m_dari->date(), m_sampai->date());
        if (!range) {
            ui::critical(this, QStringLiteral("Jurnal yang dicetak harus pada tahun yang sama"), title);
            m_dari->setFocus();
            return;
        }
        period = *range;
    } else {
        // The month is the zero-based index plus 1. The year is the combo text converted to a
        // number, and text that is not a number gives 0.
        period = JournalPrint::month(m_bulan->currentIndex() + 1, m_tahun->currentText().toInt());
    }
    const bool posted = m_status->currentIndex() == 1;
    try {
        // A refusal message is shown and no report opens.
        if (const auto refused = JournalPrint::printRefusal(Database::get(), *m_kind.tables, period, posted)) {
            ui::critical(this, *refused, title);
            return;
        }
        // This runs only once printing has been allowed, and before the report is shown.
        JournalPrint::fillForeignCurrency(Database::get(), *m_kind.tables, period, posted);
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Mencetak jurnal gagal"), e, title);
        return;
    }
    // The report receives the start date, the end date, the posted flag, and the period's title
    // under the key "title".
    ui::showReport(this, m_kind.report,
                   {period.from, period.to, posted, QVariantMap{{QStringLiteral("title"), period.title}}});
}
