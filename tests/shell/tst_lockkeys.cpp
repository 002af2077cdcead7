#include "shell/ui/FrmMain.h"
#include "shell/ui/LockKeys.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The Caps Lock and Num Lock panels on an X11 display of the test's own: the
// keys are pressed through the X test extension (xdotool) and the panels follow.
class TestLockKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void panelsFollowTheKeys();
};

namespace {

// A virtual X server for this run only; its display number is the one it picked.
class Xvfb
{
public:
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "800x600x24",
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (m_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            stop();
            return false;
        }
        m_display = ":" + number;
        return true;
    }
    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }
    ~Xvfb() { stop(); }
    const std::string &display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

void press(const char *key)
{
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)}), 0);
}

} // namespace

void TestLockKeys::initTestCase()
{
    isolateTestEnvironment();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("No X11 display: Xvfb is not installed");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
}

void TestLockKeys::panelsFollowTheKeys()
{
    QVERIFY(LockKeys::forDisplay());
    FrmMain w;
    QLabel *caps = w.panel(3);
    QLabel *num = w.panel(4);
    const auto shows = [&](bool capsOn, bool numOn) {
        QTRY_COMPARE(caps->isEnabled(), capsOn);
        QTRY_COMPARE(num->isEnabled(), numOn);
        QCOMPARE(caps->text(), QString("CAPS"));
        QCOMPARE(num->text(), QString("NUM"));
    };
    // A new server starts with both keys off.
    shows(false, false);
    struct Step
    {
        const char *key;
        bool caps;
        bool num;
    };
    const Step steps[] = {
        {"Caps_Lock", true, false}, {"Num_Lock", true, true}, {"Caps_Lock", false, true}, {"Num_Lock", false, false}};
    for (const Step &s : steps) {
        press(s.key);
        shows(s.caps, s.num);
    }
    // A main window opened while a key is on shows it at once.
    press("Caps_Lock");
    QTRY_VERIFY(LockKeys::forDisplay()->state().caps);
    FrmMain second;
    QVERIFY(second.panel(3)->isEnabled());
    QVERIFY(!second.panel(4)->isEnabled());
    press("Caps_Lock");
}

int main(int argc, char **argv)
{
    // The suite runs offscreen; this test brings its own display where it can.
    Xvfb server;
    if (server.start()) {
        qputenv("DISPLAY", QByteArray::fromStdString(server.display()));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    TestLockKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lockkeys.moc"
