#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

class QFrame;

// The window that stands while the program starts: nine lamps run to and fro
// until the 49th tick, then the sign-in opens.
class FrmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit FrmSplash(QWidget *parent = nullptr);

    static constexpr int LampCount = 9;
    static QColor litColour() { return QColor(0, 255, 0); }
    QColor unlitColour() const;

    void SetLampu(int index, const QColor &colour);
    QColor lampColour(int index) const;
    int lampIndex() const { return m_index; }
    int tickCount() const { return m_ticks; }
    QTimer *timer() { return &m_timer; }

public Q_SLOTS:
    void tick();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QFrame *m_lamps[LampCount];
    QTimer m_timer;
    int m_index = 0;
    int m_ticks = 1;
    bool m_up = true;
};
