/*
 * Lets the user pick one note of a statement family and shows it. OK, or a double-click, reads the
 * report's two dates from the kind's date table, refuses a note with inexact amounts, then passes
 * the note's layout to the report viewer with a title naming both dates. The dialog keeps the kind
 * by reference, so the kind must outlive it.
 */
#include "notes/ui/CetakPenjelasan.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "db/ExactMoney.h"
#include "ui/Buttons.h"
#include "ui/Display.h"
#include "ui/Reports.h"
#include "ui/Ui.h"

#include <QEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {

QString shortDate(const QDate &d)
{
    // Day and year come out as two digits, and the month is abbreviated in the display locale's
    // language.
    return ui::displayLocale().toString(d, QStringLiteral("dd-MMM-yy"));
}

} // namespace

CetakPenjelasan::CetakPenjelasan(const PenjelasanKind &kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    setObjectName(kind.window);
    setWindowTitle(kind.caption);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame3"));
    m_list = new QListWidget(frame);
    m_list->setObjectName(QStringLiteral("List"));
    m_list->setAccessibleName(QStringLiteral("Daftar penjelasan"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows follow the order of notes(), so a selected row number is also an index into notes().
    for (const auto &n : kind.notes())
        m_list->addItem(n.caption);
    // This selects the first note so that OK works without a click. With no notes nothing is
    // selected, and selectedPosition() gives -1.
    m_list->setCurrentRow(0);
    // Tracking makes MouseMove arrive with no button held, which the event filter needs to keep
    // the tooltip current.
    m_list->viewport()->setMouseTracking(true);
    m_list->viewport()->installEventFilter(this);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_list);

    const ui::DialogButtons buttons = ui::okCancelHelp(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;
    m_ok->setToolTip(QStringLiteral("OK"));
    m_cancel->setToolTip(QStringLiteral("Cancel"));
    m_help->setToolTip(QStringLiteral("Help"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons.row);
    resize(420, 360);

    connect(m_ok, &QPushButton::clicked, this, &CetakPenjelasan::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked item is made current first, so that cmdOK_Click reads it as the selection.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_list->setCurrentItem(item);
        cmdOK_Click();
    });
}

bool CetakPenjelasan::eventFilter(QObject *watched, QEvent *event)
{
    // The tooltip names the selected note, wherever the pointer rests.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseMove) {
        const QList<QListWidgetItem *> selected = m_list->selectedItems();
        m_list->setToolTip(selected.isEmpty() ? QString() : selected.first()->text());
    }
    // Events are only observed here and are never consumed.
    return QDialog::eventFilter(watched, event);
}

int CetakPenjelasan::selectedPosition() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    // Returns -1 when nothing is selected. With single selection, the first selected item is the
    // only one.
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void CetakPenjelasan::cmdOK_Click()
{
    // The dates are checked on every OK, before the selection is looked at.
    QDate kini, lalu;
    try {
        QSqlQuery q =
            Database::get().exec(QStringLiteral("SELECT tanggalkini, tanggallalu FROM ") + m_kind.dateTable());
        if (!q.next()) {
            ui::information(this, m_kind.emptyMessage, m_kind.messageTitle);
            return;
        }
        kini = Dates::fromSql(q.value(0));
        lalu = Dates::fromSql(q.value(1));
    } catch (const DbError &e) {
        // A selected caption "  Kas " yields: Penjelasan "Kas" tidak dapat dicetak…. With no
        // selection, the note's name is left out.
        const int position = selectedPosition();
        const QString note =
            position < 0 ? QString() : QStringLiteral(" \"%1\"").arg(m_kind.notes()[position].caption.trimmed());
        ui::databaseFailure(
            this, QStringLiteral("Penjelasan%1 tidak dapat dicetak: tanggal laporan tidak dapat dibaca").arg(note), e,
            m_kind.caption);
        return;
    }

    const int position = selectedPosition();
    // Stops when nothing is selected, or when the row lies outside notes().
    if (position < 0 || position >= int(m_kind.notes().size()))
        return;
    const reports::NoteReports::Note &note = m_kind.notes()[position];
    // amountsAreExact has already told the user why, so returning is enough.
    if (!amountsAreExact(note))
        return;
    // The current date comes first: Per <kini> dan <lalu>, both in shortDate form.
    const QString title = QStringLiteral("Per ") + shortDate(kini) + QStringLiteral(" dan ") + shortDate(lalu);
    // The engine runs the note's command afresh on every show.
    ui::showReport(this, note.layout, {QVariantMap{{QStringLiteral("title"), title}}});
}

bool CetakPenjelasan::amountsAreExact(const reports::NoteReports::Note &note)
{
    // The report's reader would refuse an inexact amount too, but without naming where it lies.
    const QString report = QStringLiteral("\"Penjelasan %1\"").arg(note.caption.trimmed());
    try {
        // The amounts the note's command reads (NoteReports::Note::sql).
        const auto refused =
            ExactMoney::refusal(Database::get(), note.table,
                                {QStringLiteral("saldo"), QStringLiteral("saldolalu"), QStringLiteral("mutasi")},
                                QStringLiteral("laporan %1 tidak dapat ditampilkan").arg(report));
        // An empty optional means no saldo, saldolalu or mutasi value of the note's table was
        // refused.
        if (!refused)
            return true;
        ui::critical(this, *refused, m_kind.caption);
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Laporan %1 tidak dapat ditampilkan").arg(report), e, m_kind.caption);
    }
    return false;
}
