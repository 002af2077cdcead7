/*
 * A modal dialog that adds one line to its parent journal window. The account number comes only
 * from the picker window, the side from a Debet/Kredit list, and the rupiah amount is either typed
 * or derived from USD times rate while Foreign Currency is checked. OK checks its fields in a
 * fixed order, stopping at the first failure. It then hands the line to the parent JournalWindow's
 * storeLine. After a store it adds the rate note to the parent's description once, and sets the
 * kind's linesChanged flag in the shared state, which Cancel sets false. An event filter keeps the
 * amount boxes to digits and Backspace, and turns any typing on the account box into opening the
 * picker.
 */
#include "journals/ui/JournalLineDialog.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "journals/JournalLines.h"
#include "journals/LineAmounts.h"
#include "journals/ui/JournalWindow.h"
#include "shell/ui/MarvestaUi.h"
#include "ui/Buttons.h"
#include "ui/Display.h"
#include "ui/EnterKeys.h"
#include "ui/KeyFilters.h"
#include "ui/TextBox.h"
#include "ui/Ui.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace {

// Twips to pixels at 15 twips a pixel, so px(1800) is 120 and px(450) is 30; integer division
// drops the rest.
constexpr int px(int twips)
{
    return twips / 15;
}

const QString Sorvanta = QStringLiteral("Sorvanta");

QFont boldFont(const QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    return f;
}

// A bold 18-point comma set between a whole box and its cents box, aligned to the bottom so it
// reads as the decimal mark.
QLabel *separator(const char *name, QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral(","), parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(18);
    l->setFont(f);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    return l;
}

// True only for a key text of exactly one ASCII digit; empty or multi-character text is refused.
bool isDigit(const QString &text)
{
    return text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
}

} // namespace

// Copies from the kind the six values the dialog uses: object name, caption, tables, picker
// caller, and the hand-over slot and flag written on OK or Cancel.
LineDialogSpec LineDialogSpec::of(const JournalKind &kind)
{
    return {kind.lineDialog, kind.lineDialogCaption, kind.tables, kind.pickerCaller, kind.handOver, kind.linesChanged};
}

JournalLineDialog::JournalLineDialog(const JournalKind &kind, QWidget *parent)
    : JournalLineDialog(LineDialogSpec::of(kind), parent)
{
}

JournalLineDialog::JournalLineDialog(const LineDialogSpec &spec, QWidget *parent) : QDialog(parent), m_spec(spec)
{
    setObjectName(spec.name);
    setWindowTitle(spec.caption);
    build();
    // Form_Load: the side list and the rupiah-only state.
    m_jenisMutasi->addItems({QStringLiteral("Debet"), QStringLiteral("Kredit")});
    // With no side chosen the list shows blank, so OK's empty-side check refuses until Debet or
    // Kredit is picked.
    m_jenisMutasi->setCurrentIndex(-1);
    // The check box starts unchecked, so this disables the four foreign boxes and sets their cents
    // to 00.
    AturMataUangAsing();
    m_nomorAkun->setFocus();
}

// ---- layout ---------------------------------------------------------------

QLineEdit *JournalLineDialog::amountBox(const char *name, int maxLength, const QString &what)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    box->setAlignment(Qt::AlignRight);
    box->setFont(boldFont(box));
    box->setAccessibleName(what);
    // Typing is filtered key by key; the validator keeps pasted text to digits as well.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    // A cents box is 30 pixels wide, a whole box 120.
    box->setFixedWidth(maxLength == 2 ? px(450) : px(1800));
    // The largest amount the box takes is shown whole.
    ui::fitText(box, QString(maxLength, QLatin1Char('9')));
    return box;
}

void JournalLineDialog::build()
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *g = new QGridLayout(frame);

    const auto caption = [frame](const char *name, const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, frame);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(buddy);
        return l;
    };
    // The label goes in column 0 and the fields side by side in column 1; the trailing stretch
    // packs them left, and without it the name box can widen.
    const auto row = [g](int r, QLabel *label, std::initializer_list<QWidget *> fields, bool stretch = true) {
        g->addWidget(label, r, 0);
        auto *h = new QHBoxLayout;
        h->setSpacing(4);
        for (QWidget *w : fields)
            h->addWidget(w);
        if (stretch)
            h->addStretch();
        g->addLayout(h, r, 1);
    };

    m_nomorAkun = new QLineEdit(frame);
    m_nomorAkun->setObjectName(QStringLiteral("txtNomorAkun"));
    m_nomorAkun->setFont(boldFont(m_nomorAkun));
    m_nomorAkun->setFixedWidth(px(1800));
    AccountNumberBox::limit(m_nomorAkun);
    // The number comes from the picker only; read-only also keeps Delete and paste out.
    m_nomorAkun->setReadOnly(true);
    m_akun = new QToolButton(frame);
    m_akun->setObjectName(QStringLiteral("cmdAkun"));
    m_akun->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_akun->setToolTip(QStringLiteral("Melihat Daftar Nomor Akun"));
    m_akun->setAccessibleName(m_akun->toolTip());
    m_akun->setFocusPolicy(Qt::StrongFocus);
    row(0, caption("Label1", QStringLiteral("No. Akun"), m_nomorAkun), {m_nomorAkun, m_akun});

    m_namaAkun = new QLineEdit(frame);
    m_namaAkun->setObjectName(QStringLiteral("txtNamaAkun"));
    ui::limitText(m_namaAkun, MaxNamaAkun);
    m_namaAkun->setFont(boldFont(m_namaAkun));
    // Disabled, so the account name cannot be typed here.
    m_namaAkun->setEnabled(false);
    m_namaAkun->setMinimumWidth(px(4800));
    row(1, caption("Label3", QStringLiteral("Nama Akun"), m_namaAkun), {m_namaAkun}, false);

    m_jenisMutasi = new QComboBox(frame);
    m_jenisMutasi->setObjectName(QStringLiteral("cbJenisMutasi"));
    m_jenisMutasi->setFont(boldFont(m_jenisMutasi));
    m_jenisMutasi->setFixedWidth(px(1500));
    m_foreign = new QCheckBox(QStringLiteral("&Foreign Currency"), frame);
    m_foreign->setObjectName(QStringLiteral("ckForeign"));
    row(2, caption("Label5", QStringLiteral("Jenis Mutasi"), m_jenisMutasi), {m_jenisMutasi, m_foreign});

    m_usd = amountBox("txtUSD", MaxWhole, QStringLiteral("Jumlah USD"));
    m_senUsd = amountBox("senUSD", 2, QStringLiteral("Sen USD"));
    row(3, caption("lblUSD", QStringLiteral("Jumlah USD"), m_usd), {m_usd, separator("lblIDR", frame), m_senUsd});

    m_kurs = amountBox("txtKurs", MaxWhole, QStringLiteral("Kurs USD"));
    m_senKurs = amountBox("senKurs", 2, QStringLiteral("Sen kurs USD"));
    row(4, caption("lblKurs", QStringLiteral("Kurs  USD"), m_kurs), {m_kurs, separator("Label2", frame), m_senKurs});

    m_jumlah = amountBox("txtJumlah", MaxWhole, QStringLiteral("Jumlah IDR"));
    m_senIdr = amountBox("senIDR", 2, QStringLiteral("Sen IDR"));
    m_senIdr->setText(QStringLiteral("00"));
    row(5, caption("Label4", QStringLiteral("Jumlah IDR"), m_jumlah), {m_jumlah, separator("Label6", frame), m_senIdr});
    g->setColumnStretch(1, 1);

    const ui::DialogButtons buttons = ui::okCancelHelp(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;
    // Each tool tip repeats its button's text without the mnemonic ampersand.
    for (QPushButton *b : {m_ok, m_cancel, m_help}) {
        b->setToolTip(b->text().remove(QLatin1Char('&')));
        b->setFixedWidth(px(1100));
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons.row);
    // The dialog keeps its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QList<QWidget *> order{m_nomorAkun, m_akun,    m_namaAkun, m_jenisMutasi, m_foreign, m_usd,    m_senUsd,
                                 m_kurs,      m_senKurs, m_jumlah,   m_senIdr,      m_ok,      m_cancel, m_help};
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(m_akun, &QToolButton::clicked, this, &JournalLineDialog::cmdAkun_Click);
    connect(m_ok, &QPushButton::clicked, this, &JournalLineDialog::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &JournalLineDialog::cmdCancel_Click);
    // cmdHelp has no action.
    connect(m_foreign, &QCheckBox::toggled, this, &JournalLineDialog::AturMataUangAsing);
    // Only the USD and rate boxes trigger a recomputation; typing in the rupiah boxes computes
    // nothing.
    for (QLineEdit *box : {m_usd, m_senUsd, m_kurs, m_senKurs})
        connect(box, &QLineEdit::textChanged, this, &JournalLineDialog::HitungJumlahRupiah);

    ui::listOnly(m_jenisMutasi);
    // Enter presses OK from every field; the filters below come later and so see keys first.
    ui::installEnterKeys(this, m_ok);
    for (QLineEdit *box : {m_nomorAkun, m_usd, m_senUsd, m_kurs, m_senKurs, m_jumlah, m_senIdr})
        box->installEventFilter(this);
}

// ---- keys and focus ---------------------------------------------------------

bool JournalLineDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A key press is swallowed when keyPressed returns true; focus events are only observed and
    // still passed on.
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPressed(box, static_cast<QKeyEvent *>(event));
        case QEvent::FocusIn:
            focusIn(box);
            break;
        case QEvent::FocusOut:
            focusOut(box);
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true to drop the key. Navigation, Enter, Escape and Delete always pass, so Enter still
// reaches OK.
bool JournalLineDialog::keyPressed(QLineEdit *box, QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    // Shortcuts such as Ctrl+V pass; the validator then keeps pasted text to digits.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const bool backspace = key->key() == Qt::Key_Backspace;
    const QString text = key->text();
    if (text.isEmpty() && !backspace)
        return false; // arrows and other keys that type nothing
    // Any typing key on the read-only account box opens the picker instead, and the key itself is
    // dropped.
    if (box == m_nomorAkun) {
        cmdAkun_Click();
        return true;
    }
    // A full cents box starts over with the next key.
    if ((box == m_senIdr || box == m_senKurs) && box->text().size() == 2)
        box->clear();
    // Only digits and Backspace reach an amount box; '-' or '.' is dropped.
    return !(backspace || isDigit(text));
}

void JournalLineDialog::focusIn(QLineEdit *box)
{
    // Selecting the cents text on entry lets the next digit replace it.
    if (box == m_senUsd || box == m_senKurs) {
        box->selectAll();
        // A mouse click would clear the selection right after the focus arrives.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (box == m_jumlah) {
        // Entering the rupiah box recomputes it first, so a value typed there earlier is replaced
        // whenever USD and rate are both filled.
        HitungJumlahRupiah();
    }
}

void JournalLineDialog::focusOut(QLineEdit *box)
{
    // Typed cents of the rate stay: only an empty box becomes whole.
    if ((box == m_senUsd || box == m_senKurs) && box->text().isEmpty())
        box->setText(QStringLiteral("00"));
}

// ---- foreign currency -------------------------------------------------------

void JournalLineDialog::AturMataUangAsing()
{
    const bool on = m_foreign->isChecked();
    for (QLineEdit *box : {m_usd, m_kurs, m_senUsd, m_senKurs})
        box->setEnabled(on);
    // Checking the box only enables the fields; the rupiah amount is recomputed once both whole
    // boxes hold digits.
    if (on)
        return;
    // Whole boxes first, so the resets compute nothing and the rupiah amount stays.
    m_usd->clear();
    m_kurs->clear();
    m_senUsd->setText(QStringLiteral("00"));
    m_senKurs->setText(QStringLiteral("00"));
}

// USD 10,50 at a rate of 15000,00 gives 157500,00; cents are cut, so 0,33 at 1,50 gives 0,49
// rather than 0,50.
void JournalLineDialog::HitungJumlahRupiah()
{
    // Until both whole boxes hold digits nothing is computed and the rupiah boxes keep what they
    // show; the flag is reset so a later overflow warns again.
    if (m_usd->text().isEmpty() || m_kurs->text().isEmpty()) {
        m_overflowShown = false;
        return;
    }
    const auto usd = LineAmounts::value(m_usd->text(), m_senUsd->text());
    const auto kurs = LineAmounts::value(m_kurs->text(), m_senKurs->text());
    const auto idr = usd && kurs ? LineAmounts::rupiah(*usd, *kurs) : std::nullopt;
    if (!idr) {
        // No amount rather than a stale one; OK then refuses the empty box.
        m_jumlah->clear();
        m_senIdr->setText(QStringLiteral("00"));
        // Warns once per run of failing recomputations, so each further digit typed into an
        // overflowing box adds no message.
        if (!m_overflowShown) {
            m_overflowShown = true;
            ui::critical(this,
                         QStringLiteral("Jumlah USD dikali Kurs USD melebihi batas nilai uang yang dapat disimpan"),
                         Sorvanta);
        }
        return;
    }
    m_overflowShown = false;
    const LineAmounts::Split s = LineAmounts::split(*idr);
    m_jumlah->setText(s.whole);
    m_senIdr->setText(s.cents);
}

// ---- account, OK and Cancel -----------------------------------------------------

void JournalLineDialog::cmdAkun_Click()
{
    // Set before the picker window is created, so the shared state names this dialog's caller
    // while the picker runs.
    modMarvesta::state().gAsalCariAkun = m_spec.pickerCaller;
    const QString caption = QStringLiteral("Daftar Nomor Akun");
    QWidget *picker = nullptr;
    try {
        picker = ui::createWindow(QStringLiteral("NomorAkun"), this);
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("%1 gagal dibuka").arg(caption), e, caption);
        return;
    }
    // createWindow answers null for a window that cannot be made; the user is told and nothing
    // opens.
    if (!picker) {
        ui::information(this, QStringLiteral("\"%1\" belum tersedia pada versi ini.").arg(caption), caption);
        return;
    }
    // Only a QDialog picker is run; one of another type is deleted without being shown.
    if (auto *dialog = qobject_cast<QDialog *>(picker))
        ui::execModal(dialog);
    delete picker;
}

// Found by object name in the parent; null without a parent or such a box, and then OK stores the
// line under an empty number.
QLineEdit *JournalLineDialog::journalNumber() const
{
    return parentWidget() ? parentWidget()->findChild<QLineEdit *>(QStringLiteral("txtNomor")) : nullptr;
}

QPlainTextEdit *JournalLineDialog::journalDescription() const
{
    return parentWidget() ? parentWidget()->findChild<QPlainTextEdit *>(QStringLiteral("txtKeterangan")) : nullptr;
}

// True, after an error message, when the journal number already has a line for this account; the
// lookup may throw DbError, which OK reports.
bool JournalLineDialog::CekNomorAkunDobel(const QString &nomor)
{
    if (!JournalLines::hasAccount(Database::get(), *m_spec.tables, nomor, AccountNumberBox::number(m_nomorAkun)))
        return false;
    ui::critical(this, QStringLiteral("Nomor akun '%1' sudah Anda entry").arg(m_nomorAkun->text()),
                 QStringLiteral("Nomor Akun"));
    return true;
}

// On failure out stays unchanged and focus goes to the whole box; the validator keeps both boxes
// to digits, so a refusal here is an amount beyond the money range.
bool JournalLineDialog::amountOf(QLineEdit *whole, QLineEdit *cents, const QString &what, Money &out)
{
    const auto v = LineAmounts::value(whole->text(), cents->text());
    if (v) {
        out = *v;
        return true;
    }
    ui::critical(this, QStringLiteral("%1 melebihi batas nilai uang yang dapat disimpan").arg(what), Sorvanta);
    whole->setFocus();
    return false;
}

// The lookup answers nothing while both totals stay in range; otherwise it says whether the debit
// side would overflow, and the message names that side and the largest storable amount.
bool JournalLineDialog::totalBeyondRange(const NewJournalLine &line)
{
    // A total beyond the range could be neither shown nor saved, and would stop every later line.
    const auto debet = JournalLines::totalBeyondRange(Database::get(), *m_spec.tables, line);
    if (!debet)
        return false;
    ui::critical(this,
                 QStringLiteral("Jumlah mutasi %1 akan melebihi batas nilai uang yang dapat disimpan (%2)")
                     .arg(*debet ? QStringLiteral("debet") : QStringLiteral("kredit"),
                          ui::money(Money::fromRaw(std::numeric_limits<qint64>::max()))),
                 Sorvanta);
    m_jumlah->setFocus();
    return true;
}

void JournalLineDialog::cmdOK_Click()
{
    QLineEdit *nomorBox = journalNumber();
    // From the first OK on, the lines' number cannot change under them.
    if (nomorBox)
        nomorBox->setEnabled(false);
    const QString nomor = nomorBox ? ui::textToSave(nomorBox) : QString();

    // Each check stops at its first failure with focus on the field at fault: account, side,
    // duplicate account, then amount.
    if (modMarvesta::CekKosong(m_nomorAkun->text(), QStringLiteral("Nomor akun transaksi tidak boleh kosong"), this)) {
        m_nomorAkun->setFocus();
        return;
    }
    if (modMarvesta::CekKosong(m_jenisMutasi->currentText(),
                               QStringLiteral("Jenis mutasi transaksi tidak boleh kosong"), this)) {
        m_jenisMutasi->setFocus();
        return;
    }
    try {
        if (CekNomorAkunDobel(nomor))
            return;
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Memeriksa nomor akun gagal"), e, m_spec.caption);
        return;
    }
    // The rupiah box is also empty after a failed USD times rate computation.
    if (modMarvesta::CekKosong(m_jumlah->text(), QStringLiteral("Jumlah Mutasi tidak boleh kosong"), this)) {
        m_jumlah->setFocus();
        return;
    }

    NewJournalLine line;
    line.nomor = nomor;
    line.akun = AccountNumberBox::number(m_nomorAkun);
    // Any side text other than "Debet" counts as a credit.
    line.debet = m_jenisMutasi->currentText() == QLatin1String("Debet");
    if (!amountOf(m_jumlah, m_senIdr, QStringLiteral("Jumlah IDR"), line.jumlah))
        return;
    const bool foreign = m_foreign->isChecked();
    // USD and rate are parsed again from the boxes rather than taken from the computation, and go
    // with the line only while the check box is on.
    if (foreign) {
        Money usd, kurs;
        if (!amountOf(m_usd, m_senUsd, QStringLiteral("Jumlah USD"), usd) ||
            !amountOf(m_kurs, m_senKurs, QStringLiteral("Kurs USD"), kurs))
            return;
        line.dolar = usd;
        line.kurs = kurs;
    }
    auto *window = qobject_cast<JournalWindow *>(parentWidget());
    bool stored = false;
    try {
        if (totalBeyondRange(line))
            return;
        // A parent that is not a JournalWindow, or none, counts as not stored, and the dialog is
        // rejected below.
        stored = window && window->storeLine(line);
    } catch (const DbError &e) {
        // Nothing stored: the dialog keeps what was typed.
        ui::databaseFailure(this, QStringLiteral("Menyimpan transaksi gagal"), e, m_spec.caption);
        return;
    }
    if (!stored) {
        // The entry takes no more lines; the window has said why.
        reject();
        return;
    }
    QPlainTextEdit *keterangan = journalDescription();
    // The note is added only when the description holds no rate marker yet, so a second foreign
    // line keeps the first line's note.
    if (foreign && keterangan &&
        !keterangan->toPlainText().contains(QLatin1String(LineAmounts::NoteMarker), Qt::CaseSensitive))
        keterangan->setPlainText(keterangan->toPlainText() + LineAmounts::note(*line.kurs, *line.dolar));
    accept();
    // Set after accept() returns, telling this kind's hand-over slot that its lines changed.
    modMarvesta::state().handOver(m_spec.handOver).*m_spec.linesChanged = true;
}

void JournalLineDialog::cmdCancel_Click()
{
    reject();
    // Cancel leaves the lines as they were, so the flag is set false.
    modMarvesta::state().handOver(m_spec.handOver).*m_spec.linesChanged = false;
}
