/*
 * Builds the audit dialog and turns its choices into a report call. The constructor puts one entry
 * in the type list, lets cbReportType_Click fill the two criteria, sets both dates to today and
 * lists the logged-in users. OK, or a double click on a user, then runs PrintAudit. PrintAudit
 * checks the dates and the criterion and passes the user key and a half-open date range to
 * ui::showReport. The detail label is refreshed only from cbReportType_Click.
 */
#include "security/ui/AuditTrail.h"

#include "db/Schema.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "security/Sessions.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/Reports.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The only audit type. It is index 0 of the type list, which cmdOK_Click and PrintAudit test for.
const QString ReportType = QStringLiteral("Akses User ke Sistem");
}

AuditTrail::AuditTrail(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AuditTrail"));
    setWindowTitle(QStringLiteral("Audit Trail"));

    auto *typeFrame = new QGroupBox(QStringLiteral("Audit Type"), this);
    auto *tl = new QHBoxLayout(typeFrame);
    m_type = new QComboBox(typeFrame);
    m_type->setObjectName(QStringLiteral("cbReportType"));
    auto *typeLabel = new QLabel(QStringLiteral("Select Audit Type"));
    typeLabel->setBuddy(m_type);
    tl->addWidget(typeLabel);
    tl->addWidget(m_type, 1);

    auto *criteriaFrame = new QGroupBox(QStringLiteral("Select Criteria"), this);
    auto *cl = new QVBoxLayout(criteriaFrame);
    m_criteria = new QListWidget(criteriaFrame);
    m_criteria->setObjectName(QStringLiteral("lsCriteria"));
    m_criteria->setToolTip(QStringLiteral("Pilih kriteria audit yang diinginkan"));
    m_criteria->setAccessibleName(QStringLiteral("Select Criteria"));
    cl->addWidget(m_criteria);

    auto *valueFrame = new QGroupBox(QStringLiteral("Value"), this);
    auto *vl = new QGridLayout(valueFrame);
    m_users = new QListWidget(valueFrame);
    m_users->setObjectName(QStringLiteral("lsValue"));
    m_users->setToolTip(QStringLiteral("Double click on me"));
    m_users->setAccessibleName(QStringLiteral("User ID"));
    // Not editable, so a date can only be picked from the lists.
    m_start = std::make_unique<DateBoxes>(this, QStringLiteral("Awal"), false);
    m_end = std::make_unique<DateBoxes>(this, QStringLiteral("Akhir"), false);
    vl->addWidget(m_users, 0, 0, 1, 6);
    m_start->addToRow(vl, 1, QStringLiteral("Dari"));
    m_end->addToRow(vl, 2, QStringLiteral("Sampai"));

    auto *detailFrame = new QGroupBox(QStringLiteral("Detail Report"), this);
    auto *dl = new QVBoxLayout(detailFrame);
    m_detail = new QLabel(detailFrame);
    m_detail->setObjectName(QStringLiteral("lblDetail"));
    dl->addWidget(m_detail);

    const ui::DialogButtons b = ui::okCancelHelp(this);
    b.ok->setToolTip(QStringLiteral("OK"));
    b.cancel->setToolTip(QStringLiteral("Cancel"));
    b.help->setToolTip(QStringLiteral("Help"));
    auto *left = new QVBoxLayout;
    left->addWidget(typeFrame);
    left->addWidget(criteriaFrame);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(valueFrame, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(detailFrame);
    layout->addLayout(b.row);
    connect(b.ok, &QPushButton::clicked, this, &AuditTrail::cmdOK_Click);
    connect(b.cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a user takes the same path as OK.
    connect(m_users, &QListWidget::itemDoubleClicked, this, &AuditTrail::cmdOK_Click);
    connect(m_type, &QComboBox::activated, this, &AuditTrail::cbReportType_Click);
    ui::installEnterKeys(this);

    m_type->addItem(ReportType);
    m_type->setCurrentIndex(0);
    // Called directly because activated fires only on a user's choice; it fills the criteria
    // before anything reads them.
    cbReportType_Click();
    m_start->set(Dates::today());
    m_end->set(Dates::today());
    FillUserList();
}

AuditTrail::~AuditTrail() = default;

void AuditTrail::FillUserList()
{
    try {
        // loggedInUsers throws before addItems runs, so a failed query leaves the list as it was;
        // a successful one appends without clearing.
        m_users->addItems(Sessions::loggedInUsers(Database::get()));
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Audit Trail gagal"), e, windowTitle());
    }
}

void AuditTrail::ShowDetail()
{
    QListWidgetItem *c = m_criteria->currentItem();
    // The criterion is shown only when the current row is also selected; with none, the label
    // reads "Akses User ke Sistem: ".
    m_detail->setText(m_type->currentText() + QStringLiteral(": ") + (c && c->isSelected() ? c->text() : QString()));
}

void AuditTrail::cbReportType_Click()
{
    ShowDetail();
    if (m_type->currentIndex() != 0)
        return;
    const QStringList items{QStringLiteral("Login Sistem"), QStringLiteral("Logout Sistem")};
    // Rows already present are renamed, not replaced, so their selection is kept. Missing rows are
    // appended, and any rows beyond the two are removed below.
    for (int i = 0; i < items.size(); ++i) {
        if (i < m_criteria->count())
            m_criteria->item(i)->setText(items[i]);
        else
            m_criteria->addItem(items[i]);
    }
    while (m_criteria->count() > items.size())
        delete m_criteria->takeItem(items.size());
}

void AuditTrail::cmdOK_Click()
{
    if (m_type->currentIndex() == 0)
        PrintAudit(0);
}

void AuditTrail::PrintAudit(int reportType)
{
    if (reportType != 0)
        return;
    const QDate start = m_start->date(), end = m_end->date();
    if (!start.isValid() || !end.isValid()) {
        ui::critical(this, QStringLiteral("Tanggal tidak valid"), windowTitle());
        return;
    }
    QListWidgetItem *c = m_criteria->currentItem();
    // Row 0 is the log-in criterion and row 1 the log-out one. With no selected row, nothing is
    // printed and no message is shown.
    const int criterion = c && c->isSelected() ? m_criteria->row(c) : -1;
    if (criterion < 0)
        return;
    QListWidgetItem *u = m_users->currentItem();
    // No selected user gives an empty text, which is still passed through Schema::userIdKey.
    const QString user = u && u->isSelected() ? u->text() : QStringLiteral("");
    // Whole days: from the start day's midnight up to, not including, the midnight after the end day.
    // The rows are matched by the folded id, as the sign-in matches users.
    ui::showReport(this, criterion == 0 ? QStringLiteral("rptAksesUser") : QStringLiteral("rptLogoutUser"),
                   {Schema::userIdKey(user), start, end.addDays(1)});
}
