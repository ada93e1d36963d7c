#pragma once
// The player's save database (SQLite): the values of the SaveStore and of the engine's preference
// store, in one file. An engine system; SaveStore and PreferenceStore reach the one of the current
// engine, so code without an object at hand (data assets) can save.
//
// Durability: WAL journal, full sync. Writes go to memory and are committed together in one
// transaction by Commit(): when asked (the kit saves on focus loss, quit and a won level), after the
// engine's focus-loss and quit notifications, at the latest AutoCommitSeconds() after a write, and when
// the store is destroyed. A killed process loses at most the writes since the last commit; the file is
// never left half-written. Keys are always bound as parameters.
//
// A file that cannot be read as a database is moved aside (renamed "<file>.corrupt-N", never deleted)
// with an error line, and a fresh one is used; if no file can be opened the values live in memory only.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"

struct sqlite3;

namespace engine {

class Engine;

class SaveFile : public EngineSystem {
public:
    /// Opens or creates the database at `path` (":memory:" keeps nothing on disk).
    SaveFile(Engine& engine, std::string path);
    ~SaveFile() override;

    /// The save file of Engine::Current(), or nullptr.
    static SaveFile* Current();
    /// Where the save goes by default: $BALLSTREAM_SAVE, else $XDG_DATA_HOME/ballstream/save.db, else
    /// ~/.local/share/ballstream/save.db.
    static std::string DefaultPath();

    const std::string& Path() const { return _path; }
    /// False when no file could be opened and values live in memory only.
    bool IsPersistent() const { return _persistent; }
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

    /// Writes every pending change in one transaction. False (changes kept pending) on failure.
    bool Commit();
    bool HasPendingWrites() const { return !_pending.empty(); }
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

    bool Open(const std::string& path, std::string& error);
    void Close();
    void MoveAside(const std::string& reason);
    void Write(std::string key, Value value);
    const Value* Find(const std::string& key) const;

    Engine* _owner;
    std::string _path;
    sqlite3* _db = nullptr;
    bool _persistent = false;
    std::string _movedAside;
    // Preferences live under "\x01" + key in memory so both key spaces share the maps.
    std::unordered_map<std::string, Value> _values;
    std::unordered_map<std::string, Change> _pending;
    double _firstPendingAt = -1.0;
    float _autoCommit = 3.0f;
    EventHandle _focusHandle, _quitHandle;
};

}  // namespace engine
