/*
 * Shows a dashboard feature as a 48-pixel tile lettered from its caption. Mouse input becomes
 * clicked and doubleClicked signals, and a flag stops the release that ends a double click from
 * also counting as a click.
 */
#include "shell/ui/DashboardIcon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace {

// Two letters from the caption on a coloured tile: a picture per feature
// without shipping image files.
QPixmap tile(const QString &caption, const QColor &colour)
{
    const QStringList words = caption.simplified().split(' ', Qt::SkipEmptyParts);
    QString letters;
    for (const QString &w : words) {
        if (letters.size() == 2)
            break;
        // Each word starting with a letter or digit gives its first character, but numbers longer
        // than two characters are skipped: "Jurnal Kas Masuk" gives "JK".
        if (w[0].isLetterOrNumber() && !(w.size() > 2 && w[0].isDigit()))
            letters += w[0].toUpper();
    }
    // "Saldo Awal Tahun 2003" and its siblings: "Aw03", "Ak03".
    if (words.size() >= 2 && words.last().size() == 4 && words.last()[0].isDigit())
        letters = words[1].left(2) + words.last().right(2);
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(2, 2, 44, 44), 9, 9);
    QLinearGradient g(0, 0, 0, 48);
    g.setColorAt(0, colour.lighter(130));
    g.setColorAt(1, colour.darker(115));
    p.fillPath(path, g);
    p.setPen(QPen(colour.darker(160), 1));
    p.drawPath(path);
    p.setPen(Qt::white);
    QFont f;
    f.setBold(true);
    // Only the year rule can give more than two letters, and those four get a smaller font.
    f.setPixelSize(letters.size() > 2 ? 13 : 18);
    p.setFont(f);
    p.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, letters);
    return pm;
}

} // namespace

DashboardIcon::DashboardIcon(const QString &name, const QString &caption, const QColor &colour, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(name);
    setPixmap(tile(caption, colour));
    setFixedSize(48, 48);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(caption.simplified());
}

void DashboardIcon::mouseReleaseEvent(QMouseEvent *event)
{
    // A double click is one click and one double click, not two clicks.
    if (std::exchange(m_afterDoubleClick, false))
        return;
    // Only a left-button release inside the icon counts, so pressing and then dragging off the
    // icon cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void DashboardIcon::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_afterDoubleClick = true;
    Q_EMIT doubleClicked();
}
