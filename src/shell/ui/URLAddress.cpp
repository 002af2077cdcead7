/*
 * A small dialog that edits a label's text in place: the constructor fills the line edit from the
 * target label, OK writes the text back and accepts, and Cancel rejects and leaves the label as it
 * was.
 */
#include "shell/ui/URLAddress.h"

#include "ui/Buttons.h"
#include "ui/EnterKeys.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

URLAddress::URLAddress(QLabel *website, QWidget *parent) : QDialog(parent), m_target(website)
{
    setObjectName(QStringLiteral("URLAddress"));
    setWindowTitle(QStringLiteral("Alamat Website"));
    auto *frame = new QGroupBox(QStringLiteral("Alamat Website"), this);
    m_text = new QLineEdit(frame);
    m_text->setObjectName(QStringLiteral("txtWebSite"));
    m_text->setAccessibleName(QStringLiteral("Alamat Website"));
    m_text->setMinimumWidth(320);
    auto *fl = new QVBoxLayout(frame);
    fl->addWidget(m_text);
    m_ok = ui::pushButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    m_cancel = ui::pushButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    auto *buttons = ui::buttonRow({m_ok, m_cancel});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &URLAddress::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_text->setText(m_target->text());
    ui::installEnterKeys(this);
}

void URLAddress::cmdOK_Click()
{
    // Trimmed so that blanks typed around the address never reach the label; an entry of blanks
    // only leaves the label empty.
    m_target->setText(m_text->text().trimmed());
    accept();
}
