#pragma once
// The store's two locks. StoreWriteMutex guards a file against two threads of this program
// reading, changing and replacing it at once; SettingsFileLock guards it against another
// process writing it through QSettings. Always taken in that order: the mutex first, through a
// StoreWriteLock. LockFileLook judges a lock file by its flock, for SettingsFileLock and the
// start-up sweep of locks left behind, and leaves alone one that is being made.

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>
#include <sys/stat.h>

// Held by the store's writers of Config.ini and the profile files, so that a file is never
// read, changed and replaced by two threads of the program at once.
std::recursive_mutex &StoreWriteMutex();

// StoreWriteMutex held for one write. On the GUI thread the wait for it and for the file locks
// taken under it together end after 1 s, so that the window never waits out a job's longer
// wait for a file lock; on any other thread it waits until the mutex is free.
// Under this thread's StoreRetry that does not wait: tried once.
class StoreWriteLock {
public:
    StoreWriteLock();
    ~StoreWriteLock();
    StoreWriteLock(const StoreWriteLock &) = delete;
    StoreWriteLock &operator=(const StoreWriteLock &) = delete;
    // False when the wait ran out (a warning says so): the write fails then.
    bool isLocked() const { return m_locked; }

private:
    bool m_locked = false;
    bool m_outermost = false;  // this one set the GUI thread's deadline
};

// A lock file younger than this that is empty may be one being taken (QLockFile makes its file,
// then takes the flock, then writes its id): it is busy, and its flock is not tried. A lock
// nobody holds the flock of that names no process of this host (empty, or another host's) is
// taken over once older than this.
constexpr int kSettingsLockStaleMs = 5000;

// The lock every QSettings writer of a file holds across its read, merge and write (a QLockFile
// named after the file, ".lock" added), held by our own writes of such files, so that another
// process writing through QSettings neither loses our change nor has its own lost. Taken after
// StoreWriteMutex. Not recursive: no QSettings write of the same file while it is held.
// The wait has an end: on the GUI thread what is left of its StoreWriteLock's 1 s (1 s
// without one), 10 s on any other (a job, the battery thread), trying again every few
// milliseconds, so that a busy writer beside us cannot keep it for long.
// A lock is held exactly while some process holds its file's flock, whatever the file names,
// or while it is being made. One nobody holds is taken over (an info line names the file and
// whom it named): at once when it names a process of this host that is gone;
// after a short second look when it names one that runs (its holder may be removing it; a try
// that may not wait looks again at its next try instead of pausing); once
// it is a few seconds old when it names none. A lock gone while looked at is tried again, as is
// our own whose flock another's look held as we made it.
// Refused at once: a lock that is no file (a folder, a link), and a lock left that we may not
// open for writing (another user's), as QLockFile opens it to remove it.
// Under this thread's StoreRetry that does not wait: tried once, a lock left still taken over.
class SettingsFileLock {
public:
    explicit SettingsFileLock(const QString &file);
    ~SettingsFileLock();
    SettingsFileLock(const SettingsFileLock &) = delete;
    SettingsFileLock &operator=(const SettingsFileLock &) = delete;
    // False when the lock could not be had (a warning names the lock file and why): the write
    // fails then, as QSettings' would.
    bool isLocked() const { return m_fd >= 0; }

private:
    QString m_path;  // the lock file's
    int m_fd = -1;
};

// Long beside the instants a lock file in use is unheld: between QLockFile's making it and
// taking its flock, and between its letting go of the flock and removing the file. A lock
// nobody holds that may be such a one is looked at again after this pause.
constexpr int kLockSecondLookMs = 100;

// One look at a lock file that QLockFile makes: its text read, its flock tried, and its name
// checked to lead to it still. The flock is not tried on a file empty and young at the first
// look: its maker may be about to take it, and goes on without it if it cannot (QLockFile only
// warns). While Unheld the look holds the flock itself, so that nobody
// takes the file over meanwhile; the file stays open until the look ends, so that its inode
// cannot pass for another file made at the name.
class LockFileLook {
public:
    // Gone: no file at the name, or no longer the one looked at. Making: empty and younger than
    // kSettingsLockStaleMs, its flock not tried.
    enum State { Gone, NoLockFile, Unreadable, Held, Unheld, Making };
    explicit LockFileLook(const QString &path);
    ~LockFileLook();
    LockFileLook(const LockFileLook &) = delete;
    LockFileLook &operator=(const LockFileLook &) = delete;

    State state() const { return m_state; }
    // The process the file names (QLockFile's "<pid>\n<application>\n<host>\n"): pid 0 when it
    // names none (empty, or no number); an empty host is this one.
    qint64 pid() const { return m_pid; }
    QString application() const { return m_application; }
    QString host() const { return m_host; }
    bool namesThisHost() const;
    bool isEmpty() const { return m_text.isEmpty(); }
    // Since the file last changed; negative when its time is ahead.
    qint64 ageMs() const;
    // The file and its text as looked at: a later look that finds the same finds it unchanged.
    QByteArray identity() const;
    // Whether the text differs from the one before lookAgain().
    bool changed() const { return m_changed; }

    // Unheld: our flock let go, for a second look after a pause.
    void letGo();
    // After a pause: a file still empty then is no longer being made, and its flock is tried.
    void lookAgain();
    // Unheld: the file removed under our flock while its name still leads to it. False with
    // errno set (ENOENT: it went meanwhile).
    bool remove();

private:
    void look(bool emptyAPauseAgo);

    QByteArray m_name;
    int m_fd = -1;
    State m_state = Gone;
    struct stat m_info {};
    QByteArray m_text;
    bool m_changed = false;
    qint64 m_pid = 0;
    QString m_application;
    QString m_host;
};

// The lock name last refused because a folder or a link lies there, for the user's message;
// empty once a later lock was tried. The program's own retries (StoreRetry) leave it alone.
QString LockInTheWay();

// Whether a lock's process id names no process of this host: gone, or an id no process can have.
bool NoSuchProcess(qint64 pid);

// ---- testing ----
// The longest wait off the GUI thread, in milliseconds; 0 puts back the 10 s.
void SetSettingsLockWaitForTesting(int offGuiThreadMs);
// Where the hook runs: Made, our own lock file made and its flock not yet taken; Looked, in each
// look at a lock file, its text read and its flock tried, before its name is checked; Removing,
// a lock left about to be removed, before its name is checked again. Tests take, let go of or
// swap the lock there.
enum class LockStep { Made, Looked, Removing };
// An empty function calls nothing.
void SetLockStepsForTesting(std::function<void(LockStep step, const QString &lock)> hook);
