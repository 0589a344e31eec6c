#pragma once
// Which top-level collection of its interface each HID enumeration entry is. Windows gives
// each top-level collection its own device path with "colNN" in it. hidapi on Linux gives one
// path per interface (a hidraw node) and lists it once per collection that carries a Usage
// item, in the descriptor's order: before 0.15 nested collections too, from 0.15 top-level
// ones only, and 0.15 does not carry a Usage Page set inside one collection to the next. So an
// entry is known by its place among its node's entries, matched against the interface's
// report descriptor (read from sysfs), and what it is comes from the descriptor as the
// kernel reads it; two collections with one usage pair keep their own places.
//
// TopLevelCollections and ListedCollections only compute; the rest read sysfs.

#include <string>
#include <vector>

struct HidUsagePair {
    int page = 0;
    int usage = -1;  // -1: no usage came before the collection (no Usage, no Usage Maximum)
    bool operator==(const HidUsagePair &o) const { return page == o.page && usage == o.usage; }
};

// The top-level collections of a report descriptor, in order, each named as the kernel names
// it: by the first usage before it (a Usage, or the first of a Usage Minimum/Maximum range).
// A descriptor that ends inside an item gives the collections before that item.
std::vector<HidUsagePair> TopLevelCollections(const std::vector<unsigned char> &descriptor);

// A collection hidapi lists: its 1-based place among the top-level collections (0 for a
// nested one) and its usage pair as the kernel reads it.
struct HidListedCollection {
    int number = 0;
    HidUsagePair pair;
};

// The collections hidapi lists for a descriptor, in its order: every one with a Usage item
// before it (nestedListed: hidapi before 0.15), or the top-level ones with one (from 0.15).
std::vector<HidListedCollection> ListedCollections(const std::vector<unsigned char> &descriptor,
                                                   bool nestedListed);

// The report descriptor of the hidraw node at path ("/dev/hidrawN"), from
// /sys/class/hidraw/hidrawN/device/report_descriptor (readable by everyone); empty when the
// node is gone or the path is not a node's.
std::vector<unsigned char> ReadReportDescriptor(const std::string &path);

// The numbers of the top-level collections of the node that hidapi lists (those with a Usage
// item).
std::vector<int> NodeCollectionNumbers(const std::string &path);

struct HidEnumerationEntry {
    std::string path;
    int page = 0;
    int usage = 0;
};

// For the entries of one enumeration, in list order: the collection each stands for, by its
// place among the entries of its path in whichever of hidapi's two ways lists that many.
// Where neither does (an unreadable or changed descriptor), number 0 and the pair hidapi
// gave. Each path's descriptor is read once.
std::vector<HidListedCollection> HidEntryCollections(const std::vector<HidEnumerationEntry> &entries);

// "colNN" in a Windows path (case-insensitive); 0 when the path has none.
int CollectionNumberInPath(const std::string &path);

// ---- testing ----------------------------------------------------------------------------
// Where sysfs is read ("/sys"); the simulated mouse keeps its descriptors in a folder of its own.
void SetSysfsRootForTesting(const std::string &root);
