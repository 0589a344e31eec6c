#pragma once
// What a killed copy of the program leaves in its folders: temporary files of StagedFile that
// never took their place, and QSettings lock files of our own files that no process holds (an
// empty one makes the next QSettings write wait half a minute).

#include <QString>

#include <functional>

// Removes them from the configuration folder and its subfolders, and the temporaries also
// beside the files our own links there lead to; nothing else. A lock goes when nobody holds its
// flock (a held flock is a holder, whatever the file names), unless it names a process of
// another host, whose flocks may not reach us. One that may be in use this instant, empty
// (being taken: a young one's flock is not tried before) or naming a running process (being
// let go of), is looked at again after a short pause, and goes only if it is the same file then,
// still unheld, and unchanged or naming a process gone. A temporary goes when the process its
// name carries is gone. A subfolder that is a link is not visited. Called at start while the
// single-instance guard is held; a copy for another product, which may share the folder, keeps
// the files of its own process.
void RemoveStoreLeftovers();

// ---- testing ----
// Called before the second look at a lock, with its path: tests take the lock there. An empty
// function removes the hook.
void SetLeftoverSecondLookForTesting(std::function<void(const QString &lock)> hook);
