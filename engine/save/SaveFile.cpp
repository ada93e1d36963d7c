#include "engine/save/SaveFile.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

const char kPreferencePrefix = '\x01';  // in-memory marker of the preference key space

std::string Message(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        error = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

}  // namespace

SaveFile::SaveFile(Engine& engine, std::string path) : _owner(&engine), _path(std::move(path)) {
    std::string error;
    if (!Open(_path, error)) {
        if (_path != ":memory:") {
            MoveAside(error);
            error.clear();
            if (!Open(_path, error)) {
                Log::Error("SaveFile: cannot open a fresh save at " + _path + " (" + error +
                           "); saves are kept in memory only for this run");
                Open(":memory:", error);
                _persistent = false;
            }
        }
    }
    _focusHandle = engine.FocusChanged.Add([this](bool hasFocus) {
        if (!hasFocus) Commit();
    });
    _quitHandle = engine.Quitting.Add([this] { Commit(); });
}

SaveFile::~SaveFile() {
    Commit();
    _owner->FocusChanged.Remove(_focusHandle);
    _owner->Quitting.Remove(_quitHandle);
    Close();
}

SaveFile* SaveFile::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<SaveFile>() : nullptr;
}

std::string SaveFile::DefaultPath() {
    if (const char* p = std::getenv("BALLSTREAM_SAVE"); p && *p) return p;
    std::filesystem::path dir;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        dir = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        dir = std::filesystem::path(h) / ".local" / "share";
    else
        dir = ".";
    return (dir / "ballstream" / "save.db").string();
}

bool SaveFile::Open(const std::string& path, std::string& error) {
    Close();
    _values.clear();
    bool memory = path == ":memory:";
    if (!memory) {
        std::error_code ec;
        auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    }
    int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = Message(_db, rc);
        Close();
        return false;
    }
    sqlite3_busy_timeout(_db, 2000);
    // quick_check reads every page: a damaged file fails here instead of at some later save.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS entries (space INTEGER NOT NULL, key TEXT NOT NULL, kind INTEGER NOT "
        "NULL,"
        " value NOT NULL, PRIMARY KEY (space, key)) WITHOUT ROWID;";
    if (!Exec(_db, setup, error)) {
        Close();
        return false;
    }
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        error = Message(_db, 0);
        Close();
        return false;
    }
    std::string verdict;
    if (sqlite3_step(check) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    else
        verdict = Message(_db, 0);
    sqlite3_finalize(check);
    if (verdict != "ok") {
        error = "integrity check: " + verdict;
        Close();
        return false;
    }

    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT space, key, kind, value FROM entries", -1, &rows, nullptr) !=
        SQLITE_OK) {
        error = Message(_db, 0);
        Close();
        return false;
    }
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        int space = sqlite3_column_int(rows, 0);
        const unsigned char* text = sqlite3_column_text(rows, 1);
        std::string key(text ? reinterpret_cast<const char*>(text) : "",
                        static_cast<size_t>(sqlite3_column_bytes(rows, 1)));
        Value v;
        v.kind = static_cast<Kind>(sqlite3_column_int(rows, 2));
        if (v.kind == Kind::Float)
            v.f = sqlite3_column_double(rows, 3);
        else
            v.i = sqlite3_column_int64(rows, 3);
        _values[space == 1 ? kPreferencePrefix + key : key] = v;
    }
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE) {
        error = Message(_db, rc);
        Close();
        return false;
    }
    _persistent = !memory;
    return true;
}

void SaveFile::Close() {
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

void SaveFile::MoveAside(const std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string target;
    for (int n = 1; n < 1000; ++n) {
        target = _path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(target, ec)) break;
    }
    fs::rename(_path, target, ec);
    if (ec) {
        Log::Error("SaveFile: " + _path + " is unreadable (" + reason + ") and could not be moved aside (" +
                   ec.message() + ")");
        return;
    }
    // The journal files belong to the damaged file: keep them next to it.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(_path + suffix, ignored)) fs::rename(_path + suffix, target + suffix, ignored);
    }
    _movedAside = target;
    Log::Error("SaveFile: " + _path + " is unreadable (" + reason + "); kept as " + target +
               ", starting a fresh save");
}

void SaveFile::Write(std::string key, Value value) {
    _values[key] = value;
    _pending[std::move(key)] = Change{false, value};
    if (_firstPendingAt < 0.0) _firstPendingAt = _owner->time().UnscaledElapsed();
}

const SaveFile::Value* SaveFile::Find(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void SaveFile::SetBool(const std::string& key, bool value) {
    Write(key, Value{Kind::Bool, value ? 1 : 0, 0.0});
}
void SaveFile::SetInt(const std::string& key, int value) {
    Write(key, Value{Kind::Int, value, 0.0});
}
void SaveFile::SetFloat(const std::string& key, float value) {
    Write(key, Value{Kind::Float, 0, static_cast<double>(value)});
}
bool SaveFile::GetBool(const std::string& key, bool fallback) const {
    const Value* v = Find(key);
    return v && v->kind == Kind::Bool ? v->i != 0 : fallback;
}
int SaveFile::GetInt(const std::string& key, int fallback) const {
    const Value* v = Find(key);
    return v && v->kind == Kind::Int ? static_cast<int>(v->i) : fallback;
}
float SaveFile::GetFloat(const std::string& key, float fallback) const {
    const Value* v = Find(key);
    return v && v->kind == Kind::Float ? static_cast<float>(v->f) : fallback;
}
bool SaveFile::Has(const std::string& key) const {
    return Find(key) != nullptr;
}
void SaveFile::Delete(const std::string& key) {
    if (_values.erase(key) == 0) return;
    _pending[key] = Change{true, {}};
    if (_firstPendingAt < 0.0) _firstPendingAt = _owner->time().UnscaledElapsed();
}

void SaveFile::SetPreferenceInt(const std::string& key, int value) {
    Write(kPreferencePrefix + key, Value{Kind::Preference, value, 0.0});
}
int SaveFile::GetPreferenceInt(const std::string& key, int fallback) const {
    const Value* v = Find(kPreferencePrefix + key);
    return v ? static_cast<int>(v->i) : fallback;
}
bool SaveFile::HasPreference(const std::string& key) const {
    return Find(kPreferencePrefix + key) != nullptr;
}

bool SaveFile::Commit() {
    if (_pending.empty()) return true;
    if (!_db) return false;
    std::string error;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    bool ok = Exec(_db, "BEGIN IMMEDIATE", error) &&
              sqlite3_prepare_v2(
                  _db, "INSERT OR REPLACE INTO entries (space, key, kind, value) VALUES (?1, ?2, ?3, ?4)", -1,
                  &upsert, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(_db, "DELETE FROM entries WHERE space = ?1 AND key = ?2", -1, &erase,
                                 nullptr) == SQLITE_OK;
    for (auto it = _pending.begin(); ok && it != _pending.end(); ++it) {
        const std::string& full = it->first;
        bool pref = !full.empty() && full[0] == kPreferencePrefix;
        std::string key = pref ? full.substr(1) : full;
        sqlite3_stmt* st = it->second.erase ? erase : upsert;
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, pref ? 1 : 0);
        sqlite3_bind_text(st, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (!it->second.erase) {
            const Value& v = it->second.value;
            sqlite3_bind_int(st, 3, static_cast<int>(v.kind));
            if (v.kind == Kind::Float)
                sqlite3_bind_double(st, 4, v.f);
            else
                sqlite3_bind_int64(st, 4, v.i);
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    if (!ok && error.empty()) error = sqlite3_errmsg(_db);
    sqlite3_finalize(upsert);
    sqlite3_finalize(erase);
    if (ok) ok = Exec(_db, "COMMIT", error);
    if (!ok) {
        std::string ignored;
        Exec(_db, "ROLLBACK", ignored);
        Log::Error("SaveFile: saving to " + _path + " failed (" + error + "); the changes stay pending");
        return false;
    }
    _pending.clear();
    _firstPendingAt = -1.0;
    return true;
}

void SaveFile::OnFrameEnd() {
    if (_firstPendingAt >= 0.0 && _owner->time().UnscaledElapsed() - _firstPendingAt >= _autoCommit) Commit();
}

}  // namespace engine
