/*
 * Keeps one posting routine in a function-local static, which setPostJournal replaces and
 * postJournal hands out by reference.
 */
#include "journals/JournalPosting.h"

PostingRefused::PostingRefused(const QString &message, const QString &title)
    : std::runtime_error(message.toStdString()), m_message(message), m_title(title)
{
}

namespace {
PostJournalFn &routine()
{
    static PostJournalFn fn;
    return fn;
}
} // namespace

void setPostJournal(PostJournalFn fn)
{
    routine() = std::move(fn);
}

const PostJournalFn &postJournal()
{
    return routine();
}
