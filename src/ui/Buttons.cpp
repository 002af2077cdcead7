#include "ui/Buttons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QHBoxLayout *buttonRow(const QList<QWidget *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QWidget *b : buttons)
        row->addWidget(b);
    return row;
}

DialogButtons okCancelHelp(QWidget *parent)
{
    DialogButtons b;
    b.ok = pushButton(parent, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    b.cancel = pushButton(parent, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    b.help = pushButton(parent, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    b.row = buttonRow({b.ok, b.cancel, b.help});
    return b;
}

} // namespace ui
