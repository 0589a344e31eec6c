#pragma once
// The window's one rule for a write the files refuse (a read-only folder, a lock another
// program holds), and PendingWrites, which applies it to the writes the program makes by itself:
// - A write the program makes by itself (the battery level, the unsent mark, the DPI stage or
//   profile the mouse reports, the product name) is kept pending when refused and tried again,
//   at the next report or on a short timer, until it lands. The latest value wins, and a job's
//   save or the user's write of the same value supersedes it; a job's failed save does not. Each try is one that does not wait
//   (the store's StoreRetry), so the window never waits for it. One warning per refusal and its
//   cause; further tries only at debug level.
// - A write the user asked for reports its failure once, in the existing box, saying what was
//   not done. Whatever the action made for it is removed. The window then shows what the files
//   hold.
// - The window waits at most once per event it handles, at most the store's 1 s bound: a
//   user's write may wait; a kept write never does, but for the one last try when the window
//   closes. A user's write of a kept value goes through writeNow; its box is the caller's
//   (showWriteFailure).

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
    // `value` is for the log. Tried now.
    void keep(const QString &what, const QString &value, Write write);
    // A report came: what is pending is tried again.
    void retry();
    // A write the user asked for, tried now; the pending value of `what` gives way to it once
    // it lands. False when refused: the caller shows the box.
    bool writeNow(const QString &what, const Write &write);
    bool isPending(const QString &what) const { return m_entries.count(what) != 0; }
    // Nothing more to keep (a full download made the unsent mark needless; a job saved the value).
    void drop(const QString &what);
    // The pending value of `from`, if any, goes on as `to`'s, written by what `writeOf` makes of
    // its value; what was logged of it stays told.
    void rename(const QString &from, const QString &to, const std::function<Write(const QString &value)> &writeOf);

private:
    struct Entry {
        QString value;
        Write write;
        bool refused = false;  // tried and refused, logged
        QString refusal;  // why, as last logged
    };
    enum class Wait { No, Once };
    void attempt(Wait wait);
    // One warning per refusal and its cause; a try refused again alike, a debug line.
    void logRefusal(const QString &what, Entry &entry, const QString &cause);
    void armTimer();

    std::function<bool()> m_busy;
    std::map<QString, Entry> m_entries;
    QTimer m_timer;
};

// The names of the values kept.
extern const char kBatteryLevelWrite[];
extern const char kUnsentMarkWrite[];
extern const char kCurrentProfileWrite[];
extern const char kProductNameWrite[];
// The DPI stage kept for a profile, named after the profile's file: it follows that profile (a
// rename too), not the slot that showed it.
QString DpiStageWrite(const QString &profile);
