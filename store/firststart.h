#pragma once
// The first start in a data folder apart from the program's own (settings.h, DataDir()): the
// sample device's Configs/ copied there, whole, whichever of two copies started at once makes it.

// Configs/ in the data folder, from the assets' sample when it is not there yet: copied under
// another name (Configs.partial) and renamed once complete, so that an interrupted copy is made
// anew next time, and under a lock of the data folder, so that two copies started at once (for
// one product or two, which share the folder) make it one after the other. A Configs/ found
// beside a leftover partial copy (a first start that did not end as it should) gets every sample
// file it lacks, none of its own overwritten, and the partial copy goes. Nothing to do where the
// data folder is the program's own. False, with a warning, when Configs/ cannot be set up.
bool SetUpDataFolder();
