#include "stagedfile.h"

#include "storelocks.h"
#include "storelogging.h"
#include "temporarynames.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<unsigned> g_tempCounter{0};
std::function<void(const QString &)> g_beforeCommit;
std::function<bool(const QString &)> g_syncFails;
std::function<bool(const QString &)> g_commitFails;

// A warning naming the error of the call that just failed: errno is kept before the log's own
// work, which may change it, begins.
void warnFailed(const char *what, const QString &file)
{
    const int error = errno;
    StoreRefusal() << what << file << ":" << strerror(error);
}

// The kernel's rule for links in a sticky folder that anyone may write (fs.protected_symlinks),
// which it applies only to the links it follows itself: the user's own, or the folder owner's.
bool mayFollow(const QString &link, const struct stat &linkInfo)
{
    struct stat folder {};
    if (::stat(QFile::encodeName(QFileInfo(link).absolutePath()).constData(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folder.st_uid;
}

qint64 millisecondsOf(const timespec &t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; }

// How long a commit waits for the readers of the file it replaced, and how long it gives them
// when it cannot see them.
constexpr int kReadersWaitMs = 200;
constexpr int kUnseenReadersMs = 1;

// The signal of a lease's break, in place of SIGIO, whose default ends the process. The kernel
// drops SIGURG unsent while nothing handles it: no call is interrupted either (EINTR).
constexpr int kLeaseBreakSignal = SIGURG;

// A commit that could not make sure the old text's readers were done: told once per file and
// cause, as every later commit of that file likely meets the same.
void tellUnseenReaders(const QString &file, const QString &why)
{
    static std::mutex mutex;
    static std::set<std::pair<QString, QString>> told;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!told.insert({file, why}).second)
            return;
    }
    qCInfo(lcStore).noquote() << "a slow reader of" << ('"' + file + '"') << "may write over its new text:" << why;
}

// Returns once no other open of the replaced file `fd` remains, or the wait's bound has passed:
// a write lease is granted only to a file's one open, and let go of at once. A QSettings object
// that read the old text keeps it open until it has taken the size and time of what then lies
// at its name. `file` names it in the log.
void waitForReadersOf(int fd, const QString &file)
{
    const auto unseen = [&file](const QString &why) {
        tellUnseenReaders(file, why);
        QThread::msleep(kUnseenReadersMs);
    };
    // Set first: a lease may break as soon as it is granted.
    if (::fcntl(fd, F_SETSIG, kLeaseBreakSignal) != 0) {
        unseen(QStringLiteral("its readers cannot be seen (%1)").arg(strerror(errno)));
        return;
    }
    const QDeadlineTimer deadline(kReadersWaitMs);
    while (::fcntl(fd, F_SETLEASE, F_WRLCK) != 0) {
        if (errno != EAGAIN) {
            // Only the file's owner may lease it; some file systems give no leases.
            unseen(errno == EACCES ? QStringLiteral("another user's file, whose readers cannot be seen")
                                   : QStringLiteral("its readers cannot be seen (%1)").arg(strerror(errno)));
            return;
        }
        if (deadline.hasExpired()) {
            tellUnseenReaders(file, QStringLiteral("still read after %1 ms").arg(kReadersWaitMs));
            return;
        }
        QThread::usleep(100);
    }
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
}

// The file's modification time made later than `ms` (milliseconds, as QSettings compares them),
// when it is not already.
void moveTimePast(int fd, qint64 ms)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || millisecondsOf(info.st_mtim) > ms)
        return;
    const qint64 later = ms + 1;
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(later / 1000), long(later % 1000) * 1000000}};
    ::futimens(fd, times);
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

QString LinkedFile(const QString &path, bool *refused)
{
    if (refused)
        *refused = false;
    QString file = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info {};
        if (::lstat(QFile::encodeName(file).constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return file;
        if (!mayFollow(file, info)) {
            if (refused)
                *refused = true;
            return path;
        }
        file = QFileInfo(file).symLinkTarget();
        if (file.isEmpty())
            return path;
    }
    return path;
}

StagedFile::StagedFile(const QString &target) : m_target(target) {}

StagedFile::~StagedFile()
{
    closeAndRemove();
    closeReplaced();
}

void StagedFile::closeReplaced()
{
    if (m_replaced >= 0)
        ::close(m_replaced);
    m_replaced = -1;
}

void StagedFile::closeAndRemove()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempName.isEmpty())
        ::unlink(m_tempName.constData());
    m_tempName.clear();
}

bool StagedFile::write(const QByteArray &text, Purpose purpose)
{
    closeAndRemove();
    m_synced = false;
    const bool toRead = purpose == Purpose::Read;
    bool refused = false;
    m_file = LinkedFile(m_target, &refused);
    if (refused) {
        if (!toRead)
            StoreRefusal() << "not written through another user's link in a shared folder:" << m_target;
        return false;
    }
    const QByteArray target = QFile::encodeName(m_file);
    // A file made read-only stays as it is, as QSettings leaves it.
    if (!toRead && ::access(target.constData(), F_OK) == 0 && ::access(target.constData(), W_OK) != 0) {
        StoreRefusal() << "not replaced, read-only:" << m_target;
        return false;
    }
    const QString folder = QFileInfo(m_file).absolutePath();
    // O_EXCL on a name of this process: nobody else's file is ever written through.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_tempName = QFile::encodeName(folder + '/' + StagedTempName(::getpid(), g_tempCounter.fetch_add(1)));
        m_fd = ::open(m_tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // A missing folder is made, as QSettings makes it; never the folder of a link's end.
        if (m_fd < 0 && errno == ENOENT && attempt == 0 && m_file == m_target && QDir().mkpath(folder))
            continue;
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_tempName.clear();
        if (!toRead)
            warnFailed("cannot create a file beside", m_target);
        return false;
    }
    struct stat old {};
    if (::stat(target.constData(), &old) == 0)
        ::fchmod(m_fd, old.st_mode & 07777);  // as QSettings keeps them
    if (!writeAll(m_fd, text.constData(), text.size())) {
        if (!toRead)
            warnFailed("cannot write beside", m_target);
        closeAndRemove();
        return false;
    }
    return true;
}

bool StagedFile::commit()
{
    if (m_fd < 0 || m_tempName.isEmpty())
        return false;
    const QByteArray target = QFile::encodeName(m_file);
    struct stat old {};
    // File times move in steps of a few milliseconds: two saves within one step would look
    // like the same file to QSettings when their sizes agree.
    if (::stat(target.constData(), &old) == 0)
        moveTimePast(m_fd, millisecondsOf(old.st_mtim));
    closeReplaced();
    m_replaced = ::open(target.constData(), O_RDONLY | O_CLOEXEC);  // to see who still reads it
    bool renamed = false;
    if (g_commitFails && g_commitFails(m_target))
        errno = EIO;
    else
        renamed = ::rename(m_tempName.constData(), target.constData()) == 0;
    if (!renamed) {
        warnFailed("cannot replace", m_target);
        closeAndRemove();
    } else {
        m_tempName.clear();  // it is the target now
        // A QSettings object made in another process reads the file outside its lock and takes
        // the size and time found a moment later, which may be ours by then; at its sync, under
        // the lock, it trusts that text while the file still shows them, and would write its
        // edit of the old text over ours. Our caller holds the lock: once the old text's readers
        // are done, the new file's time moves on, and each of them finds a changed file.
        if (m_replaced >= 0)
            waitForReadersOf(m_replaced, m_target);
        struct stat written {};
        if (::fstat(m_fd, &written) == 0)
            moveTimePast(m_fd, millisecondsOf(written.st_mtim));
    }
    if (renamed && m_synced)
        closeAndRemove();  // done with: our open would count as a reader at the file's next commit
    return renamed;
}

bool StagedFile::syncData()
{
    if (m_synced)
        return true;
    if (m_fd < 0)
        return false;
    if (g_syncFails && g_syncFails(m_target)) {
        errno = EIO;
    } else if (::fdatasync(m_fd) == 0) {
        m_synced = true;
        if (m_tempName.isEmpty())
            closeAndRemove();  // committed before: done with
        return true;
    }
    warnFailed("cannot sync", m_target);
    return false;
}

void StagedWrites::add(std::unique_ptr<StagedFile> file, std::function<StagedCheck(StagedFile &, bool)> check,
                       std::function<void()> afterCommit)
{
    m_entries.push_back({std::move(file), std::move(check), std::move(afterCommit)});
}

bool StagedWrites::commit()
{
    // How long the check under the locks only looks: the edit made again there would hold the
    // locks through QSettings and a sync, which a QSettings writer meeting them answers with a
    // pause of 100 ms or more. Past it, the next round makes the edits under the locks.
    constexpr int kLookingMs = 250;
    std::vector<Entry> entries;
    entries.swap(m_entries);
    m_refused = true;
    for (Entry &entry : entries) {
        if (!entry.file->syncData())
            return false;  // the temporary files go with `entries`
    }
    const auto fileOf = [](const Entry &entry) { return QFileInfo(entry.file->target()).absoluteFilePath(); };
    // Taken in one order, by name, so that two copies of the program never wait for each other.
    std::set<QString> files;
    for (const Entry &entry : entries)
        files.insert(fileOf(entry));
    const StoreWriteLock lock;
    if (!lock.isLocked())
        return false;
    const QDeadlineTimer looking(kLookingMs);
    for (;;) {
        const bool last = looking.hasExpired();
        for (Entry &entry : entries) {
            if (entry.check && !last && entry.check(*entry.file, true) == StagedCheck::Failed)
                return false;
        }
        std::map<QString, std::unique_ptr<SettingsFileLock>> fileLocks;
        for (const QString &file : files) {
            const auto &fileLock = fileLocks[file] = std::make_unique<SettingsFileLock>(file);
            if (!fileLock->isLocked())
                return false;
        }
        bool current = true;
        for (Entry &entry : entries) {
            const StagedCheck check = entry.check ? entry.check(*entry.file, last) : StagedCheck::Current;
            if (check == StagedCheck::Failed)
                return false;
            current = current && check == StagedCheck::Current;
        }
        if (!current)
            continue;
        // Nothing refuses the save from here on: only the disk can stop it part-way.
        m_refused = false;
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            if (g_beforeCommit)
                g_beforeCommit(entry->file->target());
            if (!entry->file->commit())
                return false;
            if (entry->afterCommit)
                entry->afterCommit();
            const QString file = fileOf(*entry);
            if (std::none_of(entry + 1, entries.end(), [&](const Entry &later) { return fileOf(later) == file; }))
                fileLocks.erase(file);  // its last file in place: another writer may have it
        }
        return true;
    }
}

bool operator==(const FileStamp &a, const FileStamp &b)
{
    return a.inode == b.inode && a.size == b.size && a.modifiedNs == b.modifiedNs && a.changedNs == b.changedNs;
}

FileStamp StampOf(const QString &file)
{
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    const auto ns = [](const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {quint64(info.st_ino), qint64(info.st_size), ns(info.st_mtim), ns(info.st_ctim)};
}

bool ReadWholeFile(const QString &path, QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = file.readAll();
    return file.error() == QFile::NoError;
}

bool CopyIntoPlace(const QString &from, const QString &to)
{
    QByteArray text;
    if (!ReadWholeFile(from, text))
        return false;
    StagedFile copy(to);
    return copy.write(text) && copy.syncData() && copy.commit();
}

NewFileCopy CopyIntoNewFile(const QString &from, const QString &to)
{
    const QByteArray name = QFile::encodeName(to);
    struct stat there {};
    if (::lstat(name.constData(), &there) == 0)
        return NewFileCopy::Exists;
    QByteArray text;
    if (!ReadWholeFile(from, text))
        return NewFileCopy::Failed;
    StagedFile copy(to);
    if (!copy.write(text) || !copy.syncData())
        return NewFileCopy::Failed;
    if (g_beforeCommit)
        g_beforeCommit(to);
    // A second name for the complete file, which a name taken meanwhile refuses; the temporary
    // name goes with `copy`. Folders without hard links (FAT) have a rename that does the same.
    const QByteArray written = QFile::encodeName(copy.writtenPath());
    int result = ::link(written.constData(), name.constData());
    if (result != 0 && (errno == EPERM || errno == EOPNOTSUPP))
        result = ::renameat2(AT_FDCWD, written.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE);
    if (result == 0)
        return NewFileCopy::Written;
    if (errno == EEXIST)
        return NewFileCopy::Exists;
    warnFailed("cannot put in place", to);
    return NewFileCopy::Failed;
}

void SetBeforeStagedCommitForTesting(std::function<void(const QString &)> hook) { g_beforeCommit = std::move(hook); }

void SetSyncFailsForTesting(std::function<bool(const QString &)> fails) { g_syncFails = std::move(fails); }

void SetCommitFailsForTesting(std::function<bool(const QString &)> fails) { g_commitFails = std::move(fails); }
