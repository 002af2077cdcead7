#pragma once

#include "db/Database.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <grp.h>
#include <iostream>
#include <pwd.h>
#include <string>
#include <unistd.h>

// A second program on a SQLite book: the test binary run as a child with HoldMode and the
// book's file, optionally as another system user. A test's main() hands the child to
// holdBook().
namespace OtherProgramKit {

inline const char *const HoldMode = "--hold-book";

inline DataSource book(const QString &file, const QString &name = QString::fromLatin1(DataSource::Akuntansi))
{
    DataSource ds;
    ds.name = name;
    ds.driver = Dialect::Sqlite;
    ds.file = file;
    return ds;
}

// The child: opens the book, says "open" and keeps it until its input closes; or says
// "refused" with the message and ends with 3.
inline int holdBook(const QString &file)
{
    try {
        Database::open(book(file));
    } catch (const DbError &e) {
        std::cout << "refused\n" << e.message().toStdString() << std::endl;
        return 3;
    }
    std::cout << "open" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    Database::closeAll();
    return 0;
}

// Another system user to run the other program as: only root can become one.
inline const passwd *otherUser()
{
    return ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
}

} // namespace OtherProgramKit

struct OtherProgram
{
    QProcess process;
    // As another system user when `user` is given.
    explicit OtherProgram(const QString &file, const passwd *user = nullptr)
    {
        if (user) {
            const uid_t uid = user->pw_uid;
            const gid_t gid = user->pw_gid;
            process.setChildProcessModifier([uid, gid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(9);
            });
        }
        process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(OtherProgramKit::HoldMode), file});
    }
    ~OtherProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;
    // What the child said first: "open" or "refused".
    QString answer()
    {
        while (!process.canReadLine() && process.waitForReadyRead(60000)) {
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    // Why a refused program was refused, once it has ended.
    QString refusal()
    {
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAll());
    }
    void end()
    {
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
    }
};
