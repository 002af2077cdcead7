/*
 * Formats amounts for display and sizes money labels, grid columns and line edits so the widest
 * amount fits whole. Each width starts from widestDigitText measuring widestMoney(), then adds the
 * control's own margins and frame width plus a few fixed pixels.
 */
#include "ui/Display.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <limits>

namespace ui {

const QLocale &displayLocale()
{
    static const QLocale l(QLocale::English, QLocale::UnitedStates);
    return l;
}

QString money(Money m)
{
    return m.format(QString::fromLatin1(MoneyPattern));
}

QString inexactAmount()
{
    return QStringLiteral("(nilai tidak tepat)");
}

QString widestMoney()
{
    // The minimum raw value has the largest magnitude of any qint64 and is negative, so its text
    // has the most digits and the parentheses as well.
    return money(Money::fromRaw(std::numeric_limits<qint64>::min()));
}

namespace {

int widestDigitText(const QFontMetrics &fm, const QString &text)
{
    // Digits are of one width in most fonts, but not in all: measure with the widest.
    int digit = 0;
    QChar widest = QLatin1Char('0');
    for (char d = '0'; d <= '9'; ++d) {
        const int w = fm.horizontalAdvance(QLatin1Char(d));
        if (w > digit) {
            digit = w;
            widest = QLatin1Char(d);
        }
    }
    // Replacing every digit with the widest one bounds any number of the same layout. For example,
    // if '4' is widest, "(1,234.50)" is measured as "(4,444.44)".
    QString t = text;
    for (QChar &c : t)
        if (c.isDigit())
            c = widest;
    return fm.horizontalAdvance(t);
}

} // namespace

int moneyLabelWidth(const QLabel *label)
{
    const QMargins m = label->contentsMargins();
    // The margin counts on both sides, and a negative indent counts as zero.
    const int margin = label->margin() * 2 + qMax(label->indent(), 0);
    return widestDigitText(label->fontMetrics(), widestMoney()) + m.left() + m.right() + margin +
           2 * label->frameWidth() + 4;
}

void fitMoney(QLabel *label)
{
    // Never narrows a label that is already wider than needed.
    label->setFixedWidth(qMax(label->width(), moneyLabelWidth(label)));
}

int moneyColumnWidth(const QTableView *grid)
{
    // The item delegate keeps a focus margin on both sides of the text.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return widestDigitText(grid->fontMetrics(), widestMoney()) + 2 * margin + 4;
}

void fitMoneyColumns(QTableView *grid, const QList<int> &amountColumns, int stretchColumn)
{
    QHeaderView *h = grid->horizontalHeader();
    const int width = moneyColumnWidth(grid);
    for (int c : amountColumns) {
        h->setSectionResizeMode(c, QHeaderView::Fixed);
        // The header's own size hint wins when its title is wider than any amount.
        grid->setColumnWidth(c, qMax(width, h->sectionSizeHint(c)));
    }
    if (stretchColumn >= 0)
        h->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    grid->setTextElideMode(Qt::ElideRight);
}

void fitText(QLineEdit *box, const QString &widest)
{
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QMargins tm = box->textMargins();
    const QMargins cm = box->contentsMargins();
    // The line edit keeps two pixels of its own beside the text on each side.
    const int text = widestDigitText(box->fontMetrics(), widest) + tm.left() + tm.right() + cm.left() + cm.right() + 4;
    const QSize needed = box->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, box->height()), box);
    const int width = qMax(needed.width(), text + 2 * opt.lineWidth) + 2;
    // A box that is already fixed (minimum equals maximum) stays fixed and can only widen. Any
    // other box only has its minimum raised.
    if (box->minimumWidth() == box->maximumWidth())
        box->setFixedWidth(qMax(box->maximumWidth(), width));
    else
        box->setMinimumWidth(qMax(box->minimumWidth(), width));
}

} // namespace ui
