/*
 * Builds a dialog that lists one kind's unposted journals and lets the user pick one. The
 * constructor lays out the widgets and loads the list in date order. The sort combo reloads the
 * list in the chosen order, and typing in the search box reloads it with search results. OK or a
 * double-click writes the current row's number and the pick flag into the kind's hand-over record,
 * then accepts. Every database read goes through guarded, which empties the grid and reports a
 * DbError. m_filling separates current-row changes made by a reload from those the user makes.
 */
#include "journals/ui/JournalListWindow.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "journals/ui/JournalListModel.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

// Derives the list spec from the kind and delegates to the spec constructor.
JournalListWindow::JournalListWindow(const JournalKind &kind, QWidget *parent)
    : JournalListWindow(JournalList::Spec::of(kind), parent)
{
}

JournalListWindow::JournalListWindow(const JournalList::Spec &spec, QWidget *parent) : QDialog(parent), m_spec(spec)
{
    const JournalList::Design &look = spec.look;
    setObjectName(spec.name);
    setWindowTitle(look.caption);
    // Removes the title-bar context help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *frame2 = new QGroupBox(QStringLiteral("Cari"), this);
    frame2->setObjectName("Frame2");
    auto *frame3 = new QGroupBox(QStringLiteral("Kategori"), frame2);
    frame3->setObjectName("Frame3");
    m_optNomor = new QRadioButton(QStringLiteral("N&omor Bukti"), frame3);
    m_optNomor->setObjectName("optNomor");
    // Search by number is the starting choice.
    m_optNomor->setChecked(true);
    m_optNama = new QRadioButton(QStringLiteral("&Tanggal Jurnal"), frame3);
    m_optNama->setObjectName("optNama");
    auto *options = new QVBoxLayout(frame3);
    options->addWidget(m_optNomor);
    options->addWidget(m_optNama);

    m_cari = new QLineEdit(frame2);
    m_cari->setObjectName("txtCari");
    m_cari->setMaxLength(MaxCari);
    m_cari->setAccessibleName(QStringLiteral("Cari"));
    m_cari->setMinimumWidth(180);

    auto *frame4 = new QGroupBox(QStringLiteral("Sort by"), frame2);
    frame4->setObjectName("Frame4");
    m_sort = new QComboBox(frame4);
    m_sort->setObjectName("cbSort");
    m_sort->setAccessibleName(QStringLiteral("Sort by"));
    auto *sortLayout = new QVBoxLayout(frame4);
    sortLayout->addWidget(m_sort);
    sortLayout->addStretch();

    auto *search = new QHBoxLayout(frame2);
    search->addWidget(frame3);
    auto *typed = new QVBoxLayout;
    typed->addStretch();
    typed->addWidget(m_cari);
    typed->addStretch();
    search->addLayout(typed, 1);
    search->addWidget(frame4);

    auto *frame1 = new QGroupBox(this);
    frame1->setObjectName("Frame1");
    // The three captions set the model's column count, and the third caption comes from the kind's
    // design.
    m_model = new JournalListModel({QStringLiteral("Nomor Bukti"), QStringLiteral("Tanggal Jurnal"), look.partyCaption},
                                   look.dateFormat, this);
    m_grid = new QTableView(frame1);
    m_grid->setObjectName(look.grid);
    m_grid->setAccessibleName(look.caption);
    m_grid->setModel(m_model);
    // The grid is read-only and selects one whole row at a time; the current row is what OK hands
    // over.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each row is 6 pixels taller than the font height.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 170);
    m_grid->setColumnWidth(1, 150);
    m_grid->setMinimumSize(560, 260);
    // Focus-in arrives at the grid itself, but mouse releases arrive at its viewport, so both
    // objects are filtered.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    auto *gridLayout = new QVBoxLayout(frame1);
    gridLayout->addWidget(m_grid);

    m_record = new QLabel(QStringLiteral("Pilih nomor jurnal yang dicari"), this);
    m_record->setObjectName("lblRecord");

    auto button = [this](const char *name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        // Auto-default is off so that focus on a button does not move the default away from OK.
        b->setAutoDefault(false);
        return b;
    };
    m_ok = button("cmdOK", QStringLiteral("&OK"), QStringLiteral("OK"));
    m_batal = button("cmdBatal", QStringLiteral("&Cancel"), QStringLiteral("Cancel"));
    m_help = button("cmdHelp", QStringLiteral("&Help"), QStringLiteral("Help"));
    m_help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    m_ok->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_record, 1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_batal);
    buttons->addWidget(m_help);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame2);
    layout->addWidget(frame1, 1);
    layout->addLayout(buttons);

    // Chains focus from the search options through the grid to the buttons.
    setTabOrder(m_optNomor, m_optNama);
    setTabOrder(m_optNama, m_cari);
    setTabOrder(m_cari, m_sort);
    setTabOrder(m_sort, m_grid);
    setTabOrder(m_grid, m_ok);
    setTabOrder(m_ok, m_batal);
    setTabOrder(m_batal, m_help);

    // activated fires only on a user choice, not on setCurrentIndex. So the initial index set
    // below does not load the list, and TampilkanDaftar loads it explicitly.
    connect(m_sort, &QComboBox::activated, this, &JournalListWindow::cbSort_Click);
    // textChanged fires on every edit, so each keystroke runs a new search.
    connect(m_cari, &QLineEdit::textChanged, this, &JournalListWindow::txtCari_Change);
    // Keys moving the current row count as the user choosing it, as a click does.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_filling && m_grid->hasFocus())
            refreshRecordLabel();
    });
    // A double-click picks the row exactly as OK does.
    connect(m_grid, &QTableView::doubleClicked, this, &JournalListWindow::cmdOK_Click);
    connect(m_ok, &QPushButton::clicked, this, &JournalListWindow::cmdOK_Click);
    // Cancel closes the dialog without touching the hand-over record.
    connect(m_batal, &QPushButton::clicked, this, &QDialog::reject);
    ui::installEnterKeys(this, m_ok);

    // Form_Load
    m_sort->addItems({QStringLiteral("Nomor Bukti"), QStringLiteral("Tanggal Jurnal")});
    // Index 1 is the date order, which matches the Order::Tanggal used by TampilkanDaftar.
    m_sort->setCurrentIndex(1);
    TampilkanDaftar();
}

void JournalListWindow::TampilkanDaftar()
{
    guarded(QStringLiteral("Menampilkan daftar jurnal"),
            [this] { fill(JournalList::unposted(Database::get(), *m_spec.tables, JournalList::Order::Tanggal)); });
}

void JournalListWindow::cbSort_Click()
{
    // The index is -1 only while the combo is empty.
    const int entry = m_sort->currentIndex();
    if (entry < 0)
        return;
    // Index 0 sorts by number; any other index sorts by date.
    const auto order = entry == 0 ? JournalList::Order::Nomor : JournalList::Order::Tanggal;
    // The lambda captures order by reference; guarded runs it before returning.
    guarded(QStringLiteral("Mengurutkan daftar jurnal"),
            [&] { fill(JournalList::unposted(Database::get(), *m_spec.tables, order)); });
}

void JournalListWindow::txtCari_Change()
{
    // The radio choice is read again on each change of the search text.
    const auto by = m_optNomor->isChecked() ? JournalList::SearchBy::Nomor : JournalList::SearchBy::Tanggal;
    guarded(QStringLiteral("Mencari jurnal"),
            [&] { fill(JournalList::search(Database::get(), *m_spec.tables, by, m_cari->text())); });
}

const JournalList::Rows &JournalListWindow::rows() const
{
    return m_model->rows();
}

int JournalListWindow::currentRow() const
{
    // A grid without a current index reports row -1, and that is clamped to 0. Callers check that
    // the list is not empty before using the row.
    return qMax(0, m_grid->currentIndex().row());
}

void JournalListWindow::refreshRecordLabel()
{
    // An empty list clears the label instead of naming a row.
    if (rows().isEmpty()) {
        m_record->clear();
        return;
    }
    // With 12 rows and the third row current, the label reads recordTotal, then 12, then
    // recordCurrent, then that row's number.
    m_record->setText(m_spec.recordTotal + QString::number(rows().size()) + m_spec.recordCurrent +
                      rows().nomor(currentRow()));
}

void JournalListWindow::cmdOK_Click()
{
    // The hand-over record is the one belonging to the spec's kind.
    modMarvesta::HandOver &h = modMarvesta::state().handOver(m_spec.handOver);
    // An empty list leaves the previous number in place, but the pick flag is still raised.
    if (!rows().isEmpty())
        h.nomor = rows().nomor(currentRow());
    h.pilih = true;
    accept();
}

bool JournalListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A click anywhere in the grid, an empty one too, and the grid taking the focus refresh the label.
    if ((watched == m_grid && event->type() == QEvent::FocusIn) ||
        (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonRelease))
        refreshRecordLabel();
    // The event is not consumed, so the grid goes on handling it normally.
    return QDialog::eventFilter(watched, event);
}

void JournalListWindow::keyPressEvent(QKeyEvent *event)
{
    // No button answers Esc here: the list closes by OK or Cancel.
    if (event->key() == Qt::Key_Escape) {
        // Esc is accepted and dropped before QDialog's handler, which would otherwise reject the
        // dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void JournalListWindow::fill(JournalList::Rows rows)
{
    // A new list is not the user moving the current row.
    m_filling = true;
    m_model->setRows(std::move(rows));
    // An empty list leaves the grid without a current index.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    m_filling = false;
}

bool JournalListWindow::guarded(const QString &operation, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const DbError &e) {
        // On failure the grid shows no rows rather than the rows of the last successful read.
        m_model->setRows({});
        // With the grid in use, the label follows it to the empty list.
        if (m_grid->hasFocus())
            refreshRecordLabel();
        // The message is the operation's text followed by "gagal".
        ui::databaseFailure(this, QStringLiteral("%1 gagal").arg(operation), e, windowTitle());
        return false;
    }
}
