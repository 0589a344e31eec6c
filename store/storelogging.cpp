/*
 * Keeps a per-thread stack of StoreRetry objects, the innermost current, and sends each
 * StoreRefusal's text either out as a warning or, under a retry, into that retry and a debug line.
 */
#include "storelogging.h"

Q_LOGGING_CATEGORY(lcStore, "veskaro.store", QtInfoMsg)

namespace {
thread_local StoreRetry *t_retry = nullptr;
} // namespace

// Each retry remembers the one it nests in and becomes current; the destructor puts that one back,
// so nested retries must end in the reverse order of their making.
StoreRetry::StoreRetry(Wait wait) : m_wait(wait), m_outer(t_retry) { t_retry = this; }

StoreRetry::~StoreRetry() { t_retry = m_outer; }

StoreRetry *StoreRetry::current() { return t_retry; }

StoreRefusal::~StoreRefusal()
{
    // QDebug puts a space after each streamed item, so the text ends in one that is cut here.
    const QString text = m_text.trimmed();
    StoreRetry *retry = StoreRetry::current();
    if (!retry) {
        qCWarning(lcStore).noquote() << text;
        return;
    }
    if (retry->m_refusal.isEmpty())
        retry->m_refusal = text;
    qCDebug(lcStore).noquote() << text;
}
