/*
 * Edits the six security-policy numbers. The table and PolicyStore::Captions together build one
 * digits-only box per value: the first five go in the password group and the sixth goes alone in
 * the time-out group. The constructor fills the boxes from the stored row, with a NULL value shown
 * as an empty box. OK runs PolicyStore::validate, which gives the message, its title and the index
 * of the box to focus. The values are then saved against those first loaded, and a conflict leaves
 * the dialog open.
 */
#include "security/ui/FrmSecuritySetting.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "security/SecurityPolicy.h"
#include "shell/ui/FrmMain.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/KeyFilters.h"
#include "ui/Ui.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Names and units; the captions are the policy's own (PolicyStore::Captions), in the same order.
struct Box
{
    const char *name, *unit;
};
// The index order is the value order that validate and save use: 0 expiry, 1 tries, 2 minimum, 3
// maximum, 4 cycle day, 5 time-out.
const Box Boxes[6] = {{"txtExpired", "days"},       {"txtTries", "times"},      {"txtMinimum", "characters"},
                      {"txtMaximum", "characters"}, {"txtCycleDay", "days"}, {"txtTimeOut", "minutes"}};

} // namespace

FrmSecuritySetting::FrmSecuritySetting(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSecuritySetting"));
    setWindowTitle(QStringLiteral("Security Setting"));
    auto *password = new QGroupBox(QStringLiteral("Password Setting"), this);
    auto *timeout = new QGroupBox(QStringLiteral("Application Time Out"), this);
    auto *pg = new QGridLayout(password);
    auto *tg = new QGridLayout(timeout);
    for (int i = 0; i < 6; ++i) {
        QGridLayout *grid = i < 5 ? pg : tg;
        // The time-out box, index 5, takes row 0 of its own group.
        const int row = i < 5 ? i : 0;
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(Boxes[i].name));
        // Three digits at most, so up to 999 can be typed. The range itself is checked by
        // validate.
        e->setMaxLength(3);
        e->setMaximumWidth(60);
        ui::digitsOnly(e);
        auto *l = new QLabel(QString::fromLatin1(PolicyStore::Captions[i]));
        l->setBuddy(e);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(Boxes[i].unit)), row, 2);
        m_boxes[i] = e;
    }
    const ui::DialogButtons b = ui::okCancelHelp(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(password);
    layout->addWidget(timeout);
    layout->addLayout(b.row);
    connect(b.ok, &QPushButton::clicked, this, &FrmSecuritySetting::cmdOK_Click);
    connect(b.cancel, &QPushButton::clicked, this, &FrmSecuritySetting::cmdCancel_Click);
    ui::installEnterKeys(this);
    try {
        m_loaded = PolicyStore::stored(Database::get());
        for (int i = 0; i < 6; ++i)
            m_boxes[i]->setText(m_loaded.value(i).isNull() ? QString() : QString::number(m_loaded.value(i).toInt()));
    } catch (const DbError &e) {
        // After a failed read the dialog still opens with empty boxes.
        ui::databaseFailure(this, QStringLiteral("Security Setting gagal dibaca"), e, windowTitle());
    }
}

void FrmSecuritySetting::cmdOK_Click()
{
    QStringList texts;
    for (QLineEdit *e : m_boxes)
        texts << e->text();
    QString title;
    int box = 0;
    const QString refusal = PolicyStore::validate(texts, &title, &box);
    if (!refusal.isEmpty()) {
        ui::critical(this, refusal, title);
        // validate reports the index of the failing box, so the cursor lands on the value to
        // correct.
        m_boxes[box]->setFocus();
        return;
    }
    QList<int> values;
    for (const QString &t : texts)
        values << t.trimmed().toInt();
    Sql::RowEdit::Result result;
    try {
        // The typed values are compared with m_loaded, so only the changed values are written.
        result = PolicyStore::save(Database::get(), m_loaded, values);
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("Security Setting gagal disimpan"), e, windowTitle());
        return;
    }
    if (result == Sql::RowEdit::Result::Conflict) {
        // Nothing written; the boxes keep what was typed.
        ui::critical(this, Sql::RowEdit::conflictText(windowTitle()), windowTitle());
        return;
    }
    accept();
}

void FrmSecuritySetting::cmdCancel_Click()
{
    if (FrmMain *main = FrmMain::instance())
        main->setStatusText(QStringLiteral("Ready..."));
    reject();
}
