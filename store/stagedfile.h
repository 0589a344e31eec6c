#pragma once
// Files replaced whole, in two steps: the new text goes to a temporary file beside the file
// (write), which later takes its place by rename (commit). A crash leaves the old file or the
// new one, never half of one, and the slow part (the sync to disk) can run apart from the write.
// Here too: the commit group of one save, file stamps, whole-file reads, and copies put in place.
// A target that is a symbolic link is not replaced: the file it leads to is, as QSettings does
// (LinkedFile).
//
// What a commit guarantees another process that writes the same file through QSettings: once
// the replaced file's last reader lets it go, the new file's time moves on, so that a QSettings
// object that read the old text reads the file again before it writes, and none of our keys is
// lost to it. That stops where the readers cannot be waited for, and the commit then goes on:
// a reader slower than 200 ms (a process stopped or swapped out while it reads, a slow network
// file system), or a replaced file that cannot be leased (another user's, as in a folder two
// users share; a file system without leases), where the readers get 1 ms. The log tells each
// such file once per cause.
// The readers are seen through a lease, which any open of the file breaks (also one through
// /proc/<pid>/fd, or a fanotify listener's) with a signal: the commit sets it to SIGURG, whose
// default is to be ignored, on each file it leases. So no lease's signal ends or interrupts a
// program that links the store, and none needs to set anything up; such a program does not
// handle SIGURG.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The file a path stands for: symbolic links followed to the end, as QSettings writes through
// them, so that a link keeps pointing at the file that receives the changes. In a sticky folder
// anyone may write (/tmp), a link is followed only when it is the user's or the folder owner's,
// as the kernel follows them: otherwise `refused` is set and the path itself returned.
QString LinkedFile(const QString &path, bool *refused = nullptr);

class StagedFile {
public:
    explicit StagedFile(const QString &target);
    // Removes a temporary file that was not committed. Destroy it past the file's lock: the
    // replaced file, kept open by the commit, is freed then, which the disk may take a while for.
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    const QString &target() const { return m_target; }
    // The temporary file while there is one: read it back before the commit.
    QString writtenPath() const { return QFile::decodeName(m_tempName); }
    // The whole text into a new temporary file in the target's folder (made when missing; the
    // linked file's folder for a link, never made), with the target's permissions. False (and no
    // temporary file left) when it could not be created or written, or when the target may not be
    // written or is a link LinkedFile refuses. A copy only to be read (Read) may be made beside
    // a read-only target, and its failure to be made is no warning: the caller reads the target.
    enum class Purpose { Replace, Read };
    bool write(const QByteArray &text, Purpose purpose = Purpose::Replace);
    // Puts the written file in the target's place. Its time stamp is made later than the
    // replaced file's, so that QSettings, which tells files apart by size and time, reads the
    // new text again; and once nobody reads the replaced file any more (a wait of 200 ms at
    // most), later again, so that a QSettings object that read the old text but saw our file's
    // size and time finds a changed file at its sync. The caller holds the file's lock across.
    bool commit();
    // The written file's data on disk, before or after the commit.
    bool syncData();

private:
    void closeAndRemove();
    void closeReplaced();

    QString m_target;
    QString m_file;  // the target, links followed
    QByteArray m_tempName;  // encoded path; empty when there is no temporary file
    int m_fd = -1;  // closed once the file is both synced and in place
    bool m_synced = false;
    int m_replaced = -1;  // the file the commit replaced, while its readers are looked for
};

// What a staged file's check against the file as it is now found: the staged text is what
// the file should become (made again if need be), the file changed since it was made, or
// neither could be had.
enum class StagedCheck { Current, Changed, Failed };

// The staged files of one save, committed together, each with what its writer does around the
// commit.
class StagedWrites {
public:
    // `check` brings the staged text up to the file as it is now, or only tells (Changed) when
    // `redo` is false. `afterCommit` runs once the file is in place.
    void add(std::unique_ptr<StagedFile> file, std::function<StagedCheck(StagedFile &, bool redo)> check = {},
             std::function<void()> afterCommit = {});
    bool empty() const { return m_entries.empty(); }
    // Syncs every file, then puts each in place, in the order added, under StoreWriteMutex and
    // the SettingsFileLock of every file of the save, taken in the order of their names (so that
    // two copies of the program never wait for each other) before the first file takes its place:
    // a lock that cannot be had, or a check that fails, leaves every file as it was. Only the
    // disk (a rename that fails) can stop it part-way. `afterCommit` runs under the locks; a
    // file's lock is let go once it is in place. Every file staged here is one QSettings also
    // writes. For the first quarter of a second the checks bring the texts up to date before the
    // locks are taken and only look under them, so that another writer of the files finds them
    // free nearly always; after that they are brought up to date under the locks. On failure the
    // temporary files are removed. Nothing is left to commit afterwards.
    bool commit();
    // Whether the last commit failed before the first file was to take its place (a lock, a
    // check or a sync): every file is as it was. Past that only a rename fails, which may leave
    // the save part-way.
    bool refused() const { return m_refused; }

private:
    struct Entry {
        std::unique_ptr<StagedFile> file;
        std::function<StagedCheck(StagedFile &, bool redo)> check;
        std::function<void()> afterCommit;
    };
    std::vector<Entry> m_entries;
    bool m_refused = false;
};

// Which file a stat describes: a rewrite through QSettings or a StagedFile gives a new inode,
// an edit in place new times. Zero inode: no regular file there.
struct FileStamp {
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
};
bool operator==(const FileStamp &a, const FileStamp &b);
inline bool operator!=(const FileStamp &a, const FileStamp &b) { return !(a == b); }
FileStamp StampOf(const QString &file);

// The file's whole contents; false when it cannot be read (a missing file included).
bool ReadWholeFile(const QString &path, QByteArray &text);

// A copy of the file `from` put in place of `to` once complete, through a StagedFile: `to` is
// the old file or the whole copy, never half of one nor gone. False, with `to` as it was, when
// `from` cannot be read or the copy cannot be written.
bool CopyIntoPlace(const QString &from, const QString &to);
// A copy of `from` at `to` where no file is, a link (dangling too) counting as one: the whole
// copy or nothing is put there, and a file that appears there meanwhile is kept. Exists also
// when it appeared; Failed when `from` cannot be read or the copy cannot be written.
enum class NewFileCopy { Written, Exists, Failed };
NewFileCopy CopyIntoNewFile(const QString &from, const QString &to);

// ---- testing ----
// Called on the committing thread just before each file of a StagedWrites or CopyIntoNewFile
// takes its place, with the file's path: tests change the disk there (a StagedWrites holds the
// files' locks then, which a write through QSettings would wait for). An empty function removes it.
void SetBeforeStagedCommitForTesting(std::function<void(const QString &target)> hook);
// Asked before each sync of a StagedFile, with the file's path: true makes the sync fail as
// a disk's error would. An empty function removes it.
void SetSyncFailsForTesting(std::function<bool(const QString &target)> fails);
// Asked before each commit of a StagedFile, with the file's path: true makes the rename fail as
// a disk's error would. An empty function removes it.
void SetCommitFailsForTesting(std::function<bool(const QString &target)> fails);
