#pragma once
// The log category of the configuration store, "veskaro.store". Its debug lines are off unless
// QT_LOGGING_RULES turns them on ("veskaro.store.debug=true"); warnings always show.
// Also how the store tells why a write was refused, and StoreRetry, under which that is told
// once by the caller instead.

#include <QDebug>
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

// A write the program retries by itself until it lands, tried on this thread while one lives:
// the store's locks are tried once, without a wait (a lock the store's stale rule lets it take
// over is still taken over), and why the write was refused is noted here and logged at debug
// level only, for the caller to report once. OneWait keeps the store's usual bounded waits.
class StoreRetry {
public:
    enum Wait { NoWait, OneWait };
    explicit StoreRetry(Wait wait = NoWait);
    ~StoreRetry();
    StoreRetry(const StoreRetry &) = delete;
    StoreRetry &operator=(const StoreRetry &) = delete;

    // Why the write tried under it was refused, as the store would have warned it: the first
    // cause met, empty when none was.
    QString refusal() const { return m_refusal; }
    // The retry living on this thread, if any.
    static StoreRetry *current();
    bool waits() const { return m_wait == OneWait; }

private:
    friend class StoreRefusal;
    Wait m_wait;
    QString m_refusal;
    StoreRetry *m_outer;
};

// Why a write was refused, streamed as into qCWarning: a warning when it goes out of scope, or
// under a StoreRetry a debug line noted there.
class StoreRefusal {
public:
    StoreRefusal() = default;
    ~StoreRefusal();
    StoreRefusal(const StoreRefusal &) = delete;
    StoreRefusal &operator=(const StoreRefusal &) = delete;
    template <typename T>
    StoreRefusal &operator<<(const T &value)
    {
        QDebug(&m_text) << value;
        return *this;
    }

private:
    QString m_text;
};
