/*
 * Shows the program's About dialog, which has four tabs: product info with clickable web and mail
 * links, scrolling credits, read-only hints and the version history. The credits scroll under a
 * poll timer that fires every 4 ms. On each poll, scrollTick draws the credits one pixel higher
 * once more than StepSpacingMs has passed. startScroll measures the text and places it just below
 * the credits box. It runs on the first show, and hideEvent stops the scroll. Tests can swap the
 * clock with setClock and call scrollTick directly.
 */
#include "shell/ui/FrmAbout.h"

#include "ui/EnterKeys.h"
#include "ui/Ui.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The box the credits scroll through; it draws the text where the last step put it.
class CreditsBox : public QWidget
{
public:
    // The fixed 230-pixel height is what boxHeight reports, so the text enters from y = 230 and
    // restarts there.
    explicit CreditsBox(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("picScroll"));
        setAccessibleName(QStringLiteral("Credits"));
        QFont f = font();
        f.setPointSize(8);
        setFont(f);
        setFixedSize(400, 230);
    }
    // Only stores the rectangle and schedules a repaint; the text is drawn in the next paintEvent.
    void draw(const QRect &r)
    {
        m_drawn = r;
        update();
    }
    QRect drawn() const { return m_drawn; }

protected:
    // Before the first step the rectangle is null, so only the dark background is painted.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 64));
        if (m_drawn.isNull())
            return;
        p.setPen(QColor(255, 255, 0));
        // The text wraps to the rectangle's width and starts at its top, which may be above or
        // below the box; anything outside the widget is clipped.
        p.drawText(m_drawn, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, FrmAbout::creditsText());
    }

private:
    QRect m_drawn;
};

namespace {

// A label that opens its address when clicked, underlined like a link.
class LinkLabel : public QLabel
{
public:
    // The open callback receives the label's own text, so one callback can serve several labels
    // with different addresses.
    LinkLabel(const QString &name, const QString &text, const QString &tip, std::function<void(const QString &)> open,
              QWidget *parent)
        : QLabel(text, parent), m_open(std::move(open))
    {
        setObjectName(name);
        setToolTip(tip);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
        setAccessibleName(tip);
    }

protected:
    // Fires only when the left button is released inside the label, so pressing and dragging off
    // it cancels the open.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_open(text());
    }

private:
    std::function<void(const QString &)> m_open;
};

// Plain text for the History tab, set once in the constructor.
const QString kHistory =
    QStringLiteral("Tirasol 2001 Build 1005\n"
                   "Rilis pertama: daftar nomor akun, saldo awal tahunan, jurnal kas, bank, memorial dan "
                   "penyesuaian, posting dan neraca saldo.\n\n"
                   "Tirasol 2002 Build 1520\n"
                   "Voucher kas, bank dan memorial; laporan neraca, aktiva bersih dan perhitungan hasil usaha; "
                   "kelompok akun.\n\n"
                   "Tirasol 2003 Build 2210\n"
                   "Laporan arus kas dan penjelasan pos-pos laporan keuangan; unposting per periode; "
                   "pemeliharaan database.\n\n"
                   "Tirasol 2004 Build 3014\n"
                   "Access Control dan audit trail; tutup periode; konversi saldo awal; kalkulator; "
                   "pemeriksaan nomor akun yang belum terdaftar.");

// Shown word-wrapped in the Warning group on the info page.
const QString kWarning =
    QStringLiteral("Program ini dilindungi oleh undang-undang hak cipta. Memperbanyak atau menyebarkan program "
                   "ini, seluruhnya atau sebagian, tanpa izin tertulis dari Dana Pensiun Bentarsa akan dituntut "
                   "sesuai hukum yang berlaku.");

// The two addresses are shown by the mail labels, and each is passed to their shared mail
// callback.
const QString kContact = QStringLiteral("tirasol@bentarsa.example");
const QString kEmail = QStringLiteral("pembaruan@bentarsa.example");

} // namespace

// Both the web label's text and the address it opens come from here.
QString FrmAbout::webAddress()
{
    return QStringLiteral("https://www.bentarsa.example/tirasol");
}

// The credits box paints this text, and startScroll measures it to find the restart height.
QString FrmAbout::creditsText()
{
    return QStringLiteral("------------------------------\n"
                          "TIRASOL 2004\n"
                          "Sistem Informasi Terpadu\n"
                          "Dana Pensiun Bentarsa\n"
                          "------------------------------\n"
                          "\n"
                          "Perancang Sistem\n"
                          "Tim Pengembang Tirasol\n"
                          "\n"
                          "Pemrograman\n"
                          "Tim Pengembang Tirasol\n"
                          "\n"
                          "Akuntansi Dana Pensiun\n"
                          "Bagian Akuntansi\n"
                          "Bagian Keuangan\n"
                          "\n"
                          "Pengujian\n"
                          "Bagian Akuntansi\n"
                          "Satuan Pengawasan Intern\n"
                          "\n"
                          "Terima kasih kepada\n"
                          "Pengurus dan Dewan Pengawas\n"
                          "seluruh karyawan\n"
                          "Dana Pensiun Bentarsa\n"
                          "\n"
                          "Kantor\n"
                          "Jl. Contoh Raya No. 1\n"
                          "Jakarta 10000\n"
                          "\n"
                          "Tirasol adalah merek\n"
                          "Dana Pensiun Bentarsa.\n"
                          "Merek lain milik\n"
                          "pemiliknya masing-masing.\n"
                          "\n"
                          "www.bentarsa.example\n"
                          "tirasol@bentarsa.example");
}

// The tabs are Info, Credits, Hints and History. The Hints editor is created read-only and left
// empty.
FrmAbout::FrmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Sorvanta Dana Pensiun - Lumenta"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(buildInfoPage(), QStringLiteral("&Tirasol"));

    auto *creditsPage = new QWidget;
    m_credits = new CreditsBox(creditsPage);
    auto *cl = new QVBoxLayout(creditsPage);
    cl->addWidget(m_credits);
    m_tabs->addTab(creditsPage, QStringLiteral("&Credits"));

    auto *hints = new QPlainTextEdit;
    hints->setObjectName(QStringLiteral("txtHints"));
    hints->setAccessibleName(QStringLiteral("Hints"));
    hints->setReadOnly(true);
    auto *hintsPage = new QWidget;
    (new QVBoxLayout(hintsPage))->addWidget(hints);
    m_tabs->addTab(hintsPage, QStringLiteral("&Hints"));

    m_history = new QPlainTextEdit;
    m_history->setObjectName(QStringLiteral("txtHistory"));
    m_history->setAccessibleName(QStringLiteral("History"));
    m_history->setReadOnly(true);
    m_history->setPlainText(kHistory);
    auto *historyPage = new QWidget;
    (new QVBoxLayout(historyPage))->addWidget(m_history);
    m_tabs->addTab(historyPage, QStringLiteral("Hi&story"));

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    // With a fixed size constraint the dialog cannot be resized, and its size follows its
    // contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The default clock counts milliseconds since construction; setClock replaces it for tests.
    m_since.start();
    m_clock = [this] { return m_since.elapsed(); };
    // Polled more often than a step is due, so steps come close to every 16 ms.
    m_poll.setInterval(4);
    // Each timeout calls scrollTick, which returns straight away unless a step is due.
    connect(&m_poll, &QTimer::timeout, this, &FrmAbout::scrollTick);
    ui::installEnterKeys(this, m_ok);
}

// Builds the first tab, with a Software Info group of labels and links above a Warning group.
QWidget *FrmAbout::buildInfoPage()
{
    auto *page = new QWidget;
    auto *info = new QGroupBox(QStringLiteral("&Software Info"), page);
    auto *product = new QLabel(QStringLiteral("Tirasol 2004 Build 3014"), info);
    QFont bold = product->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    product->setFont(bold);
    auto *line = new QLabel(QStringLiteral("Sistem Informasi Terpadu Dana Pensiun Bentarsa "), info);
    auto *visit = new QLabel(QStringLiteral("For product update, visit official web site:"), info);
    auto *web = new LinkLabel(
        QStringLiteral("lblWeb"), webAddress(), QStringLiteral("Official web site address"),
        [](const QString &) { ui::openUrl(QUrl(webAddress())); }, info);
    auto *mailUs = new QLabel(QStringLiteral("or e-mail us to:"), info);
    const QString mailTip = QStringLiteral("E-mail us for product update");
    // A new mail to the address the label shows.
    const auto mail = [](const QString &address) { ui::openUrl(QUrl(QStringLiteral("mailto:") + address)); };
    auto *contact = new LinkLabel(QStringLiteral("lblContact"), kContact, mailTip, mail, info);
    auto *email = new LinkLabel(QStringLiteral("lblEmail"), kEmail, mailTip, mail, info);
    auto *il = new QVBoxLayout(info);
    il->addWidget(product);
    il->addWidget(line);
    il->addSpacing(6);
    il->addWidget(visit);
    il->addWidget(web);
    il->addWidget(mailUs);
    auto *mails = new QHBoxLayout;
    mails->addWidget(contact);
    mails->addSpacing(12);
    mails->addWidget(email);
    mails->addStretch();
    il->addLayout(mails);

    auto *warn = new QGroupBox(QStringLiteral("&Warning"), page);
    auto *warning = new QLabel(kWarning, warn);
    warning->setObjectName(QStringLiteral("lblwarning"));
    warning->setWordWrap(true);
    (new QVBoxLayout(warn))->addWidget(warning);

    auto *pl = new QVBoxLayout(page);
    pl->addWidget(info);
    pl->addWidget(warn);
    pl->addStretch();
    return page;
}

// Serves as the y position from which the text enters and to which it wraps.
int FrmAbout::boxHeight() const
{
    return m_credits->height();
}

// It must run while the credits box has its final font and size, because both the measurement and
// the start position depend on them.
void FrmAbout::startScroll()
{
    m_stopScroll = false;
    // Measured without wrapping: the height at which the text restarts.
    const QFontMetrics fm(m_credits->font());
    m_textHeight = fm.boundingRect(QRect(), 0, creditsText()).height();
    // An empty or unmeasurable text would give a zero-height rectangle and a wrap test that never
    // makes sense, so the scroll is refused instead.
    if (m_textHeight <= 0) {
        m_stopScroll = true;
        ui::warning(this, QStringLiteral("Error scrolling text"), QString());
        // Queued because this runs inside showEvent; the reject happens after the show has
        // finished.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // Example: with a 230-pixel box and text 600 pixels tall, the rectangle starts at top 230,
    // just under the visible area, and as wide as the box.
    m_rect = QRect(0, boxHeight(), m_credits->width(), m_textHeight);
    // With no previous step recorded, the first tick after the start draws at once.
    m_lastStep.reset();
    m_poll.start();
}

// Returns true only when it drew and moved the text, so tests can count the steps.
bool FrmAbout::scrollTick()
{
    if (m_stopScroll)
        return false;
    const qint64 now = m_clock();
    // Example: if the last step was at 100 ms, a tick at 115 ms is skipped and one at 116 ms
    // steps, since the gap must exceed 15.
    if (m_lastStep && now - *m_lastStep <= StepSpacingMs)
        return false;
    m_credits->draw(m_rect);
    // One pixel per step, so at roughly 16 ms per step the text moves about 60 pixels a second.
    m_rect.translate(0, -1);
    // Example: with text 600 pixels tall the rectangle wraps when its top reaches -601, which is
    // once its bottom has passed above the box top. It then starts again from y = 230.
    if (m_rect.top() < -m_textHeight)
        m_rect.moveTop(boxHeight());
    // The step time is recorded after the draw, and the next step is spaced from it.
    m_lastStep = m_clock();
    return true;
}

// The scroll is started only on the first show, after the base class has handled the event.
void FrmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_started) {
        m_started = true;
        startScroll();
    }
}

// Sets the stop flag as well as stopping the timer, so a tick called directly, as in tests, also
// does nothing after the hide.
void FrmAbout::hideEvent(QHideEvent *event)
{
    m_stopScroll = true;
    m_poll.stop();
    QDialog::hideEvent(event);
}
