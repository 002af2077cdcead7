// How a journal window is put together: its frames, grid and buttons, and the tab order.
#include "journals/ui/JournalWindow.h"

#include "journals/NewEntryLock.h"

#include "journals/LineAmounts.h"
#include "ui/Display.h"
#include "ui/KeyFilters.h"
#include "ui/TextBox.h"
#include "ui/Ui.h"

#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Twips of the original layout to pixels at 96 dpi.
constexpr int px(int twips)
{
    // Integer division truncates, so 9120 twips give 608 px and 1000 give 66 px, not 66.67.
    return twips / 15;
}

// Makes a bold label whose buddy takes focus from the label's mnemonic; the totals label passes
// nullptr and so has no buddy.
QLabel *fieldLabel(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setBuddy(buddy);
    return l;
}

// Every frame gets a bold caption drawn in the palette's highlight colour, and an object name the
// window can be looked up by.
QGroupBox *frame(const char *name, const QString &caption, QWidget *parent)
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setStyleSheet(
        QStringLiteral("QGroupBox { font-weight: bold; } QGroupBox::title { color: palette(highlight); }"));
    return g;
}

} // namespace

// This constructor always loads, because it delegates with load set to true.
JournalWindow::JournalWindow(const JournalKind &kind, QWidget *parent) : JournalWindow(kind, parent, true) {}

// The build steps must run in this order: buildButtons connects m_lihat, m_add and m_del, which
// the earlier steps create, and setTabOrder reads every widget pointer they set.
JournalWindow::JournalWindow(const JournalKind &kind, QWidget *parent, bool load)
    : QDialog(parent), m_kind(kind), m_newEntry(std::make_unique<NewEntryLock>(*kind.tables))
{
    setObjectName(kind.window);
    setWindowTitle(kind.caption);
    auto *layout = new QVBoxLayout(this);
    buildHeader(layout);
    buildLines(layout);
    buildButtons(layout);
    setTabOrder();
    installKeyRules();
    // The starting size comes out as 608 by 473 pixels.
    resize(px(9120), px(7095));
    // A subclass loads once its own store is in place.
    if (!load)
        return;
    // Loading runs only after every widget exists; focus then starts on the list button rather
    // than the number box.
    Form_Load();
    m_lihat->setFocus();
}

JournalWindow::~JournalWindow() = default;

// Each call looks up the shared hand-over by the kind's key, so this window and any other window
// using the same key reach the same object.
modMarvesta::HandOver &JournalWindow::handOver() const
{
    return modMarvesta::state().handOver(m_kind.handOver);
}

// ---- layout ---------------------------------------------------------------

void JournalWindow::buildHeader(QVBoxLayout *layout)
{
    QGroupBox *box = frame("frmKodePerkiraan", m_kind.headerFrame, this);
    auto *g = new QGridLayout(box);

    m_nomor = new QLineEdit(box);
    m_nomor->setObjectName(QStringLiteral("txtNomor"));
    // Typing is capped at MaxNomor characters; the fixed 160 px width is then handed to fitText
    // along with a sample of MaxNomor zeros.
    ui::limitText(m_nomor, MaxNomor);
    m_nomor->setFixedWidth(px(2400));
    ui::fitText(m_nomor, QString(MaxNomor, QLatin1Char('0')));
    m_nomor->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    m_lihat = new QToolButton(box);
    m_lihat->setObjectName(m_kind.listButton);
    m_lihat->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_lihat->setToolTip(m_kind.listToolTip);
    m_lihat->setAccessibleName(m_kind.listToolTip);
    m_lihat->setFocusPolicy(Qt::StrongFocus);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(m_nomor);
    numberRow->addWidget(m_lihat);
    numberRow->addStretch();
    auto *label1 = fieldLabel(QStringLiteral("No. Bukti"), m_nomor);
    label1->setObjectName(QStringLiteral("Label1"));
    g->addWidget(label1, 0, 0);
    g->addLayout(numberRow, 0, 1);

    // The combo box is editable, but NoInsert keeps typed text out of its item list, so the list
    // holds only the items the window puts in.
    const auto dateList = [box](const char *name, int width, const QString &what) {
        auto *c = new QComboBox(box);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setFixedWidth(width);
        c->setAccessibleName(what);
        return c;
    };
    m_tanggal = dateList("txtTanggal", px(900), QStringLiteral("Tanggal jurnal (hari)"));
    m_bulan = dateList("txtBulan", px(1800), QStringLiteral("Tanggal jurnal (bulan)"));
    m_tahun = dateList("txtTahun", px(1100), QStringLiteral("Tanggal jurnal (tahun)"));
    // This lambda captures this because the dash size comes from the kind's separatorPoints.
    const auto separator = [this, box](const char *name) {
        auto *l = new QLabel(QStringLiteral("-"), box);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(m_kind.separatorPoints);
        l->setFont(f);
        return l;
    };
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(m_tanggal);
    dateRow->addWidget(separator("Label10"));
    dateRow->addWidget(m_bulan);
    dateRow->addWidget(separator("Label11"));
    dateRow->addWidget(m_tahun);
    dateRow->addStretch();
    auto *label4 = fieldLabel(QStringLiteral("Tanggal"), m_tanggal);
    label4->setObjectName(QStringLiteral("Label4"));
    g->addWidget(label4, 1, 0);
    g->addLayout(dateRow, 1, 1);

    // The memorial voucher has no counter-party box.
    if (!m_kind.counterPartyBox.isEmpty()) {
        m_counterParty = new QLineEdit(box);
        m_counterParty->setObjectName(m_kind.counterPartyBox);
        ui::limitText(m_counterParty, MaxCounterParty);
        m_counterParty->setMinimumWidth(px(5400));
        auto *label3 = fieldLabel(m_kind.counterPartyLabel, m_counterParty);
        label3->setObjectName(QStringLiteral("Label3"));
        auto *partyRow = new QHBoxLayout;
        partyRow->addWidget(m_counterParty);
        partyRow->addStretch();
        g->addWidget(label3, 2, 0);
        g->addLayout(partyRow, 2, 1);
    }

    m_keterangan = new QPlainTextEdit(box);
    m_keterangan->setObjectName(QStringLiteral("txtKeterangan"));
    // With this set, Tab moves focus on instead of typing a tab into the description.
    m_keterangan->setTabChangesFocus(true);
    m_keterangan->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The box is tall enough for exactly two lines of text plus a 12 px allowance for its frame
    // and margins.
    m_keterangan->setFixedHeight(m_keterangan->fontMetrics().lineSpacing() * 2 + 12);
    // A line dialog's exchange-rate note may go beyond what typing may reach.
    ui::limitText(m_keterangan, [this](const QString &text) {
        return text.contains(QLatin1String(LineAmounts::NoteMarker)) ? MaxKeterangan : m_kind.keteranganTyped;
    });
    auto *label2 = fieldLabel(QStringLiteral("Keterangan"), m_keterangan);
    label2->setObjectName(QStringLiteral("Label2"));
    // The label is pinned to the top because its text box is two lines tall.
    g->addWidget(label2, 3, 0, Qt::AlignTop);
    g->addWidget(m_keterangan, 3, 1);
    // Only the field column stretches, so the labels keep their natural width.
    g->setColumnStretch(1, 1);
    layout->addWidget(box);
}

void JournalWindow::buildLines(QVBoxLayout *layout)
{
    QGroupBox *box = frame("Frame4", QStringLiteral("Detail Transaksi"), this);
    auto *v = new QVBoxLayout(box);

    // Both line buttons are 25 px squares, and their font size comes from the kind.
    const auto lineButton = [this, box](const char *name, const QString &text, const QString &tip) {
        auto *b = new QToolButton(box);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setFocusPolicy(Qt::StrongFocus);
        QFont f(QStringLiteral("Arial Black"));
        f.setBold(true);
        f.setPointSizeF(m_kind.lineButtonPoints);
        b->setFont(f);
        b->setFixedSize(px(375), px(375));
        return b;
    };
    m_add = lineButton("cmdAdd", QStringLiteral("+"), QStringLiteral("Menambahkan Item Transaksi"));
    m_del = lineButton("cmdDel", QStringLiteral("-"), QStringLiteral("Menghapus Item Transaksi"));
    auto *label8 = fieldLabel(m_kind.lineButtonsLabel, m_add);
    label8->setObjectName(QStringLiteral("Label8"));
    auto *top = new QHBoxLayout;
    top->addWidget(label8);
    top->addWidget(m_add);
    top->addWidget(m_del);
    top->addStretch();
    v->addLayout(top);

    // The grid starts with no rows. Cells cannot be edited in place, and a click selects one whole
    // row.
    m_grid = new QTableWidget(0, 4, box);
    m_grid->setObjectName(QStringLiteral("ListTransaksi"));
    m_grid->setAccessibleName(QStringLiteral("Detail transaksi jurnal"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("No. Akun"), QStringLiteral("Nama Akun"), QStringLiteral("Debet"), QStringLiteral("Kredit")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // The row height follows the font, with 6 px added for padding.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // A scroll bar that comes and goes would move the columns away from their totals.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont headerFont = m_grid->horizontalHeader()->font();
    headerFont.setBold(true);
    m_grid->horizontalHeader()->setFont(headerFont);
    // These widths are starting values of 74, 109 and 112 px; the amount columns are widened again
    // below, and column 1 stretches to fill the rest.
    m_grid->setColumnWidth(0, px(1110));
    m_grid->setColumnWidth(2, px(1635));
    m_grid->setColumnWidth(3, px(1680));
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->horizontalHeaderItem(3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(m_grid, 1);

    const auto total = [box](const char *name, int width, const QString &what) {
        auto *l = new QLabel(box);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setFixedWidth(width);
        l->setAccessibleName(what);
        return l;
    };
    m_jumlahDebet = total("lblJumlahDebet", px(1635), QStringLiteral("Jumlah mutasi debet"));
    m_jumlahKredit = total("lblJumlahKredit", px(1680), QStringLiteral("Jumlah mutasi kredit"));
    // Amounts are shown whole: the amount columns and their totals below hold the widest
    // amount, and the name column takes what is left.
    const int amountWidth = std::max({m_grid->columnWidth(3), ui::moneyColumnWidth(m_grid),
                                      ui::moneyLabelWidth(m_jumlahDebet)});
    for (int c : {2, 3})
        m_grid->setColumnWidth(c, amountWidth);
    for (QLabel *l : {m_jumlahDebet, m_jumlahKredit})
        l->setFixedWidth(amountWidth);
    // With this set, text too wide for a cell is cut at the right and shown with an ellipsis.
    m_grid->setTextElideMode(Qt::ElideRight);
    // No buddy is given, since a total has nothing to focus.
    auto *label5 = fieldLabel(QStringLiteral("Jumlah Mutasi"), nullptr);
    label5->setObjectName(QStringLiteral("Label5"));
    label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *bottom = new QHBoxLayout;
    // Zero spacing keeps the two totals next to each other, the same way the two amount columns
    // sit side by side.
    bottom->setSpacing(0);
    bottom->addStretch();
    bottom->addWidget(label5);
    bottom->addSpacing(6);
    bottom->addWidget(m_jumlahDebet);
    bottom->addWidget(m_jumlahKredit);
    // The trailing gap equals the always-on scroll bar plus the grid's two frame edges, so the
    // totals end where columns 2 and 3 end.
    bottom->addSpacing(m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * m_grid->frameWidth());
    v->addLayout(bottom);
    // The field for the amount written in words is made only for kinds that have one; otherwise it
    // stays out of the layout and out of the tab order.
    if (m_kind.hasTerbilang) {
        m_terbilang = new QLineEdit(box);
        m_terbilang->setObjectName(QStringLiteral("txtTerbilang"));
        ui::limitText(m_terbilang, MaxTerbilang);
        auto *label = fieldLabel(QStringLiteral("Terbilang"), m_terbilang);
        label->setObjectName(QStringLiteral("Label6"));
        auto *words = new QHBoxLayout;
        words->addWidget(label);
        words->addWidget(m_terbilang, 1);
        v->addLayout(words);
    }
    // A stretch factor of 1 gives any extra window height to the lines frame, which passes it on
    // to the grid.
    layout->addWidget(box, 1);
}

void JournalWindow::buildButtons(QVBoxLayout *layout)
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("Frame2"));
    bar->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(6, 4, 6, 4);
    // By default a button is 56 by 52 px. Its tooltip is the caption without the mnemonic marker,
    // so "Ha&pus" shows as "Hapus".
    const auto button = [this, bar](const char *name, const QString &caption, QStyle::StandardPixmap icon,
                                    int width = px(840)) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setFixedSize(width, px(780));
        QString tip = caption;
        tip.remove(QLatin1Char('&'));
        b->setToolTip(tip);
        return b;
    };
    if (m_kind.hasPosting) {
        // The posting button is wider, at 66 px, and its tooltip replaces the one made from its
        // caption.
        m_auth = button("cmdAuth", QStringLiteral("&Posting"), QStyle::SP_DialogApplyButton, px(1000));
        m_auth->setToolTip(QStringLiteral("Posting Transaksi"));
        auto *line = new QFrame(bar);
        line->setObjectName(QStringLiteral("Line1"));
        line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        h->addWidget(m_auth);
        h->addWidget(line);
    }
    m_cetak = button("cmdCetak", QStringLiteral("&Cetak"), QStyle::SP_FileDialogDetailedView);
    m_simpan = button("cmdSimpan", QStringLiteral("&Simpan"), QStyle::SP_DialogSaveButton);
    m_tambah = button("cmdTambah", QStringLiteral("&Tambah"), QStyle::SP_FileDialogNewFolder);
    m_edit = button("cmdEdit", QStringLiteral("&Edit"), QStyle::SP_FileDialogInfoView);
    m_hapus = button("cmdHapus", QStringLiteral("Ha&pus"), QStyle::SP_TrashIcon);
    m_batal = button("cmdBatal", QStringLiteral("Ba&tal"), QStyle::SP_DialogCancelButton);
    m_keluar = button("cmdKeluar", QStringLiteral("&Keluar"), QStyle::SP_DialogCloseButton);
    m_help = button("cmdHelp", QStringLiteral("&Help"), QStyle::SP_DialogHelpButton);
    // Buttons are added in this order after the optional posting button and its divider, and the
    // stretch at the end pushes them all to the left.
    for (QToolButton *b : {m_cetak, m_simpan, m_tambah, m_edit, m_hapus, m_batal, m_keluar, m_help})
        h->addWidget(b);
    h->addStretch();
    layout->addWidget(bar);

    connect(m_lihat, &QToolButton::clicked, this, &JournalWindow::cmdLihatJurnal_Click);
    connect(m_add, &QToolButton::clicked, this, &JournalWindow::cmdAdd_Click);
    connect(m_del, &QToolButton::clicked, this, &JournalWindow::cmdDel_Click);
    // This guard relies on m_auth being null whenever the kind has no posting.
    if (m_auth)
        connect(m_auth, &QToolButton::clicked, this, &JournalWindow::cmdAuth_Click);
    connect(m_cetak, &QToolButton::clicked, this, &JournalWindow::cmdCetak_Click);
    connect(m_simpan, &QToolButton::clicked, this, &JournalWindow::cmdSimpan_Click);
    connect(m_tambah, &QToolButton::clicked, this, &JournalWindow::cmdTambah_Click);
    connect(m_edit, &QToolButton::clicked, this, &JournalWindow::cmdEdit_Click);
    connect(m_hapus, &QToolButton::clicked, this, &JournalWindow::cmdHapus_Click);
    connect(m_batal, &QToolButton::clicked, this, &JournalWindow::cmdBatal_Click);
    connect(m_keluar, &QToolButton::clicked, this, &JournalWindow::cmdKeluar_Click);
    // cmdHelp has no action.
}

// The tab order is a single chain in list order. The grid comes last, and the posting button comes
// after Help even though it stands first in the bar.
void JournalWindow::setTabOrder()
{
    QList<QWidget *> order{m_nomor, m_lihat,  m_tanggal, m_bulan,  m_tahun,  m_counterParty, m_keterangan,
                           m_add,   m_del,    m_terbilang, m_cetak, m_simpan, m_tambah, m_edit,   m_hapus,
                           m_batal, m_keluar, m_help,      m_auth,  m_grid};
    // Widgets a kind does not have (counter-party, amount in words, posting) are dropped here so
    // the chain skips them rather than linking through null.
    order.removeAll(nullptr);
    // Each widget is linked to the one before it, so with fewer than two widgets no link is made.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
