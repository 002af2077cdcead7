#pragma once

#include "db/Database.h"

#include <QSemaphore>
#include <QSqlDriver>
#include <QThread>
#include <atomic>
#include <sqlite3.h>
#include <thread>

// Another connection holds the lock an operation on `waiter` has to wait for, from a thread of
// its own, until it sees the operation waiting; then it lets go. On SQLite that is the book's
// write lock (as a backup or the sqlite3 tool holds it), and the operation is seen waiting when
// SQLite calls the busy handler of its connection: an operation that read first is never
// called, it fails at once. On PostgreSQL it is the run lock `key` of another desktop, seen
// waiting in pg_locks. Tests that use it link SQLite::SQLite3.
class OutsideWriteLock
{
public:
    OutsideWriteLock(Database &waiter, const QString &key) : m_key(key)
    {
        m_source = waiter.source();
        m_source.name = QStringLiteral("OutsideWriteLock");
        m_postgres = waiter.dialect().isPostgres();
        if (m_postgres) {
            m_pid = waiter.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        } else {
            m_waiter = *static_cast<sqlite3 *const *>(waiter.handle().driver()->handle().constData());
            sqlite3_busy_handler(m_waiter, &OutsideWriteLock::busy, this);
        }
        m_thread = std::thread([this] { hold(); });
        m_held.acquire();
    }
    ~OutsideWriteLock()
    {
        m_done = true;
        m_release.release();
        m_thread.join();
        if (m_waiter)
            sqlite3_busy_timeout(m_waiter, m_source.busyTimeoutMs);
    }
    OutsideWriteLock(const OutsideWriteLock &) = delete;
    OutsideWriteLock &operator=(const OutsideWriteLock &) = delete;

    // Whether the operation waited for the lock, which was then let go.
    bool waited() const { return m_waited; }

private:
    void hold()
    {
        Database &db = Database::open(m_source);
        db.begin();
        if (m_postgres)
            db.lockRun(m_key);
        else
            db.exec(QStringLiteral("DELETE FROM TABELAKUN WHERE 0 = 1"));
        m_held.release();
        if (m_postgres) {
            while (!m_done &&
                   !db.exists(QStringLiteral("SELECT 1 FROM pg_locks WHERE pid = ? AND NOT granted"), {m_pid}))
                QThread::msleep(2);
            m_waited = !m_done;
        } else {
            m_release.acquire();
        }
        db.commit();
        Database::close(m_source.name);
    }
    // Runs on the waiting operation's thread.
    static int busy(void *self, int tries)
    {
        auto *lock = static_cast<OutsideWriteLock *>(self);
        if (tries == 0) {
            lock->m_waited = true;
            lock->m_release.release();
        }
        sqlite3_sleep(1);
        return tries < 60000; // only a bound: the holder lets go as soon as it is told
    }

    QString m_key;
    DataSource m_source;
    bool m_postgres = false;
    qint64 m_pid = 0;
    sqlite3 *m_waiter = nullptr;
    std::thread m_thread;
    QSemaphore m_held, m_release;
    std::atomic<bool> m_done{false}, m_waited{false};
};
