#pragma once
// What the store has seen a file hold, noted with the file's stamp: while the file keeps that
// stamp, what was noted still holds. One rule for every cache of "the file already holds it".

#include "stagedfile.h"

#include <QString>

#include <map>

// True while a file that existed when noted is still as it was then.
inline bool StillAsNoted(const FileStamp &noted, const FileStamp &now) { return noted.inode != 0 && noted == now; }

// What was noted of each file (or of one key of it), by an id that names it. Not thread-safe.
template <typename Known>
class NotedFiles {
public:
    // What was noted under `id`, while the file's stamp is still `now`; null otherwise.
    const Known *find(const QString &id, const FileStamp &now) const
    {
        const auto it = m_noted.find(id);
        return it != m_noted.end() && StillAsNoted(it->second.stamp, now) ? &it->second.known : nullptr;
    }
    // A missing file's stamp notes nothing.
    void note(const QString &id, const FileStamp &stamp, const Known &known)
    {
        if (stamp.inode != 0)
            m_noted[id] = Entry{stamp, known};
        else
            m_noted.erase(id);
    }
    void forget(const QString &id) { m_noted.erase(id); }

private:
    struct Entry {
        FileStamp stamp;
        Known known;
    };
    std::map<QString, Entry> m_noted;
};
