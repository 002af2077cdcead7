#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

struct JournalTables;

// Posting sits in a higher subsystem: the composition root hands its routine in
// here, and the journal windows' Posting button calls it for the shown journal.
// The routine throws DbError, or PostingRefused with what to tell the user.
using PostJournalFn = std::function<void(const JournalTables &, const QString &nomorJurnal)>;

class PostingRefused : public std::runtime_error
{
public:
    explicit PostingRefused(const QString &message, const QString &title = QString());
    const QString &message() const { return m_message; }
    const QString &title() const { return m_title; }

private:
    QString m_message;
    QString m_title;
};

// An empty function takes the routine away again.
void setPostJournal(PostJournalFn fn);
const PostJournalFn &postJournal();
