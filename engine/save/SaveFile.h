#pragma once
// The player's save database (SQLite): the values of the SaveStore and of the engine's preference
// store, in one file. An engine system; SaveStore and PreferenceStore reach the one of the current
// engine, so code without an object at hand (data assets) can save.
//
// Durability: WAL journal, full sync. Writes go to memory and are committed together in one
// transaction by Commit(): when asked (the kit saves on focus loss, quit and a won level), after the
// engine's focus-loss and quit notifications, at the latest AutoCommitSeconds() after a write, and when
// the store is destroyed. A killed process loses at most the writes since the last commit; the file is
// never left half-written. Keys are always bound as parameters. A commit that fails keeps its changes
// pending and is tried again after a growing pause (1 s, doubling up to a minute); the failure and the
// recovery are logged once each.
//
// Opening never destroys the player's data. Only a regular file that is a damaged database or not a
// save (not SQLite, or another program's tables) is moved aside (renamed "<file>.corrupt-N", never
// deleted) and a fresh save is started. Anything else that stops saving leaves the path as it is and
// the game runs without saving, with one error line saying why: a folder or other non-file at the path,
// a file another process holds locked (after waiting LockWaitSeconds()), a file or folder the player
// may not write, a full disk. The values are still loaded when the file can be read.
//
// A stored value of the wrong kind or outside its type's range (text where a number belongs, an integer
// past 32 bits, a float past the float range) is logged and treated as absent, so its default is used.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"

struct sqlite3;

namespace engine {

class Engine;

struct SaveFileSettings {
    /// Longest wait, in seconds, for another process to release a locked file when opening it.
    float lockWaitSeconds = 2.0f;
    /// Longest wait, in seconds, for a lock during a commit (the frame stands still meanwhile).
    float commitLockWaitSeconds = 0.05f;
};

class SaveFile : public EngineSystem {
public:
    /// Opens or creates the database at `path` (":memory:" keeps nothing on disk).
    SaveFile(Engine& engine, std::string path, SaveFileSettings settings = {});
    ~SaveFile() override;

    /// Where the save goes by default: $BALLSTREAM_SAVE, else $XDG_DATA_HOME/ballstream/save.db, else
    /// ~/.local/share/ballstream/save.db.
    static std::string DefaultPath();

    const std::string& Path() const { return _path; }
    /// True when writes reach the file; false when the game runs without saving.
    bool IsPersistent() const { return _persistent; }
    /// True when the values were read from the file at the path (saving or not).
    bool LoadedFromFile() const { return _loadedFromFile; }
    /// Why the game runs without saving ("" while saving, or for ":memory:").
    const std::string& NotSavingReason() const { return _notSaving; }
    /// Where an unreadable file was moved, or "" when none was.
    const std::string& MovedAsidePath() const { return _movedAside; }

    // Values of the SaveStore. A value read as another type than it was saved as gives the default.
    void SetBool(const std::string& key, bool value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    bool GetBool(const std::string& key, bool fallback) const;
    int GetInt(const std::string& key, int fallback) const;
    float GetFloat(const std::string& key, float fallback) const;
    bool Has(const std::string& key) const;
    void Delete(const std::string& key);

    // The engine's own preference store (integers), a separate key space in the same file.
    void SetPreferenceInt(const std::string& key, int value);
    int GetPreferenceInt(const std::string& key, int fallback) const;
    bool HasPreference(const std::string& key) const;

    /// Every value held now, in key order, as text: "bool 1", "int 3", "float 0.25"; the preference
    /// store's under "preference:" + key, as "preference 3". A recording keeps this of the save it
    /// began on.
    std::map<std::string, std::string> Snapshot() const;
    /// Sets one value of a snapshot back; false, changing nothing, when `text` is not of its forms.
    bool SetFromSnapshot(const std::string& key, const std::string& text);

    /// Writes every pending change in one transaction. False (changes kept pending) on failure, and
    /// always while running without saving.
    bool Commit();
    bool HasPendingWrites() const { return !_pending.empty(); }
    /// True after a failed commit until one succeeds.
    bool CommitFailing() const { return _failing; }
    /// Number of commits tried on the file (tests see the back-off through it).
    int CommitAttempts() const { return _attempts; }
    /// Longest real time, in seconds, a write waits before the store commits it by itself (3 s).
    float AutoCommitSeconds() const { return _autoCommit; }
    void SetAutoCommitSeconds(float seconds) { _autoCommit = seconds; }

    void OnFrameEnd() override;

private:
    enum class Kind : int { Bool = 0, Int = 1, Float = 2, Preference = 3 };
    struct Value {
        Kind kind = Kind::Int;
        int64_t i = 0;
        double f = 0.0;
    };
    struct Change {
        bool erase = false;
        Value value;
    };
    // Why opening a file failed, which decides what is done about it.
    enum class Failure { None, Damaged, Locked, ReadOnly, Full, Other };
    struct OpenResult {
        Failure failure = Failure::None;
        std::string error;
    };

    void OpenPath();
    OpenResult OpenDatabase(const std::string& uri, int flags, bool writable);
    OpenResult ReadSchema(bool& fresh);
    OpenResult LoadRows();
    void RunWithoutSaving(const std::string& reason);
    void Close();
    bool MoveAside(const std::string& reason);
    void Write(std::string key, Value value);
    void MarkPending();
    const Value* Find(const std::string& key) const;

    Engine* _owner;
    std::string _path;
    SaveFileSettings _settings;
    sqlite3* _db = nullptr;
    bool _persistent = false;
    bool _loadedFromFile = false;
    std::string _notSaving;
    std::string _movedAside;
    // Preferences live under "\x01" + key in memory so both key spaces share the maps.
    std::unordered_map<std::string, Value> _values;
    std::unordered_map<std::string, Change> _pending;
    double _firstPendingAt = -1.0;
    float _autoCommit = 3.0f;
    bool _failing = false;
    double _retryAt = 0.0;
    double _retryDelay = 0.0;
    int _attempts = 0;
    EventHandle _focusHandle, _quitHandle;
};

}  // namespace engine
