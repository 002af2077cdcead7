#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;
class QProgressBar;

// The small please-wait window that stands while a heavy window loads.
class Loading : public QFrame
{
    Q_OBJECT
public:
    explicit Loading(QWidget *parent = nullptr);

    bool Selesai() const { return m_selesai; }
    void setSelesai(bool v) { m_selesai = v; }
    void setStatus(const QString &text);
    QString status() const;

    // Loads the target window behind the please-wait window and then shows it
    // modally. A request while another wait runs is ignored. False when the
    // target is not available.
    static bool road(QWidget *mainWindow, const QString &title, const QString &target);
    static bool isWaiting();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private Q_SLOTS:
    void onTimer();

private:
    QLabel *m_label1;
    QLabel *m_status;
    QProgressBar *m_progress;
    QTimer m_delay;
    bool m_selesai = false;
};
