#include "hidcollections.h"

#include <cctype>
#include <fstream>
#include <map>
#include <mutex>

namespace {

// Report descriptor items: a prefix byte (tag, type, size) and 0, 1, 2 or 4 data bytes; a
// long item is 0xFE, its data size, its tag, then the data.
constexpr unsigned char kLongItemPrefix = 0xFE;
constexpr int kTypeMain = 0;
constexpr int kTypeGlobal = 1;
constexpr int kTypeLocal = 2;
constexpr int kTagCollection = 0xA;     // main
constexpr int kTagEndCollection = 0xC;  // main
constexpr int kTagUsagePage = 0x0;      // global
constexpr int kTagPush = 0xA;           // global
constexpr int kTagPop = 0xB;            // global
constexpr int kTagUsage = 0x0;          // local
constexpr int kTagUsageMinimum = 0x1;   // local
constexpr int kTagUsageMaximum = 0x2;   // local

// The kernel's limit for a report descriptor.
constexpr std::streamsize kMaxDescriptorSize = 4096;

std::mutex g_sysfsMutex;

// Built on first use: a root set from another file's static initialiser must not be
// overwritten by this file's own initialisation afterwards.
std::string &sysfsRootLocked()
{
    static std::string root = "/sys";
    return root;
}

std::string sysfsRoot()
{
    std::lock_guard<std::mutex> lock(g_sysfsMutex);
    return sysfsRootLocked();
}

// A collection of a descriptor as the kernel reads it (Usage Page a global item, Push and
// Pop included), with its depth (0: top level) and whether a Usage item came before it, which
// is what hidapi lists a collection by.
struct WalkedCollection {
    int depth;
    HidUsagePair pair;
    bool hasUsageItem;
};

// A usage gathered before a main item, as the kernel keeps it: page and usage in one value,
// the page the one in force when it came unless the item gave its own (4 bytes, extended).
struct LocalUsage {
    unsigned long value;
    bool extended;
};

LocalUsage localUsage(unsigned long value, size_t length, int page)
{
    if (length > 2)
        return {value, true};
    return {(unsigned long)(page & 0xFFFF) << 16 | (value & 0xFFFF), false};
}

// The kernel names a collection by the first usage gathered before it (local.usage[0]). At a
// main item it gives the Usage Page then in force to the short usages, from the last back
// to one that already carries that page.
HidUsagePair collectionPair(const std::vector<LocalUsage> &usages, int page)
{
    if (usages.empty())
        return {page, -1};
    const LocalUsage &first = usages.front();
    bool pageKept = first.extended;
    for (size_t i = usages.size() - 1; i > 0 && !pageKept; --i)
        pageKept = !usages[i].extended && int(usages[i].value >> 16) == page;
    return {pageKept ? int(first.value >> 16) : page, int(first.value & 0xFFFF)};
}

std::vector<WalkedCollection> walkCollections(const std::vector<unsigned char> &d)
{
    std::vector<WalkedCollection> collections;
    const size_t size = d.size();
    int depth = 0;
    int page = 0;
    std::vector<int> pushedPages;
    std::vector<LocalUsage> usages;
    bool hasUsageItem = false;
    unsigned long usageMinimum = 0;
    size_t pos = 0;
    while (pos < size) {
        const unsigned char prefix = d[pos];
        if (prefix == kLongItemPrefix) {
            if (size - pos < 3 || size - pos - 3 < d[pos + 1])
                break;
            pos += 3 + d[pos + 1];
            continue;
        }
        const size_t length = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (size - pos - 1 < length)
            break;
        unsigned long value = 0;
        for (size_t i = 0; i < length; ++i)
            value |= (unsigned long)d[pos + 1 + i] << (8 * i);
        pos += 1 + length;
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        if (type == kTypeMain) {
            if (tag == kTagCollection) {
                collections.push_back({depth, collectionPair(usages, page), hasUsageItem});
                ++depth;
            } else if (tag == kTagEndCollection && depth > 0) {
                --depth;
            }
            // A main item ends the local items before it.
            usages.clear();
            hasUsageItem = false;
            usageMinimum = 0;
        } else if (type == kTypeGlobal) {
            if (tag == kTagUsagePage) {
                page = int(value & 0xFFFF);
            } else if (tag == kTagPush) {
                pushedPages.push_back(page);
            } else if (tag == kTagPop && !pushedPages.empty()) {
                page = pushedPages.back();
                pushedPages.pop_back();
            }
        } else if (type == kTypeLocal) {
            if (tag == kTagUsage) {
                usages.push_back(localUsage(value, length, page));
                hasUsageItem = true;
            } else if (tag == kTagUsageMinimum) {
                usageMinimum = value;
            } else if (tag == kTagUsageMaximum) {
                // The Maximum adds the range from the Usage Minimum (0 without one), each usage
                // sized as the Maximum; of the range only its first usage and its page count here.
                usages.push_back(localUsage(usageMinimum, length, page));
            }
        }
    }
    return collections;
}

} // namespace

std::vector<HidUsagePair> TopLevelCollections(const std::vector<unsigned char> &descriptor)
{
    std::vector<HidUsagePair> topLevel;
    for (const WalkedCollection &c : walkCollections(descriptor))
        if (c.depth == 0)
            topLevel.push_back(c.pair);
    return topLevel;
}

std::vector<HidListedCollection> ListedCollections(const std::vector<unsigned char> &descriptor, bool nestedListed)
{
    std::vector<HidListedCollection> listed;
    int topLevel = 0;
    for (const WalkedCollection &c : walkCollections(descriptor)) {
        if (c.depth == 0)
            ++topLevel;
        if (c.hasUsageItem && (c.depth == 0 || nestedListed))
            listed.push_back({c.depth == 0 ? topLevel : 0, c.pair});
    }
    return listed;
}

std::vector<unsigned char> ReadReportDescriptor(const std::string &path)
{
    const std::string node = path.substr(path.rfind('/') + 1);
    if (node.empty() || node == "." || node == "..")
        return {};
    std::ifstream file(sysfsRoot() + "/class/hidraw/" + node + "/device/report_descriptor", std::ios::binary);
    if (!file)
        return {};
    std::vector<unsigned char> bytes(static_cast<size_t>(kMaxDescriptorSize));
    file.read(reinterpret_cast<char *>(bytes.data()), kMaxDescriptorSize);
    bytes.resize(size_t(file.gcount()));
    return bytes;
}

std::vector<int> NodeCollectionNumbers(const std::string &path)
{
    std::vector<int> numbers;
    for (const HidListedCollection &c : ListedCollections(ReadReportDescriptor(path), false))
        numbers.push_back(c.number);
    return numbers;
}

int CollectionNumberInPath(const std::string &path)
{
    auto lower = [&path](size_t i) { return char(std::tolower((unsigned char)path[i])); };
    auto digit = [&path](size_t i) { return std::isdigit((unsigned char)path[i]) != 0; };
    for (size_t i = 0; i + 5 <= path.size(); ++i) {
        if (lower(i) == 'c' && lower(i + 1) == 'o' && lower(i + 2) == 'l' && digit(i + 3) && digit(i + 4))
            return (path[i + 3] - '0') * 10 + (path[i + 4] - '0');
    }
    return 0;
}

std::vector<HidListedCollection> HidEntryCollections(const std::vector<HidEnumerationEntry> &entries)
{
    std::vector<HidListedCollection> collections(entries.size());
#ifdef _WIN32
    for (size_t i = 0; i < entries.size(); ++i)
        collections[i] = {CollectionNumberInPath(entries[i].path), {entries[i].page, entries[i].usage}};
#else
    std::map<std::string, std::vector<size_t>> entriesOfPath;
    for (size_t i = 0; i < entries.size(); ++i)
        entriesOfPath[entries[i].path].push_back(i);
    for (const auto &node : entriesOfPath) {
        const std::vector<size_t> &places = node.second;
        const std::vector<unsigned char> descriptor = ReadReportDescriptor(node.first);
        // The two ways of listing agree on every place when they list as many collections.
        std::vector<HidListedCollection> listed = ListedCollections(descriptor, true);
        if (listed.size() != places.size())
            listed = ListedCollections(descriptor, false);
        for (size_t k = 0; k < places.size(); ++k) {
            const HidEnumerationEntry &e = entries[places[k]];
            collections[places[k]] =
                listed.size() == places.size() ? listed[k] : HidListedCollection{0, {e.page, e.usage}};
        }
    }
#endif
    return collections;
}

void SetSysfsRootForTesting(const std::string &root)
{
    std::lock_guard<std::mutex> lock(g_sysfsMutex);
    sysfsRootLocked() = root;
}
