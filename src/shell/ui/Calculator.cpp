/*
 * Builds a fixed-size calculator dialog: a readout label above a grid of buttons, each sending its
 * caption to CalculatorEngine, which keeps all the arithmetic state. After every press the readout
 * is refreshed from the engine, and any engine message appears as a warning. The Decimal key and
 * the engine share the display locale's decimal point.
 */
#include "shell/ui/Calculator.h"

#include "ui/Display.h"
#include "ui/Ui.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int KeySize = 36; // 480 twips, with room for today's fonts
}

// The engine gets the first character of the locale's decimal point, the same text the Decimal key
// shows, so that key's caption is recognised.
Calculator::Calculator(QWidget *parent) : QDialog(parent), m_engine(ui::displayLocale().decimalPoint().at(0))
{
    setObjectName(QStringLiteral("Calculator"));
    setWindowTitle(QStringLiteral("Calculator"));

    m_readout = new QLabel(m_engine.display(), this);
    m_readout->setObjectName(QStringLiteral("Readout"));
    m_readout->setAccessibleName(QStringLiteral("Display"));
    m_readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_readout->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_readout->setAutoFillBackground(true);
    QPalette pal = m_readout->palette();
    pal.setColor(QPalette::Window, QColor(255, 224, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    m_readout->setPalette(pal);
    QFont f = m_readout->font();
    f.setBold(true);
    f.setPointSize(12);
    m_readout->setFont(f);
    m_readout->setMinimumHeight(30);
    m_readout->setMargin(3);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->addWidget(m_readout, 0, 0, 1, 5);

    // Keys are created first and placed afterwards, so creation order does not fix the grid order.
    // Object names follow the array index: Operator_2 is "X" and Operator_4 is "=".
    QPushButton *digits[10];
    for (int i = 0; i < 10; ++i)
        digits[i] = key(QStringLiteral("Number_%1").arg(i), QString::number(i));
    const QString ops[] = {QStringLiteral("/"), QStringLiteral("+"), QStringLiteral("X"), QStringLiteral("-"),
                           QStringLiteral("=")};
    QPushButton *op[5];
    for (int i = 0; i < 5; ++i)
        op[i] = key(QStringLiteral("Operator_%1").arg(i), ops[i]);

    const auto place = [grid](QPushButton *b, int row, int col, int span = 1) {
        grid->addWidget(b, row, col, 1, span);
    };
    place(digits[7], 1, 0);
    place(digits[8], 1, 1);
    place(digits[9], 1, 2);
    place(key(QStringLiteral("Cancel"), QStringLiteral("C")), 1, 3);
    place(key(QStringLiteral("CancelEntry"), QStringLiteral("CE")), 1, 4);
    place(digits[4], 2, 0);
    place(digits[5], 2, 1);
    place(digits[6], 2, 2);
    place(op[1], 2, 3);
    place(op[3], 2, 4);
    place(digits[1], 3, 0);
    place(digits[2], 3, 1);
    place(digits[3], 3, 2);
    place(op[2], 3, 3);
    place(op[0], 3, 4);
    place(digits[0], 4, 0, 2);
    // The 0 key spans two columns, so its width is two keys plus one gap: 2 × 36 plus the grid's
    // horizontal spacing.
    digits[0]->setFixedWidth(2 * KeySize + grid->horizontalSpacing());
    place(key(QStringLiteral("Decimal"), ui::displayLocale().decimalPoint()), 4, 2);
    place(op[4], 4, 3);
    place(key(QStringLiteral("Percent"), QStringLiteral("%")), 4, 4);
    // The dialog takes exactly the grid's size and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton *Calculator::key(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setFixedSize(KeySize, KeySize);
    b->setAutoDefault(false);
    // The handler reads the button's text at click time, so the engine receives the caption, for
    // example "X" for multiply or the locale's decimal point.
    connect(b, &QPushButton::clicked, this, [this, b] { pressed(b->text()); });
    return b;
}

void Calculator::pressed(const QString &caption)
{
    m_engine.press(caption);
    // The message is checked after every press, and the readout is updated even when a warning was
    // shown.
    if (!m_engine.message().isEmpty())
        ui::warning(this, m_engine.message(), QStringLiteral("Calculator"));
    m_readout->setText(m_engine.display());
}

QString Calculator::readout() const
{
    return m_readout->text();
}

void Calculator::keyPressEvent(QKeyEvent *event)
{
    // Mouse keys only: Escape does not close the window as it would a dialog.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
