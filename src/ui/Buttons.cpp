/*
 * Builds the shared dialog parts: named push buttons, a right-aligned button row, the
 * OK/Cancel/Help trio and a progress frame. It also provides onChosen, which ties a handler to an
 * option button.
 */
#include "ui/Buttons.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <memory>

#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

void onChosen(QAbstractButton *option, QObject *context, std::function<void()> chosen)
{
    // A click on the option already chosen changes no state, yet sets the window up again.
    auto wasChosen = std::make_shared<bool>(false);
    QObject::connect(option, &QAbstractButton::pressed, context,
                     [option, wasChosen] { *wasChosen = option->isChecked(); });
    QObject::connect(option, &QAbstractButton::toggled, context, [chosen](bool on) {
        if (on)
            chosen();
    });
    QObject::connect(option, &QAbstractButton::clicked, context, [option, wasChosen, chosen] {
        if (*wasChosen && option->isChecked())
            chosen();
        *wasChosen = false;
    });
}

QHBoxLayout *buttonRow(const QList<QWidget *> &buttons)
{
    auto *row = new QHBoxLayout;
    // The leading stretch takes the free space, which pushes the buttons to the right edge.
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

ProgressFrame progressFrame(QWidget *parent, int max)
{
    auto *frame = new QGroupBox(QStringLiteral("Progress"), parent);
    auto *bar = new QProgressBar(frame);
    bar->setObjectName(QStringLiteral("ProgressBar"));
    bar->setAccessibleName(QStringLiteral("Progress"));
    // The bar starts empty, at 0 of max.
    bar->setRange(0, max);
    bar->setValue(0);
    auto *status = new QLabel(frame);
    status->setObjectName(QStringLiteral("lblProgress"));
    auto *l = new QVBoxLayout(frame);
    l->addWidget(bar);
    l->addWidget(status);
    return {frame, bar, status};
}

} // namespace ui
