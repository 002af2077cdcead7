#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QRect>
#include <QTimer>
#include <functional>
#include <optional>

class QPushButton;
class QTabWidget;
class QPlainTextEdit;
class CreditsBox;

// The program's About window: product and contact links, credits that scroll
// up through their box, the version history and the legal warning.
class FrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAbout(QWidget *parent = nullptr);

    static QString webAddress();
    static QString creditsText();

    // The scroll, driven by a poll timer; tests call scrollTick() themselves
    // with their own clock (milliseconds).
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    void startScroll();
    bool scrollTick();
    bool scrolling() const { return !m_stopScroll; }
    QRect textRect() const { return m_rect; }
    int textHeight() const { return m_textHeight; }
    int boxHeight() const;

    static constexpr int StepSpacingMs = 15; // a step needs more than this since the last

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildInfoPage();

    QTabWidget *m_tabs = nullptr;
    CreditsBox *m_credits = nullptr;
    QPlainTextEdit *m_history = nullptr;
    QPushButton *m_ok = nullptr;
    QTimer m_poll;
    QElapsedTimer m_since;
    std::function<qint64()> m_clock;
    bool m_stopScroll = false;
    bool m_started = false;
    QRect m_rect;
    int m_textHeight = 0;
    std::optional<qint64> m_lastStep;
};
