#include "journals/ui/JournalWindow.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "journals/JournalChecks.h"
#include "journals/JournalLines.h"
#include "journals/JournalPosting.h"
#include "journals/LineAmounts.h"
#include "shell/ui/MarvestaUi.h"
#include "shell/ui/UnpostingTransaksi.h"
#include "ui/Display.h"
#include "ui/KeyFilters.h"
#include "ui/Reports.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"
#include "ui/WindowRegistry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Twips of the original layout to pixels at 96 dpi.
constexpr int px(int twips)
{
    return twips / 15;
}

QLabel *fieldLabel(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setBuddy(buddy);
    return l;
}

QGroupBox *frame(const char *name, const QString &caption, QWidget *parent)
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setStyleSheet(
        QStringLiteral("QGroupBox { font-weight: bold; } QGroupBox::title { color: palette(highlight); }"));
    return g;
}

} // namespace

JournalWindow::JournalWindow(const JournalKind &kind, QWidget *parent) : JournalWindow(kind, parent, true) {}

JournalWindow::JournalWindow(const JournalKind &kind, QWidget *parent, bool load) : QDialog(parent), m_kind(kind)
{
    setObjectName(kind.window);
    setWindowTitle(kind.caption);
    auto *layout = new QVBoxLayout(this);
    buildHeader(layout);
    buildLines(layout);
    buildButtons(layout);
    setTabOrder();
    installKeyRules();
    resize(px(9120), px(7095));
    // A subclass loads once its own store is in place.
    if (!load)
        return;
    Form_Load();
    m_lihat->setFocus();
}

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
    m_nomor->setMaxLength(MaxNomor);
    m_nomor->setFixedWidth(px(2400));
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
        m_counterParty->setMaxLength(MaxCounterParty);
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
    m_keterangan->setTabChangesFocus(true);
    m_keterangan->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_keterangan->setFixedHeight(m_keterangan->fontMetrics().lineSpacing() * 2 + 12);
    connect(m_keterangan, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_keterangan->toPlainText();
        // A line dialog's exchange-rate note may go beyond what typing may reach.
        const int limit = text.contains(QLatin1String(LineAmounts::NoteMarker)) ? MaxKeterangan : m_kind.keteranganTyped;
        const int excess = int(text.size()) - limit;
        if (excess <= 0)
            return;
        // Refuse what was just typed or pasted, keeping the rest of the text.
        const QSignalBlocker block(m_keterangan);
        QTextCursor c = m_keterangan->textCursor();
        if (c.position() >= excess) {
            c.clearSelection();
            c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, excess);
            c.removeSelectedText();
        } else {
            m_keterangan->setPlainText(text.left(limit));
            c = m_keterangan->textCursor();
            c.movePosition(QTextCursor::End);
        }
        m_keterangan->setTextCursor(c);
    });
    auto *label2 = fieldLabel(QStringLiteral("Keterangan"), m_keterangan);
    label2->setObjectName(QStringLiteral("Label2"));
    g->addWidget(label2, 3, 0, Qt::AlignTop);
    g->addWidget(m_keterangan, 3, 1);
    g->setColumnStretch(1, 1);
    layout->addWidget(box);
}

void JournalWindow::buildLines(QVBoxLayout *layout)
{
    QGroupBox *box = frame("Frame4", QStringLiteral("Detail Transaksi"), this);
    auto *v = new QVBoxLayout(box);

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

    m_grid = new QTableWidget(0, 4, box);
    m_grid->setObjectName(QStringLiteral("ListTransaksi"));
    m_grid->setAccessibleName(QStringLiteral("Detail transaksi jurnal"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("No. Akun"), QStringLiteral("Nama Akun"), QStringLiteral("Debet"), QStringLiteral("Kredit")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // A scroll bar that comes and goes would move the columns away from their totals.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont headerFont = m_grid->horizontalHeader()->font();
    headerFont.setBold(true);
    m_grid->horizontalHeader()->setFont(headerFont);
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
    auto *label5 = fieldLabel(QStringLiteral("Jumlah Mutasi"), nullptr);
    label5->setObjectName(QStringLiteral("Label5"));
    label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->addStretch();
    bottom->addWidget(label5);
    bottom->addSpacing(6);
    bottom->addWidget(m_jumlahDebet);
    bottom->addWidget(m_jumlahKredit);
    bottom->addSpacing(m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * m_grid->frameWidth());
    v->addLayout(bottom);
    if (m_kind.hasTerbilang) {
        m_terbilang = new QLineEdit(box);
        m_terbilang->setObjectName(QStringLiteral("txtTerbilang"));
        m_terbilang->setMaxLength(MaxTerbilang);
        auto *label = fieldLabel(QStringLiteral("Terbilang"), m_terbilang);
        label->setObjectName(QStringLiteral("Label6"));
        auto *words = new QHBoxLayout;
        words->addWidget(label);
        words->addWidget(m_terbilang, 1);
        v->addLayout(words);
    }
    layout->addWidget(box, 1);
}

void JournalWindow::buildButtons(QVBoxLayout *layout)
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("Frame2"));
    bar->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(6, 4, 6, 4);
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
    for (QToolButton *b : {m_cetak, m_simpan, m_tambah, m_edit, m_hapus, m_batal, m_keluar, m_help})
        h->addWidget(b);
    h->addStretch();
    layout->addWidget(bar);

    connect(m_lihat, &QToolButton::clicked, this, &JournalWindow::cmdLihatJurnal_Click);
    connect(m_add, &QToolButton::clicked, this, &JournalWindow::cmdAdd_Click);
    connect(m_del, &QToolButton::clicked, this, &JournalWindow::cmdDel_Click);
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

void JournalWindow::setTabOrder()
{
    QList<QWidget *> order{m_nomor, m_lihat,  m_tanggal, m_bulan,  m_tahun,  m_counterParty, m_keterangan,
                           m_add,   m_del,    m_terbilang, m_cetak, m_simpan, m_tambah, m_edit,   m_hapus,
                           m_batal, m_keluar, m_help,      m_auth,  m_grid};
    order.removeAll(nullptr);
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// ---- keys -----------------------------------------------------------------

void JournalWindow::installKeyRules()
{
    ui::filterTypedChars(m_nomor, [](QChar c) { return (c >= '0' && c <= '9') || c == '/' || c == '\b'; });
    if (m_kind.dayTyped)
        ui::digitsOnly(m_tanggal);
    else
        ui::listOnly(m_tanggal);
    ui::listOnly(m_bulan);
    ui::listOnly(m_tahun);
    const auto children = findChildren<QWidget *>();
    for (QWidget *w : children)
        w->installEventFilter(this);
}

bool JournalWindow::isHeaderInput(QWidget *w) const
{
    for (QWidget *input :
         std::initializer_list<QWidget *>{m_nomor, m_tanggal, m_bulan, m_tahun, m_counterParty, m_keterangan}) {
        if (input && (w == input || input->isAncestorOf(w)))
            return true;
    }
    return false;
}

bool JournalWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            if (auto *w = qobject_cast<QWidget *>(watched))
                return enterPressed(w);
    }
    return QDialog::eventFilter(watched, event);
}

bool JournalWindow::enterPressed(QWidget *w)
{
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    if (isHeaderInput(w)) {
        if (m_kind.enterMovesOn) {
            focusNextChild();
            return true;
        }
        // The memorial and adjusting windows leave Enter to the description box alone.
        return !(w == m_keterangan || m_keterangan->isAncestorOf(w));
    }
    // Elsewhere Enter chooses the default button, Cetak, while it is enabled.
    if (m_cetak->isEnabled())
        m_cetak->click();
    return true;
}

// ---- opening and refreshing ----------------------------------------------

void JournalWindow::Form_Load()
{
    modMarvesta::IsiTanggal(m_tanggal);
    modMarvesta::IsiBulan(m_bulan);
    modMarvesta::IsiTahun(m_tahun);
    handOver().pilih = false;
    AmbilJurnalPertama();
    TampilkanData();
}

void JournalWindow::Form_Activate()
{
    guarded(QStringLiteral("Menampilkan jurnal"), [this] {
        modMarvesta::HandOver &h = handOver();
        if (h.*m_kind.linesChanged) {
            TampilkanDetail();
            HitungJumlahMutasi();
        }
        if (h.pilih) {
            TampilkanData();
            h.pilih = false;
        }
    });
}

void JournalWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        Form_Activate();
    }
}

void JournalWindow::AmbilJurnalPertama()
{
    handOver().nomor = firstNumber();
}

QString JournalWindow::firstNumber()
{
    return JournalStore::firstUnposted(Database::get(), *m_kind.tables);
}

std::optional<JournalHeader> JournalWindow::readHeader(const QString &nomor)
{
    return JournalStore::unposted(Database::get(), *m_kind.tables, nomor);
}

void JournalWindow::insertHeader(const JournalHeader &h)
{
    JournalStore::insert(Database::get(), *m_kind.tables, h, modMarvesta::state().gUserID);
}

bool JournalWindow::updateHeader(const JournalHeader &h)
{
    return JournalStore::update(Database::get(), *m_kind.tables, h, modMarvesta::state().gUserID);
}

void JournalWindow::TampilkanJurnal()
{
    m_header = readHeader(handOver().nomor);
    if (!m_header) {
        // Nothing shown: no number, date or caption of a journal that is not there.
        m_nomor->clear();
        if (m_counterParty)
            m_counterParty->clear();
        m_keterangan->clear();
        if (m_terbilang)
            m_terbilang->clear();
        for (QComboBox *list : {m_tanggal, m_bulan, m_tahun})
            setListText(list, QString());
        setWindowTitle(m_kind.caption);
        return;
    }
    m_nomor->setText(m_header->nomor);
    if (m_counterParty)
        m_counterParty->setText(m_header->counterParty);
    m_keterangan->setPlainText(m_header->keterangan);
    if (m_terbilang)
        m_terbilang->setText(m_header->terbilang);
    const QDate d = m_header->tanggal;
    setListText(m_tanggal, d.isValid() ? QString::number(d.day()) : QString());
    setListText(m_bulan, d.isValid() ? Dates::monthNames().at(d.month() - 1) : QString());
    setListText(m_tahun, d.isValid() ? QString::number(d.year()) : QString());
    if (m_kind.titleNamesEntry)
        setWindowTitle(m_kind.captionPrefix() + m_header->nomor + QStringLiteral(" - ") + Dates::longDate(d));
}

void JournalWindow::TampilkanDetail()
{
    const QList<JournalLine> lines = JournalStore::lines(Database::get(), *m_kind.tables, m_nomor->text());
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const JournalLine &l = lines[r];
        const QString cells[] = {l.nomorakun, l.namaakun, formatAmount(l.debet, m_kind.debetFormat),
                                 formatAmount(l.kredit, m_kind.kreditFormat)};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    }
    // As a freshly read recordset, the grid stands on its first line.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, 0);
}

void JournalWindow::TampilkanData()
{
    TampilkanJurnal();
    TampilkanDetail();
    HitungJumlahMutasi();
    AktifkanIsian(false);
    AturTombolNormal();
    m_grid->setEnabled(true);
}

void JournalWindow::HitungJumlahMutasi()
{
    try {
        m_totals = JournalStore::totals(Database::get(), *m_kind.tables, m_nomor->text());
    } catch (const DbError &e) {
        // Empty totals refuse the save until they can be computed again.
        clearTotals();
        ui::critical(this, QStringLiteral("Menghitung jumlah mutasi gagal:\n%1").arg(e.driverText()), m_kind.caption);
        return;
    }
    m_jumlahDebet->setText(m_totals.debet ? ui::money(*m_totals.debet) : QString());
    m_jumlahKredit->setText(m_totals.kredit ? ui::money(*m_totals.kredit) : QString());
}

void JournalWindow::clearTotals()
{
    m_totals = {};
    m_jumlahDebet->clear();
    m_jumlahKredit->clear();
}

// ---- modes ----------------------------------------------------------------

void JournalWindow::setButtons(bool browse, bool add, bool edit)
{
    m_tambah->setEnabled(browse);
    m_edit->setEnabled(browse);
    m_hapus->setEnabled(edit);
    m_simpan->setEnabled(add || edit);
    m_batal->setEnabled(add);
    m_cetak->setEnabled(browse);
    m_lihat->setEnabled(browse);
    m_keluar->setEnabled(browse);
    m_help->setEnabled(true);
    m_add->setEnabled(add || edit);
    m_del->setEnabled(add || edit);
}

void JournalWindow::AturTombolNormal()
{
    m_mode = Mode::Browse;
    setButtons(true, false, false);
}

void JournalWindow::AturTombolTambah()
{
    m_mode = Mode::Add;
    setButtons(false, true, false);
}

void JournalWindow::AturTombolEdit()
{
    m_mode = Mode::Edit;
    setButtons(false, false, true);
}

void JournalWindow::AktifkanIsian(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_nomor, m_counterParty, m_keterangan, m_tanggal, m_bulan,
                                                        m_tahun, m_terbilang})
        if (w)
            w->setEnabled(on);
}

// ---- new journals, editing, saving ----------------------------------------

void JournalWindow::cmdTambah_Click()
{
    QString code;
    QDate day;
    const bool ok = guarded(QStringLiteral("Membaca kode jurnal"), [&] {
        code = SystemSettings::instance().values().*m_kind.numberCode;
        day = modMarvesta::tanggalAwalan(SystemSettings::tahunAwal());
    });
    if (!ok)
        return;
    m_jurnalBaru = true;
    SiapkanJurnalBaru(code, day);
    m_nomor->deselect();
    m_nomor->setCursorPosition(int(m_nomor->text().size()));
    AktifkanIsian(true);
    m_nomor->setFocus();
    AturTombolTambah();
    m_grid->setEnabled(true);
}

void JournalWindow::SiapkanJurnalBaru(const QString &code, const QDate &day)
{
    // The number and the date lists come from the same day, so a journal of the
    // active year is numbered in that year.
    m_nomor->setText(JournalStore::numberPrefix(
        code, day, m_kind.prefixMonthPadded ? JournalStore::MonthDigits::Two : JournalStore::MonthDigits::AsIs));
    if (m_counterParty)
        m_counterParty->clear();
    m_keterangan->clear();
    if (m_terbilang)
        m_terbilang->clear();
    clearTotals();
    setListText(m_tanggal, QString::number(day.day()));
    setListText(m_bulan, m_bulan->itemText(day.month() - 1));
    setListText(m_tahun, QString::number(day.year()));
    guarded(QStringLiteral("Menampilkan detail transaksi"), [this] { TampilkanDetail(); });
}

void JournalWindow::cmdEdit_Click()
{
    if (!m_header) {
        const QString text = QStringLiteral("Maaf belum ada data yang bisa diedit");
        if (m_kind.editRefusalTitled)
            ui::information(this, text, m_kind.editRefusalTitle.isEmpty() ? m_kind.caption : m_kind.editRefusalTitle);
        else
            ui::plain(this, text);
        return;
    }
    m_jurnalBaru = false;
    AturTombolEdit();
    AktifkanIsian(true);
    m_nomor->setEnabled(false); // the number is the key the update finds the row by
    if (m_counterParty)
        m_counterParty->setFocus();
}

void JournalWindow::cmdSimpan_Click()
{
    // The stored lines decide, not what the labels showed last.
    HitungJumlahMutasi();
    const JournalInput in{m_nomor->text(),
                          m_tanggal->currentText(),
                          m_bulan->currentText(),
                          m_tahun->currentText(),
                          m_counterParty ? m_counterParty->text() : QString(),
                          m_keterangan->toPlainText()};
    const JournalChecks::Texts texts{m_kind.noun, m_kind.counterPartyEmpty, m_counterParty != nullptr};
    if (const auto refusal = JournalChecks::firstRefusal(in, m_totals, texts)) {
        ui::critical(this, refusal->message, refusal->title);
        focusField(refusal->focus);
        return;
    }
    JournalHeader h{in.nomor, in.date(), in.counterParty, in.keterangan, m_totals.debet};
    if (m_terbilang)
        h.terbilang = m_terbilang->text();
    if (m_jurnalBaru)
        SimpanJurnalBaru(h);
    else
        UbahJurnal(h);
}

bool JournalWindow::SimpanJurnalBaru(const JournalHeader &h)
{
    try {
        ui::WaitCursor wait;
        insertHeader(h);
    } catch (const DbError &e) {
        // Nothing was written: the window keeps add mode and what was typed.
        if (e.isDuplicateKey()) {
            ui::critical(this, m_kind.duplicateOnSave.arg(m_nomor->text()),
                         m_kind.numberTitle);
            if (m_kind.focusNumberAfterDuplicate)
                m_nomor->setFocus();
        } else {
            ui::critical(this, QStringLiteral("Menyimpan %1 gagal:\n%2").arg(m_kind.noun.toLower(), e.driverText()),
                         m_kind.caption);
        }
        return false;
    }
    guarded(QStringLiteral("Menampilkan jurnal"), [this] { Form_Load(); });
    return true;
}

bool JournalWindow::UbahJurnal(const JournalHeader &h)
{
    bool changed = false;
    try {
        ui::WaitCursor wait;
        changed = updateHeader(h);
    } catch (const DbError &e) {
        ui::critical(this, QStringLiteral("Menyimpan %1 gagal:\n%2").arg(m_kind.noun.toLower(), e.driverText()),
                     m_kind.caption);
        return false;
    }
    if (!changed) {
        // Posted or deleted from another desktop since it was shown: nothing left here to correct.
        const QString gone = m_kind.hasPosting ? QStringLiteral("sudah diposting atau dihapus")
                                               : QStringLiteral("sudah dihapus");
        ui::critical(this,
                     QStringLiteral("Nomor %1 '%2' tidak dapat disimpan, karena %3 dari database")
                         .arg(m_kind.noun, h.nomor, gone),
                     m_kind.numberTitle);
        guarded(QStringLiteral("Menampilkan jurnal"), [this] {
            AmbilJurnalPertama();
            TampilkanData();
        });
        return false;
    }
    guarded(QStringLiteral("Menampilkan jurnal"), [this] { TampilkanData(); });
    return true;
}

void JournalWindow::focusField(int field)
{
    switch (JournalRefusal::Field(field)) {
    case JournalRefusal::Nomor:
        m_nomor->setFocus();
        break;
    case JournalRefusal::Tanggal:
        m_tanggal->setFocus();
        break;
    case JournalRefusal::Bulan:
        m_bulan->setFocus();
        break;
    case JournalRefusal::Tahun:
        m_tahun->setFocus();
        break;
    case JournalRefusal::CounterParty:
        if (m_counterParty)
            m_counterParty->setFocus();
        break;
    case JournalRefusal::Keterangan:
        m_keterangan->setFocus();
        break;
    case JournalRefusal::Lines:
        m_add->setFocus();
        break;
    }
}

// ---- closing and the windows of the list, lines, printing ------------------

void JournalWindow::cmdKeluar_Click()
{
    accept();
}

void JournalWindow::reject()
{
    // Escape and the close box leave only where Keluar could.
    if (m_keluar->isEnabled())
        QDialog::reject();
}

void JournalWindow::closeEvent(QCloseEvent *event)
{
    // Closing a new journal abandons it: its lines must not stay behind without a header.
    if (m_mode == Mode::Add) {
        if (!abandonNewLines()) {
            event->ignore();
            return;
        }
        AturTombolNormal();
        QDialog::closeEvent(event);
        return;
    }
    if (!m_keluar->isEnabled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void JournalWindow::cmdLihatJurnal_Click()
{
    openChild(m_kind.listWindow, QStringLiteral("Daftar ") + m_kind.caption);
}

void JournalWindow::cmdCetak_Click()
{
    if (m_kind.printsShown) {
        ui::showReport(this, m_kind.report, {m_nomor->text()});
        return;
    }
    openChild(m_kind.printWindow, QStringLiteral("Cetak ") + m_kind.caption);
}

void JournalWindow::cmdAdd_Click()
{
    const QString caption = QStringLiteral("Transaksi ") + m_kind.caption;
    if (m_jurnalBaru) {
        bool taken = false;
        if (!guarded(caption,
                     [&] { taken = JournalLines::headerExists(Database::get(), *m_kind.tables, m_nomor->text()); }))
            return;
        if (taken) {
            ui::critical(this,
                         QStringLiteral("Nomor %1 %2 tidak dapat disimpan, karena sudah ada di database")
                             .arg(m_kind.noun, m_nomor->text()),
                         m_kind.numberTitle);
            return;
        }
    }
    openChild(m_kind.lineDialog, caption);
}

void JournalWindow::cmdDel_Click()
{
    const int row = m_grid->currentRow();
    const QTableWidgetItem *akun = row < 0 ? nullptr : m_grid->item(row, 0);
    if (!akun)
        return;
    bool posted = false;
    guarded(QStringLiteral("Menghapus item transaksi"), [&] {
        Database &db = Database::get();
        if (!JournalLines::remove(db, *m_kind.tables, m_nomor->text(), akun->text()))
            posted = JournalLines::isPosted(db, *m_kind.tables, m_nomor->text());
    });
    if (posted)
        ui::critical(this,
                     QStringLiteral("Nomor jurnal '%1' sudah diposting: item transaksinya tidak dapat dihapus")
                         .arg(m_nomor->text().trimmed()),
                     QStringLiteral("Menghapus Item Transaksi"));
    // Reloaded whatever happened, so the grid shows what is stored.
    guarded(QStringLiteral("Menampilkan detail transaksi"), [this] { TampilkanDetail(); });
    HitungJumlahMutasi();
}

void JournalWindow::cmdBatal_Click()
{
    AturTombolNormal();
    AktifkanIsian(false);
    m_grid->setEnabled(true);
    abandonNewLines();
    guarded(QStringLiteral("Menampilkan jurnal"), [this] {
        TampilkanJurnal();
        TampilkanDetail();
    });
    HitungJumlahMutasi();
}

bool JournalWindow::abandonNewLines()
{
    // Only this number's lines: another desktop may be typing a journal of the same kind.
    return guarded(QStringLiteral("Membatalkan jurnal baru"),
                   [this] { JournalLines::removeHeaderless(Database::get(), *m_kind.tables, m_nomor->text()); });
}

void JournalWindow::cmdHapus_Click()
{
    const QString nomor = m_nomor->text();
    QString prompt = m_kind.deletePromptSpaced
                         ? QStringLiteral("Anda yakin ingin menghapus nomor jurnal '%1' dari database?")
                         : QStringLiteral("Anda yakin ingin menghapus nomor jurnal'%1' dari database?");
    if (!m_kind.deletePrompt.isEmpty())
        prompt = m_kind.deletePrompt;
    if (!ui::askYesNo(this, prompt.arg(nomor), QStringLiteral("Hapus Data")))
        return;
    JournalLines::Deletion result{};
    {
        ui::WaitCursor wait;
        const auto remove = [&] { result = JournalLines::deleteJournal(Database::get(), *m_kind.tables, nomor); };
        if (!m_kind.deleteFailed.isEmpty()) {
            // Rolled back: header and lines stay, and so does edit mode.
            try {
                remove();
            } catch (const DbError &) {
                ui::information(this, m_kind.deleteFailed, QStringLiteral("Sorvanta"));
                return;
            }
        } else if (!guarded(QStringLiteral("Menghapus jurnal"), remove)) {
            return;
        }
    }
    if (result == JournalLines::Deletion::Posted)
        ui::critical(this, QStringLiteral("Nomor jurnal '%1' tidak dapat dihapus, karena sudah diposting").arg(nomor),
                     QStringLiteral("Hapus Data"));
    guarded(QStringLiteral("Menampilkan jurnal"), [this] {
        AmbilJurnalPertama();
        TampilkanData();
    });
}

void JournalWindow::cmdAuth_Click()
{
    if (!m_auth)
        return;
    m_auth->setEnabled(false);
    PostingStep();
    m_auth->setEnabled(true);
}

void JournalWindow::PostingStep()
{
    // Outside browse mode the boxes hold an unsaved number or unsaved changes.
    if (m_mode != Mode::Browse) {
        ui::information(this,
                        QStringLiteral("Posting hanya dapat dilakukan pada jurnal yang sudah disimpan. "
                                       "Simpan jurnal ini terlebih dulu."),
                        m_kind.caption);
        return;
    }
    if (!m_header) {
        ui::information(this, QStringLiteral("Maaf belum ada transaksi yang dapat diautorisasi"), m_kind.caption);
        return;
    }
    const PostJournalFn &post = postJournal();
    if (!post)
        return notAvailable(QStringLiteral("Posting Transaksi"));

    // The stored row decides: another desktop may have posted or deleted it since it was shown.
    std::optional<JournalHeader> stored;
    if (!guarded(QStringLiteral("Posting jurnal"),
                 [&] { stored = JournalStore::unposted(Database::get(), *m_kind.tables, m_header->nomor); }))
        return;
    if (!stored) {
        ui::information(
            this, QStringLiteral("Nomor jurnal '%1' sudah diposting atau dihapus dari database").arg(m_header->nomor),
            m_kind.caption);
        guarded(QStringLiteral("Menampilkan jurnal"), [this] {
            AmbilJurnalPertama();
            TampilkanData();
        });
        return;
    }
    if (modMarvesta::CekTransaksiBelumPosting(stored->tanggal, this))
        return;
    try {
        ui::WaitCursor wait;
        post(*m_kind.tables, stored->nomor);
    } catch (const DbError &e) {
        ui::critical(this, QStringLiteral("Posting jurnal gagal:\n%1").arg(e.driverText()), m_kind.caption);
        return;
    } catch (const PostingRefused &r) {
        ui::critical(this, r.message(), r.title().isEmpty() ? m_kind.caption : r.title());
        return;
    }
    guarded(QStringLiteral("Menampilkan jurnal"), [this] {
        AmbilJurnalPertama();
        TampilkanData();
    });
}

void JournalWindow::openChild(const QString &name, const QString &caption)
{
    QWidget *w = nullptr;
    if (!guarded(caption, [&] { w = ui::createWindow(name, this); }))
        return;
    if (!w)
        return notAvailable(caption);
    if (auto *dialog = qobject_cast<QDialog *>(w))
        ui::execModal(dialog);
    delete w;
    Form_Activate();
}

void JournalWindow::notAvailable(const QString &caption)
{
    ui::information(this, QStringLiteral("\"%1\" belum tersedia pada versi ini.").arg(caption), caption);
}

// ---- helpers ----------------------------------------------------------------

bool JournalWindow::guarded(const QString &operation, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const DbError &e) {
        ui::critical(this, QStringLiteral("%1 gagal:\n%2").arg(operation, e.driverText()), m_kind.caption);
        return false;
    }
}

void JournalWindow::setListText(QComboBox *list, const QString &text)
{
    const int i = text.isEmpty() ? -1 : list->findText(text);
    list->setCurrentIndex(i);
    if (i < 0)
        list->setEditText(text);
}

QString JournalWindow::formatAmount(const std::optional<Money> &m, const QString &pattern) const
{
    if (!m)
        return QString();
    return pattern.isEmpty() ? m->toPlainString() : m->format(pattern);
}
