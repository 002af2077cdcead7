/*
 * Second page of the transaction import, with three tabs: staged vouchers, staged new account
 * numbers and refused source rows. load runs TransaksiImport::refillList and the three reads
 * inside one transaction, then fills the lists and totals after it commits. It keeps the run id
 * refillList returns, and Finish passes that id to TransaksiImport::finish. The dialog ends as
 * Accepted after a successful Finish, Back from Back, or Rejected from Close.
 */
#include "ledger/ui/DaftarImport.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "ledger/TransaksiImport.h"
#include "shell/ui/ModListView.h"
#include "ui/Buttons.h"
#include "ui/Ui.h"
#include "ui/WaitCursor.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Title of every message box this page shows.
const QString Title = QStringLiteral("Impor Transaksi");

// Builds one tab with a count label above a tree list, and hands both widgets back through the
// out-pointers so the constructor can keep them as members.
QWidget *listTab(QWidget *parent, const QString &labelName, QLabel **label, const QString &listName,
                 const QString &what, QTreeWidget **list)
{
    auto *tab = new QWidget(parent);
    *label = new QLabel(tab);
    (*label)->setObjectName(labelName);
    *list = new QTreeWidget(tab);
    (*list)->setObjectName(listName);
    (*list)->setAccessibleName(what);
    (*list)->setRootIsDecorated(false);
    (*list)->setUniformRowHeights(true); // thousands of rows
    auto *l = new QVBoxLayout(tab);
    l->addWidget(*label);
    l->addWidget(*list, 1);
    return tab;
}

// For example, total(3) gives "Total= 3 item(s)".
QString total(int n)
{
    return QStringLiteral("Total= %1 item(s)").arg(n);
}
} // namespace

DaftarImport::DaftarImport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DaftarImport"));
    setWindowTitle(QStringLiteral("Daftar transaksi yang diimport"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // Tab order is transactions, new account numbers, refused rows; load fills each pair of label
    // and list.
    m_tabs->addTab(listTab(m_tabs, QStringLiteral("lblFound"), &m_found, QStringLiteral("ListVoucher"),
                           QStringLiteral("Daftar Transaksi"), &m_vouchers),
                   QStringLiteral("Daftar Transaksi"));
    m_tabs->addTab(listTab(m_tabs, QStringLiteral("lblAkun"), &m_akun, QStringLiteral("ListAkun"),
                           QStringLiteral("Daftar Nomor Akun Baru"), &m_accounts),
                   QStringLiteral("Daftar Nomor Akun Baru"));
    // Source rows the checks refused, so the user sees them before Finish.
    m_tabs->addTab(listTab(m_tabs, QStringLiteral("lblDitolak"), &m_ditolak, QStringLiteral("ListDitolak"),
                           TransaksiImport::refusedTab(), &m_refused),
                   TransaksiImport::refusedTab());

    m_finish = ui::pushButton(this, QStringLiteral("cmdFinish"), QStringLiteral("&Finish"));
    m_back = ui::pushButton(this, QStringLiteral("cmdBack"), QStringLiteral("<< &Back"));
    m_cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Close"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(ui::buttonRow({m_back, m_finish, m_cancel}));
    resize(640, 420);

    connect(m_finish, &QPushButton::clicked, this, &DaftarImport::cmdFinish_Click);
    connect(m_back, &QPushButton::clicked, this, &DaftarImport::cmdBack_Click);
    connect(m_cancel, &QPushButton::clicked, this, &DaftarImport::cmdCancel_Click);
}

void DaftarImport::load()
{
    Database &db = Database::get();
    modListView::Recordset vouchers, accounts, refused;
    {
        // Refill and the three reads share one transaction, so all lists come from the same
        // refill. An exception before commit propagates to the caller with the lists left
        // unfilled.
        Transaction tx(db);
        // Kept for Finish, which imports by this run id.
        m_runId = TransaksiImport::refillList(db);
        {
            QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM IMPORTVOUCHER"));
            // tanggal is shown as a date and jumlah as money; other columns use their plain
            // values.
            vouchers = modListView::Recordset::fromQuery(q, {{QStringLiteral("tanggal"), modListView::adDate},
                                                             {QStringLiteral("jumlah"), modListView::adCurrency}});
        }
        {
            QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM IMPORTAKUN"));
            accounts = modListView::Recordset::fromQuery(q, {{QStringLiteral("debet"), modListView::adCurrency},
                                                             {QStringLiteral("kredit"), modListView::adCurrency}});
        }
        {
            QSqlQuery q = db.exec(TransaksiImport::refusedRows());
            // Refused rows get no column types.
            refused = modListView::Recordset::fromQuery(q, {});
        }
        tx.commit();
    }
    // The widgets are filled only after the commit, outside the transaction.
    modListView::IsiListView(m_vouchers, vouchers, 0);
    modListView::AturLebarKolom(m_vouchers, true);
    modListView::IsiListView(m_accounts, accounts, 0);
    modListView::AturLebarKolom(m_accounts, true);
    // Each label counts the rows read, for example 0 for an empty staging.
    m_found->setText(total(int(vouchers.rows.size())));
    m_akun->setText(total(int(accounts.rows.size())));
    modListView::IsiListView(m_refused, refused, 0);
    modListView::AturLebarKolom(m_refused, true);
    m_ditolak->setText(total(int(refused.rows.size())));
}

void DaftarImport::cmdFinish_Click()
{
    TransaksiImport::Outcome outcome;
    try {
        // The wait cursor lives only inside the try, so it is gone before any message box appears.
        const ui::WaitCursor wait;
        outcome = TransaksiImport::finish(Database::get(), m_runId);
    } catch (const TransaksiImport::Cancelled &e) {
        ui::critical(this, e.text(), Title);
        return;
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("%1 gagal").arg(Title), e, Title);
        return;
    }
    // The success text is built from finish's outcome; accept then ends the page as Accepted.
    ui::information(this, TransaksiImport::successText(outcome), Title);
    accept();
}

void DaftarImport::cmdBack_Click()
{
    // Ends with the Back code, which ImportTransaksi checks to show the first page again.
    done(Back);
}

void DaftarImport::cmdCancel_Click()
{
    reject();
}
