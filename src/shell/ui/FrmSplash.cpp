/*
 * Frameless splash window, 480 by 300 and centred on the primary screen, that paints a gradient
 * with three lines of text and animates a row of lamp frames. A repeating timer calls tick(),
 * which unlights the current lamp, steps the index one way to the last lamp and back to the first,
 * and lights the new one. When the tick count reaches 50, the timer stops, the splash closes and
 * the registry's "frmLogin" window opens.
 */
#include "shell/ui/FrmSplash.h"

#include "ui/Ui.h"
#include "ui/WindowRegistry.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

FrmSplash::FrmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(480, 300);
    for (int i = 0; i < LampCount; ++i) {
        m_lamps[i] = new QFrame(this);
        m_lamps[i]->setObjectName(QStringLiteral("shpArr_%1").arg(i));
        m_lamps[i]->setFrameShape(QFrame::Box);
        // Lamps sit 40 pixels apart from x = 60, so lamp 8 spans 380 to 408, inside the 480-pixel
        // width.
        m_lamps[i]->setGeometry(60 + i * 40, 250, 28, 12);
        m_lamps[i]->setAutoFillBackground(true);
        SetLampu(i, unlitColour());
    }
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
    // Lamp 0 is lit to match m_index, which starts at 0.
    SetLampu(0, litColour());
    m_timer.setObjectName(QStringLiteral("tmrTimer"));
    connect(&m_timer, &QTimer::timeout, this, &FrmSplash::tick);
    m_timer.start(ui::timing().splashTickMs);
}

QColor FrmSplash::unlitColour() const
{
    return palette().color(QPalette::Inactive, QPalette::Mid);
}

void FrmSplash::SetLampu(int index, const QColor &colour)
{
    QPalette p = m_lamps[index]->palette();
    p.setColor(QPalette::Window, colour);
    m_lamps[index]->setPalette(p);
}

QColor FrmSplash::lampColour(int index) const
{
    return m_lamps[index]->palette().color(QPalette::Window);
}

void FrmSplash::tick()
{
    SetLampu(m_index, unlitColour());
    if (m_up) {
        // With nine lamps the index runs 0 to 8, turns, runs back to 0 and turns again, so each
        // end lamp is lit for one tick per pass.
        if (++m_index >= LampCount - 1)
            m_up = false;
    } else {
        if (--m_index <= 0)
            m_up = true;
    }
    SetLampu(m_index, litColour());
    // m_ticks starts at 1, so the 49th tick brings it to 50 and ends the animation.
    if (++m_ticks != 50)
        return;
    m_timer.stop();
    close();
    // Only a signed-in user reaches the main window: the sign-in opens it.
    if (QWidget *login = ui::createWindow(QStringLiteral("frmLogin"), nullptr)) {
        // createWindow can return null, in which case nothing opens after the splash closes.
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
    }
}

void FrmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x1d, 0x3f, 0x6e));
    g.setColorAt(1, QColor(0x0b, 0x1a, 0x30));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 60, width(), 60), Qt::AlignCenter, QStringLiteral("Tirasol"));
    f.setPointSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 130, width(), 30), Qt::AlignCenter, QStringLiteral("Sistem Akuntansi Dana Pensiun"));
    p.drawText(QRect(0, 160, width(), 30), Qt::AlignCenter, QStringLiteral("DANA PENSIUN BENTARSA"));
}
