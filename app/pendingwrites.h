#pragma once
// The window's one rule for a write the files refuse (a read-only folder, a lock another
// program holds), and PendingWrites, which applies it to the writes the program makes by itself:
// - A write the program makes by itself (the battery level, the unsent mark, the DPI stage or
//   profile the mouse reports, the product name) is kept pending when refused and tried again,
//   at the next report or on a short timer, until it lands. The latest value wins. It is logged
//   once, never boxed, and the window does not wait for it.
// - A write the user asked for reports its failure once, in the existing box, saying what was
//   not done. Whatever the action made for it is removed. The window then shows what the files
//   hold.
// - The window waits at most once per event it handles, at most the store's 1 s bound; a pending
//   write retried on a timer need not wait at all.
// A user's write goes through writeNow, so that its refusal also spares the next ones their wait;
// its box is the caller's (showWriteFailure).

#include <QString>
#include <QTimer>

#include <functional>
#include <map>

class PendingWrites {
public:
    using Write = std::function<bool()>;  // true when the value reached its file
    // While `busy` (a write job owns the files) nothing is tried; the timer waits it out.
    explicit PendingWrites(std::function<bool()> busy);
    // One last try of what is still pending, waiting at most once.
    ~PendingWrites();
    PendingWrites(const PendingWrites &) = delete;
    PendingWrites &operator=(const PendingWrites &) = delete;

    // A value the program keeps by itself: `what` names it (and replaces its pending value),
    // `file` is the file `write` writes. Tried now, unless another write is refused already
    // and this one could not land either: then kept, as the refused one is.
    void keep(const QString &what, const QString &file, const QString &value, Write write);
    // A report came: what is pending and may land now is tried again.
    void retry();
    // A write the user asked for, tried now; the pending value of `what` gives way to it once
    // it lands. False when refused: the caller shows the box.
    bool writeNow(const QString &what, const Write &write);
    bool isPending(const QString &what) const { return m_entries.count(what) != 0; }
    // Nothing more to keep (a full download made the unsent mark needless).
    void drop(const QString &what);

private:
    struct Entry {
        QString file;
        QString value;
        Write write;
        bool refused = false;  // tried and refused, logged
    };
    // Tries what may land, in one wait at most.
    void attempt();
    void markRefused(const QString &what, Entry &entry);
    void armTimer();

    std::function<bool()> m_busy;
    std::map<QString, Entry> m_entries;
    bool m_lastRefused = false;  // the last write tried, the user's too
    QTimer m_timer;
};

// The names of the values kept.
extern const char kBatteryLevelWrite[];
extern const char kUnsentMarkWrite[];
extern const char kCurrentProfileWrite[];
extern const char kProductNameWrite[];
// The DPI stage kept in a profile's file.
QString DpiStageWrite(const QString &profileName);
