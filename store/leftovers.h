#pragma once
// What a killed copy of the program leaves in its folders: temporary files of StagedFile that
// never took their place, and QSettings lock files of our own files that no process holds (an
// empty one makes the next QSettings write wait half a minute).

#include <QString>

#include <functional>

// Removes them from the configuration folder and its subfolders, and the temporaries also
// beside the files our own links there lead to; nothing else. A lock goes only when QLockFile
// would call it stale: nobody holds its flock, and it is empty or names a process of this host
// that is gone (an id outside pid_t's range names no process); another host's lock stays. An
// empty lock is looked at again after a short pause: held then, or holding an id, it was one
// being taken, and is judged as such. A temporary goes when the process its name carries is
// gone. A subfolder that is a link is not visited. Called at start while the single-instance
// guard is held; a copy for another product, which may share the folder, keeps the files of its
// own process.
void RemoveStoreLeftovers();

// ---- testing ----
// Called between the two looks at an empty unheld lock, with its path: tests take the lock
// there. An empty function removes it.
void SetLeftoverSecondLookForTesting(std::function<void(const QString &lock)> hook);
