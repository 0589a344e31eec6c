#pragma once
// The first start in the data folder (settings.h, DataDir()): the sample device's Configs/
// copied there, whole, whichever of two copies started at once makes it; and a Configs/ made
// anew by a write after it was removed completed from the sample at the next start.

#include <QString>

// Configs/ in the data folder, from the sample (SampleConfigDir) when it is not set up yet:
// copied under another name (Configs.partial), marked set up, and renamed once complete, so
// that an interrupted copy is made anew next time. A Configs/ not marked set up that an earlier
// version set up (its Config.ini holds every key of the sample's) is only marked: files the
// user removed stay removed. One that a write made after the folder was removed gets every
// sample file it lacks, none of its own overwritten, and every sample key its Config.ini lacks,
// the user's values kept; it is marked last. A partial copy beside a Configs/ set up goes. An
// existing Configs/ is used even where this cannot be done (a read-only folder): a warning says
// why, and the start goes on. Where there is such work, it is done under the set-up lock, so
// that two copies started at once (for one product or two, which share the folder) do it one
// after the other: the flock of Configs.lock in the data folder, a file of the user's alone
// (mode 0600; a link at its name is not followed, another user's file not used), which no
// other user can open and so hold. Nothing to do where the data folder is the program's own
// and holds no sample apart. False, with `why` said for the user, when a missing Configs/
// cannot be set up, or Configs/ or Configs.partial is not a folder of the user's own (another
// user's, a file, a link leading nowhere): the program must not start then, or its own writes
// would make a Configs/ without the sample files, or write into another user's.
bool SetUpDataFolder(QString *why);
