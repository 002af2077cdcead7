#pragma once

#include <QLabel>

// A picture on the dashboard; it reports single and double clicks.
class DashboardIcon : public QLabel
{
    Q_OBJECT
public:
    DashboardIcon(const QString &name, const QString &caption, const QColor &colour, QWidget *parent);

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_afterDoubleClick = false;
};
