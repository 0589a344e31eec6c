#pragma once
// Single-instance guard: a named lock held for the life of the process.
// On Linux it is an flock() on a file in $XDG_RUNTIME_DIR, or where that is not set (or names
// no folder of the user's alone) in a folder of the user's own under the home's cache folder
// ($XDG_CACHE_HOME or ~/.cache, then mousecfg-runtime, mode 0700), so that the kernel drops it
// when the process dies, however it dies, and no other user's file stands in the way: another
// user cannot make a folder in the home, as one can in the temporary folder. A cache folder
// others may write (one in a shared tmpfs; its group only where that is the user's own
// private group) or another user owns is refused, with nothing made in it, as is a lock file
// another user owns.
// Windows used a named mutex.

#include <QString>

class InstanceGuard {
public:
    explicit InstanceGuard(const QString &name);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard &) = delete;
    InstanceGuard &operator=(const InstanceGuard &) = delete;

    // False when another process already holds a guard of the same name, or when it could not
    // be taken at all: failure() says why then.
    bool acquired() const { return m_fd >= 0; }
    // Empty unless the guard could not be taken for another reason than a running copy.
    QString failure() const { return m_failure; }

private:
    int m_fd = -1;
    QString m_failure;
};
