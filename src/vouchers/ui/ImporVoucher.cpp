/*
 * A dialog that makes vouchers from journals. It shows one check box for each
 * VoucherImport::kinds() entry, and Finish passes their states in that same order to
 * VoucherImport::run(), with a callback that repaints the progress bar and status line. After a
 * success the summary is shown and the dialog is accepted. A refusal or database error is reported
 * and leaves the dialog open with the boxes unchanged.
 */
#include "vouchers/ui/ImporVoucher.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"
#include "vouchers/VoucherImport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// The title of the message boxes, which is shorter than the window title.
const QString Title = QStringLiteral("Impor Voucher");

// A label that acts as a link: a click or its access key runs the action.
QLabel *linkLabel(QWidget *parent, const QString &name, const QString &caption, const std::function<void()> &action)
{
    // For example, "Select &All" gives key 7 and shown "Select All"; the html then becomes "Select
    // <u>A</u>ll", because "</u>" goes in at 7 + 4, right after "<u>A".
    const int key = int(caption.indexOf(QLatin1Char('&')));
    QString shown = caption;
    shown.remove(key, 1);
    const QString html =
        shown.toHtmlEscaped().insert(key, QStringLiteral("<u>")).insert(key + 4, QStringLiteral("</u>"));
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(html), parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::RichText);
    l->setCursor(Qt::PointingHandCursor);
    l->setAccessibleName(shown);
    // The parent is the connection's context object, so the connection ends when the dialog is
    // destroyed.
    QObject::connect(l, &QLabel::linkActivated, parent, [action] { action(); });
    // The shortcut belongs to the dialog, so the access key (for example Alt+A) works wherever the
    // focus is.
    new QShortcut(QKeySequence::mnemonic(caption), parent, [action] { action(); });
    return l;
}
} // namespace

ImporVoucher::ImporVoucher(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImporVoucher"));
    setWindowTitle(QStringLiteral("Impor Voucher dari Jurnal"));

    auto *explain = new QLabel(QStringLiteral("Impor voucher dari jurnal akan menghasilkan semua voucher sesuai dengan "
                                              "jurnal transaksi yang dibuat, pilih jurnal yang akan diimpor ke voucher "
                                              "atau klik Select All untuk semua jurnal"),
                               this);
    explain->setWordWrap(true);

    auto *frame = new QGroupBox(QStringLiteral("Jenis Jurnal"), this);
    auto *grid = new QGridLayout(frame);
    const auto &kinds = VoucherImport::kinds();
    for (int i = 0; i < kinds.size(); ++i) {
        auto *box = new QCheckBox(kinds[i].caption, frame);
        box->setObjectName(kinds[i].checkBox);
        // Two columns: the five kinds fill rows 0 to 2, and the last box sits alone at row 2,
        // column 0.
        grid->addWidget(box, i / 2, i % 2);
        // The order of m_boxes is the order of run()'s flags, so a box's position decides which
        // kind it chooses.
        m_boxes << box;
    }

    auto *selectAll = linkLabel(this, QStringLiteral("lblSelectAll"), QStringLiteral("Select &All"),
                                [this] { lblSelectAll_Click(); });
    auto *clearAll =
        linkLabel(this, QStringLiteral("lblClearAll"), QStringLiteral("&Clear All"), [this] { lblClearAll_Click(); });
    auto *links = new QHBoxLayout;
    links->addWidget(selectAll);
    links->addWidget(clearAll);
    links->addStretch();

    // The frame is built with 11, the same top value that cmdFinish_Click sets and reaches on
    // success.
    const ui::ProgressFrame pf = ui::progressFrame(this, 11);
    QGroupBox *progress = pf.frame;
    m_progress = pf.bar;
    m_status = pf.status;

    m_finish = ui::pushButton(this, QStringLiteral("cmdFinish"), QStringLiteral("&Finish"));
    m_cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    m_help = ui::pushButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explain);
    layout->addWidget(frame);
    layout->addLayout(links);
    layout->addWidget(progress);
    layout->addLayout(ui::buttonRow({m_finish, m_cancel, m_help}));
    setMinimumWidth(420);

    connect(m_finish, &QPushButton::clicked, this, &ImporVoucher::cmdFinish_Click);
    connect(m_cancel, &QPushButton::clicked, this, &ImporVoucher::cmdCancel_Click);
    ui::installEnterKeys(this);
    ui::setCancelButton(this, m_cancel);
}

void ImporVoucher::lblSelectAll_Click()
{
    for (QCheckBox *b : m_boxes)
        b->setChecked(true);
}

void ImporVoucher::lblClearAll_Click()
{
    for (QCheckBox *b : m_boxes)
        b->setChecked(false);
}

void ImporVoucher::showProgress(int value, const QString &status)
{
    m_progress->setValue(value);
    // run() executes on this thread without returning to the event loop, so each change is painted
    // at once rather than after the run ends.
    m_progress->repaint();
    m_status->setText(status);
    m_status->repaint();
}

void ImporVoucher::cmdFinish_Click()
{
    // The range 0 to 11 holds the start value 1, each kind's progress value from kinds() and the
    // final 11.
    m_progress->setRange(0, 11);
    QList<bool> chosen;
    for (QCheckBox *b : m_boxes)
        chosen << b->isChecked();
    VoucherImport::Outcome outcome;
    try {
        // The wait cursor lasts only for the try block, so it is gone before any message box
        // appears.
        const ui::WaitCursor wait;
        showProgress(1, QStringLiteral("Checking transactions..."));
        outcome = VoucherImport::run(Database::get(), chosen,
                                     [this](int value, const QString &status) { showProgress(value, status); });
    } catch (const VoucherImport::Refused &e) {
        // The bar stays where the run stopped and the status is cleared; nothing was written.
        showProgress(m_progress->value(), QString());
        ui::critical(this, e.text(), Title);
        return;
    } catch (const DbError &e) {
        showProgress(m_progress->value(), QString());
        ui::databaseFailure(this, QStringLiteral("%1 gagal; tidak ada voucher yang dibuat").arg(Title), e, Title);
        return;
    }
    showProgress(11, QStringLiteral("Process completed succesfully"));
    ui::information(this, VoucherImport::summary(outcome), Title);
    // The dialog is accepted only on success; both error paths return before this line.
    accept();
}

void ImporVoucher::cmdCancel_Click()
{
    reject();
}
