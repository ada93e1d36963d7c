/*
 * Keeps saved values in memory and writes changes in batches to one SQLite table. Opening the file
 * fills _values, and from then on the getters read that map without touching the database. The
 * setters go through Write, which updates _values and notes the latest change per key in _pending;
 * Commit turns _pending into one transaction. OnFrameEnd, the focus and quit handlers and the
 * destructor call Commit. A null _db is the shared sign that the run is not saved: Write then
 * leaves _pending alone and Commit returns false.
 */
#include "engine/save/SaveFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Put in front of a preference's key in _values and _pending. Commit and Snapshot look only at a
// key's first byte to tell the spaces apart, so an ordinary key must not begin with this byte.
const char kPreferencePrefix = '\x01';  // in-memory marker of the preference key space
const double kFirstRetrySeconds = 1.0;
const double kLongestRetrySeconds = 60.0;

// Returns a copy, because SQLite owns the text of sqlite3_errmsg and closing the connection ends
// its life. Without a handle, which happens when opening could not even allocate one, the general
// text for `rc` is used.
std::string Message(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// `error` is written only on failure, while `code`, when given, receives the result either way, so
// callers can classify it.
bool Exec(sqlite3* db, const char* sql, std::string& error, int* code = nullptr) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (code) *code = rc;
    if (rc != SQLITE_OK) {
        error = msg ? msg : sqlite3_errstr(rc);
        // The message is allocated by SQLite and must go back through its own free; a null pointer
        // is accepted.
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// A URI that opens `path` without locks or journal, for files in places where nothing can be written.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        // These three characters have a meaning in a URI, so they are percent-encoded or the path
        // would be cut or misread. For example "/a#1.db" becomes "file:/a%231.db?immutable=1",
        // since '#' is 0x23. The URI works only when opened with SQLITE_OPEN_URI.
        if (c == '%' || c == '?' || c == '#') {
            const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Words that fit into "is ..., not a save file" in OpenPath. A link whose target does not exist
// has the type not_found and ends in the default case.
std::string Describe(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::fifo:
            return "a pipe";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device";
        default:
            return "not a regular file";
    }
}

}  // namespace

// Values are loaded, or the run is marked as not saved, before the handlers are added, so an early
// Commit finds a settled state. The handlers capture `this`, and the destructor uses `engine`
// again, so the engine must outlive this object.
SaveFile::SaveFile(Engine& engine, std::string path, SaveFileSettings settings)
    : _owner(&engine), _path(std::move(path)), _settings(settings) {
    OpenPath();
    _focusHandle = engine.FocusChanged.Add([this](bool hasFocus) {
        if (!hasFocus) Commit();
    });
    _quitHandle = engine.Quitting.Add([this] { Commit(); });
}

SaveFile::~SaveFile() {
    // Commit also returns false when there is no database, but then Write has queued nothing; the
    // second test keeps that case from being logged as a loss.
    if (!Commit() && !_pending.empty())
        Log::Error("SaveFile: " + std::to_string(_pending.size()) + " changes could not be saved to " +
                   _path);
    // The handlers must go before the object does, or a later event would call into freed memory.
    _owner->FocusChanged.Remove(_focusHandle);
    _owner->Quitting.Remove(_quitHandle);
    Close();
}

// A variable that is set but empty counts as unset. With neither XDG_DATA_HOME nor HOME the result
// is ./ballstream/save.db, relative to the working directory.
std::string SaveFile::DefaultPath() {
    if (const char* p = std::getenv("BALLSTREAM_SAVE"); p && *p) return p;
    fs::path dir;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        dir = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        dir = fs::path(h) / ".local" / "share";
    else
        dir = ".";
    return (dir / "ballstream" / "save.db").string();
}

void SaveFile::OpenPath() {
    // The in-memory database takes the same write and commit path as a file, but _persistent stays
    // false and NotSavingReason stays empty.
    if (_path == ":memory:") {
        OpenDatabase(_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true);
        return;
    }
    std::error_code ec;
    // symlink_status looks at the path itself and status at what it leads to. Both are needed: a
    // dangling link exists here but has no regular file behind it, so it is refused instead of
    // having SQLite create its target.
    fs::file_status link = fs::symlink_status(_path, ec);
    if (fs::exists(link)) {
        fs::file_status target = fs::status(_path, ec);
        if (!fs::is_regular_file(target)) {
            RunWithoutSaving("is " + Describe(target.type()) + ", not a save file");
            return;
        }
    } else {
        auto parent = fs::path(_path).parent_path();
        // An error here is not examined: if the folder is still missing, opening the database
        // fails next and supplies the reason.
        if (!parent.empty()) fs::create_directories(parent, ec);
    }

    OpenResult r = OpenDatabase(_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true);
    if (r.failure == Failure::Damaged) {
        // Only a damaged or foreign file of our own is moved; a link is left pointing where it points.
        if (!fs::is_regular_file(link)) {
            RunWithoutSaving("is a link to a file that is not a readable save (" + r.error + ")");
            return;
        }
        if (!MoveAside(r.error)) {
            RunWithoutSaving("is unreadable (" + r.error + ") and could not be moved aside");
            return;
        }
        // After the move the path is free, so this attempt creates a new database. If it fails
        // too, the code below handles it like a first failure.
        r = OpenDatabase(_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true);
    }
    if (r.failure == Failure::None) {
        _persistent = true;
        _loadedFromFile = true;
        return;
    }

    std::string reason;
    switch (r.failure) {
        case Failure::Locked: {
            char waited[32];
            // %g drops trailing zeros, so the default wait of 2.0 reads "waited 2 s".
            std::snprintf(waited, sizeof waited, "%g", _settings.lockWaitSeconds);
            reason = std::string("is locked by another program (waited ") + waited + " s)";
            break;
        }
        case Failure::ReadOnly:
            reason = "cannot be written (" + r.error + ")";
            break;
        case Failure::Full:
            reason = "cannot be written: the disk is full";
            break;
        default:
            reason = "cannot be opened (" + r.error + ")";
            break;
    }
    // What can be read is still played from: the player keeps their level, only this run is not kept.
    // Without locks (immutable) only where nothing can be written, so no other program is writing it.
    if (r.failure != Failure::Damaged &&
        (OpenDatabase(_path, SQLITE_OPEN_READONLY, false).failure == Failure::None ||
         (r.failure != Failure::Locked &&
          OpenDatabase(ImmutableUri(_path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false).failure ==
              Failure::None)))
        _loadedFromFile = true;
    // This closes the read-only connection but keeps _values, so the loaded values stay readable
    // for the run.
    RunWithoutSaving(reason);
}

// Closing sets _db to null, which is what makes Write and Commit stop saving. Set _loadedFromFile
// before calling, because the log line depends on it.
void SaveFile::RunWithoutSaving(const std::string& reason) {
    Close();
    _persistent = false;
    _notSaving = reason;
    Log::Error("SaveFile: " + _path + " " + reason + "; " +
               (_loadedFromFile ? "its values are loaded, but " : "") + "this run is not saved");
}

// One complete attempt: open, check the schema, prove writing works if asked, check integrity,
// load the rows. On success _db is open and _values filled; on failure both are empty again.
// OpenPath may call it up to four times in a row with different flags.
SaveFile::OpenResult SaveFile::OpenDatabase(const std::string& uri, int flags, bool writable) {
    auto classify = [](int rc) {
        // The low byte is the primary result code; extended codes add detail above it. For example
        // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
        switch (rc & 0xFF) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
                return Failure::Damaged;
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return Failure::Locked;
            case SQLITE_READONLY:
            case SQLITE_PERM:
            case SQLITE_AUTH:
            case SQLITE_CANTOPEN:
                return Failure::ReadOnly;
            case SQLITE_FULL:
                return Failure::Full;
            default:
                return Failure::Other;
        }
    };
    auto fail = [&](Failure failure, std::string error) {
        // SQLite reports a file that may not grow as an I/O error; the system's error tells them apart.
        int system = _db ? sqlite3_system_errno(_db) : 0;
        if (system == ENOSPC || system == EDQUOT || system == EFBIG) failure = Failure::Full;
        // Closing has to follow the errno query, which needs the live handle. SQLite usually hands
        // out a handle even when opening fails, and that one is released here as well.
        Close();
        _values.clear();
        return OpenResult{failure, std::move(error)};
    };
    Close();
    _values.clear();
    int rc = sqlite3_open_v2(uri.c_str(), &_db, flags, nullptr);
    if (rc != SQLITE_OK) return fail(classify(rc), Message(_db, rc));
    // SQLite takes milliseconds: the default 2.0 s becomes 2000. This longer wait covers the
    // opening steps and is shortened at the end.
    sqlite3_busy_timeout(_db, static_cast<int>(_settings.lockWaitSeconds * 1000.0f));

    bool fresh = false;
    // The schema is read before anything is written, so another program's database is recognised
    // before its journal mode is changed or a table added.
    if (OpenResult r = ReadSchema(fresh); r.failure != Failure::None) return fail(r.failure, r.error);
    std::string error;
    if (writable) {
        // SQLite can quietly fall back to read-only when a file opened for writing is
        // write-protected, so a successful open does not yet prove that saving works.
        if (sqlite3_db_readonly(_db, "main") == 1) return fail(Failure::ReadOnly, "the file is read-only");
        const char* setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=FULL;";
        const char* schema =
            "CREATE TABLE IF NOT EXISTS entries (space INTEGER NOT NULL, key TEXT NOT NULL, kind INTEGER "
            "NOT NULL, value NOT NULL, PRIMARY KEY (space, key)) WITHOUT ROWID;";
        // Taking the write lock once proves that commits can happen: a lock held by another program
        // shows here, after the busy wait, instead of at the first save.
        if (!Exec(_db, setup, error, &rc) || (fresh && !Exec(_db, schema, error, &rc)) ||
            !Exec(_db, "BEGIN IMMEDIATE", error, &rc))
            return fail(classify(rc), error);
        // Nothing was changed; this just gives back the write lock taken for the test.
        Exec(_db, "ROLLBACK", error);
    }
    // quick_check reads every page: a damaged file fails here instead of at some later save.
    sqlite3_stmt* check = nullptr;
    // A sound database yields a single row "ok"; otherwise the rows describe problems, and the
    // first one is enough for the message.
    rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(classify(rc), Message(_db, rc));
    std::string verdict;
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(classify(rc), Message(_db, rc));
    if (verdict != "ok") return fail(Failure::Damaged, "integrity check: " + verdict);
    // An empty database opened read-only has no entries table to select from, so it is left with
    // no values. A writable one has just had the table created.
    if (!fresh || writable)
        if (OpenResult r = LoadRows(); r.failure != Failure::None) return fail(r.failure, r.error);
    // From here on waits happen inside a frame, so the limit drops to the commit's own: 0.05 s
    // becomes 50 ms.
    if (writable) sqlite3_busy_timeout(_db, static_cast<int>(_settings.commitLockWaitSeconds * 1000.0f));
    return {};
}

// Decides whether the database is new, a save, or someone else's. SQLite opens files lazily, so a
// file that is not a database usually shows itself at this first read. `fresh` is set once the
// table list was read completely.
SaveFile::OpenResult SaveFile::ReadSchema(bool& fresh) {
    auto failure = [](int rc) {
        int primary = rc & 0xFF;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return Failure::Damaged;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Failure::Locked;
        if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM)
            return Failure::ReadOnly;
        return Failure::Other;
    };
    std::set<std::string> tables;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr);
    if (rc != SQLITE_OK) return {failure(rc), Message(_db, rc)};
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        tables.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return {failure(rc), Message(_db, rc)};
    // No tables at all, as in a new or zero-byte file, means there is nothing to lose, so it may
    // become a save.
    fresh = tables.empty();
    if (fresh) return {};
    if (!tables.count("entries")) return {Failure::Damaged, "a database of another program, not a save"};
    std::vector<std::string> columns;
    rc = sqlite3_prepare_v2(_db, "PRAGMA table_info(entries)", -1, &st, nullptr);
    if (rc != SQLITE_OK) return {failure(rc), Message(_db, rc)};
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return {failure(rc), Message(_db, rc)};
    // Names and order must match exactly. Adding or reordering columns in the schema without
    // changing this list would make existing saves count as damaged and be moved aside.
    if (columns != std::vector<std::string>{"space", "key", "kind", "value"})
        return {Failure::Damaged, "a database of another program: its entries table is not a save's"};
    return {};
}

// Fills _values from the table. A bad row is skipped and loading goes on; only a database error
// fails the whole load, and OpenDatabase then clears the rows already read.
SaveFile::OpenResult SaveFile::LoadRows() {
    sqlite3_stmt* rows = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT space, key, kind, value FROM entries", -1, &rows, nullptr);
    if (rc != SQLITE_OK) return {Failure::Other, Message(_db, rc)};
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(rows, 1);
        // The byte count is passed so that a key containing a zero byte is not cut short.
        std::string key(text ? reinterpret_cast<const char*>(text) : "",
                        static_cast<size_t>(sqlite3_column_bytes(rows, 1)));
        // Every row is checked against what Commit writes; anything else is left out (so the caller's
        // default is used) rather than read as 0 or wrapped.
        std::string problem;
        int64_t space = sqlite3_column_int64(rows, 0), kind = sqlite3_column_int64(rows, 2);
        int valueType = sqlite3_column_type(rows, 3);
        Value v;
        if (sqlite3_column_type(rows, 0) != SQLITE_INTEGER || (space != 0 && space != 1)) {
            // Space 0 holds ordinary values and space 1 preferences. Kind 3 must appear in space 1
            // and nowhere else, so a row with space 1 and kind 1 is rejected below.
            problem = "is in an unknown key space";
        } else if (sqlite3_column_type(rows, 2) != SQLITE_INTEGER || kind < 0 || kind > 3 ||
                   (space == 1) != (kind == static_cast<int64_t>(Kind::Preference))) {
            problem = "has an unknown kind of value";
        } else {
            v.kind = static_cast<Kind>(kind);
            if (v.kind == Kind::Float) {
                v.f = sqlite3_column_double(rows, 3);
                // A whole number is accepted because it converts to a double. The range test
                // matters because GetFloat narrows to float later.
                if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER)
                    problem = "holds something else than a number where a float belongs";
                else if (!std::isfinite(v.f) || std::fabs(v.f) > FLT_MAX)
                    problem = "holds a number beyond the float range";
            } else {
                // Integers, booleans and preferences share this field. The 32-bit limit lets the
                // getters cast to int without changing the value.
                v.i = sqlite3_column_int64(rows, 3);
                if (valueType != SQLITE_INTEGER)
                    problem = std::string("holds something else than a whole number where ") +
                              (v.kind == Kind::Bool ? "a boolean" : "an integer") + " belongs";
                else if (v.kind == Kind::Bool && v.i != 0 && v.i != 1)
                    problem = "holds " + std::to_string(v.i) + " where a boolean (0 or 1) belongs";
                else if (v.i < std::numeric_limits<int>::min() || v.i > std::numeric_limits<int>::max())
                    problem = "holds " + std::to_string(v.i) + ", beyond the 32-bit integer range";
            }
        }
        if (!problem.empty()) {
            Log::Error("SaveFile: " + _path + ": \"" + key + "\" " + problem +
                       "; it is ignored and its default used");
            // The row is skipped in memory only; nothing here deletes it from the file.
            continue;
        }
        // A preference "volume" is stored as "\x01volume", so it cannot collide with an ordinary
        // key "volume".
        _values[space == 1 ? kPreferencePrefix + key : key] = v;
    }
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE) {
        int primary = rc & 0xFF;
        return {primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Failure::Damaged : Failure::Other,
                Message(_db, rc)};
    }
    return {};
}

void SaveFile::Close() {
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

// Renames the file within its own folder, so no data is copied. It expects the database to be
// closed, which a failed OpenDatabase guarantees.
bool SaveFile::MoveAside(const std::string& reason) {
    std::error_code ec;
    std::string target;
    for (int n = 1; n < 1000; ++n) {
        target = _path + ".corrupt-" + std::to_string(n);
        // Looks at the name itself, so a dangling link counts as taken. If .corrupt-1 exists,
        // .corrupt-2 is used.
        if (!fs::exists(fs::symlink_status(target, ec))) break;
    }
    fs::rename(_path, target, ec);
    if (ec) {
        Log::Error("SaveFile: " + _path + " is unreadable (" + reason + ") and could not be moved aside (" +
                   ec.message() + ")");
        return false;
    }
    // The journal files belong to the damaged file: keep them next to it.
    for (const char* suffix : {"-wal", "-shm"}) {
        // The suffix goes after the new name, as in "save.db.corrupt-1-wal", which is where SQLite
        // looks for that database's journal. Left behind, the files would sit beside the fresh
        // save under its own journal names. A failure here does not undo the move.
        std::error_code ignored;
        if (fs::is_regular_file(fs::symlink_status(_path + suffix, ignored)))
            fs::rename(_path + suffix, target + suffix, ignored);
    }
    _movedAside = target;
    Log::Error("SaveFile: " + _path + " is unreadable (" + reason + "); kept as " + target +
               ", starting a fresh save");
    return true;
}

void SaveFile::MarkPending() {
    // A negative time means nothing is waiting. Later writes do not move the time, so a steady
    // stream of writes cannot put off the automatic commit.
    if (_firstPendingAt < 0.0) _firstPendingAt = _owner->time().UnscaledElapsed();
}

// Both maps hold one entry per key, so repeated writes cost one row at the commit, and a write
// after a Delete replaces the queued erase.
void SaveFile::Write(std::string key, Value value) {
    _values[key] = value;
    // Running without saving: the value lives in memory for this run only.
    if (!_db) return;
    _pending[std::move(key)] = Change{false, value};
    MarkPending();
}

// The pointer stays valid until that key is erased; adding other keys does not move it.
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
    // The kind must match: after SetInt("a", 3), GetBool("a", false) gives false, although
    // Has("a") is true.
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
    // A key that is not held queues nothing. A key written and deleted between two commits still
    // queues an erase, which does no harm when the table has no such row.
    if (_values.erase(key) == 0 || !_db) return;
    _pending[key] = Change{true, {}};
    MarkPending();
}

namespace {
constexpr const char* kSnapshotPreference = "preference:";
}  // namespace

// Includes changes not yet committed, because it reads _values. The ordered result map gives the
// key order that the unordered source lacks.
std::map<std::string, std::string> SaveFile::Snapshot() const {
    std::map<std::string, std::string> out;
    for (const auto& [key, v] : _values) {
        char text[64];
        switch (v.kind) {
            case Kind::Bool:
                std::snprintf(text, sizeof text, "bool %d", v.i ? 1 : 0);
                break;
            case Kind::Int:
                std::snprintf(text, sizeof text, "int %lld", static_cast<long long>(v.i));
                break;
            case Kind::Float:
                std::snprintf(text, sizeof text, "float %.17g", v.f);  // reads back to the same double
                break;
            case Kind::Preference:
                std::snprintf(text, sizeof text, "preference %lld", static_cast<long long>(v.i));
                break;
        }
        const bool preference = !key.empty() && key[0] == kPreferencePrefix;
        // Swaps the marker byte for readable text: "\x01volume" comes out as "preference:volume".
        out[preference ? kSnapshotPreference + key.substr(1) : key] = text;
    }
    return out;
}

// The reverse of Snapshot for one entry. Everything is checked before Write is called, so a false
// result has changed nothing, and a true one is queued for saving like any other write.
bool SaveFile::SetFromSnapshot(const std::string& key, const std::string& text) {
    const size_t space = text.find(' ');
    if (space == std::string::npos || key.empty()) return false;
    const std::string kind = text.substr(0, space), number = text.substr(space + 1);
    char* end = nullptr;
    // The strto functions set errno on a range error but do not clear it on success, so an old
    // ERANGE would reject a good number.
    errno = 0;
    if (kind == "float") {
        const double f = std::strtod(number.c_str(), &end);
        // Empty text is tested separately because parsing it also stops at the terminator. The
        // *end test rejects leftovers, as in "0.25x".
        if (number.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(f) || std::fabs(f) > FLT_MAX)
            return false;
        Write(key, Value{Kind::Float, 0, f});
        return true;
    }
    const long long i = std::strtoll(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0' || errno == ERANGE || i < std::numeric_limits<int>::min() ||
        i > std::numeric_limits<int>::max())
        return false;
    const std::string prefix = kSnapshotPreference;
    const bool preferenceKey = key.rfind(prefix, 0) == 0;
    if (kind == "preference" && preferenceKey && key.size() > prefix.size()) {
        // "preference:volume" with "preference 3" is stored under "\x01volume", undoing the change
        // Snapshot made to the key.
        Write(kPreferencePrefix + key.substr(prefix.size()), Value{Kind::Preference, i, 0.0});
        return true;
    }
    // Keys with this prefix belong to preferences, so "preference:volume" with "int 3" is refused.
    if (preferenceKey) return false;
    if (kind == "int") {
        Write(key, Value{Kind::Int, i, 0.0});
        return true;
    }
    if (kind == "bool" && (i == 0 || i == 1)) {
        Write(key, Value{Kind::Bool, i, 0.0});
        return true;
    }
    return false;
}

void SaveFile::SetPreferenceInt(const std::string& key, int value) {
    Write(kPreferencePrefix + key, Value{Kind::Preference, value, 0.0});
}
// Unlike the typed getters this does not test the kind; it relies on ordinary keys not starting
// with the marker byte.
int SaveFile::GetPreferenceInt(const std::string& key, int fallback) const {
    const Value* v = Find(kPreferencePrefix + key);
    return v ? static_cast<int>(v->i) : fallback;
}
bool SaveFile::HasPreference(const std::string& key) const {
    return Find(kPreferencePrefix + key) != nullptr;
}

// Also runs when called directly during a retry pause: _retryAt holds back OnFrameEnd, not this
// method. With nothing pending it succeeds without counting an attempt.
bool SaveFile::Commit() {
    if (!_db) return false;
    if (_pending.empty()) return true;
    ++_attempts;
    std::string error;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    // The chain stops at the first failure and leaves later statements null, which
    // sqlite3_finalize accepts.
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
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, pref ? 1 : 0);
        // SQLITE_TRANSIENT makes SQLite copy the text, since `key` lives for one turn of the loop.
        sqlite3_bind_text(st, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (!it->second.erase) {
            const Value& v = it->second.value;
            // The enum's number goes into the file and LoadRows reads it back, so renumbering Kind
            // would change the meaning of existing saves.
            sqlite3_bind_int(st, 3, static_cast<int>(v.kind));
            if (v.kind == Kind::Float)
                sqlite3_bind_double(st, 4, v.f);
            else
                sqlite3_bind_int64(st, 4, v.i);
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    // Exec fills `error` itself, but a failed prepare or step does not. The text is fetched before
    // the calls below can replace it.
    if (!ok && error.empty()) error = sqlite3_errmsg(_db);
    sqlite3_finalize(upsert);
    sqlite3_finalize(erase);
    if (ok) ok = Exec(_db, "COMMIT", error);
    double now = _owner->time().UnscaledElapsed();
    if (!ok) {
        std::string ignored;
        // Ends a half-done transaction so the next BEGIN can work. If BEGIN itself failed there is
        // nothing to roll back, and that error is ignored.
        Exec(_db, "ROLLBACK", ignored);
        // Said once: the frames that follow retry quietly, each pause twice the last.
        if (!_failing)
            Log::Error("SaveFile: saving to " + _path + " failed (" + error +
                       "); the changes stay pending and saving is tried again");
        // Successive failures wait 1, 2, 4, 8, 16, 32 and then 60 seconds, as 64 is capped.
        _retryDelay = _failing ? std::min(_retryDelay * 2.0, kLongestRetrySeconds) : kFirstRetrySeconds;
        _retryAt = now + _retryDelay;
        _failing = true;
        return false;
    }
    if (_failing) Log::Info("SaveFile: saving to " + _path + " works again");
    _failing = false;
    _retryDelay = 0.0;
    // Cleared only after COMMIT succeeded; until then the changes are the retry's only source.
    _pending.clear();
    _firstPendingAt = -1.0;
    return true;
}

void SaveFile::OnFrameEnd() {
    if (_firstPendingAt < 0.0) return;
    double now = _owner->time().UnscaledElapsed();
    // Normally the age of the oldest waiting write decides: with the default 3 s, writes at 10.0
    // and 12.0 are committed together at the first frame end from 13.0 on. After a failure the
    // retry time decides instead, or the overdue age would trigger an attempt every frame.
    if (_failing ? now >= _retryAt : now - _firstPendingAt >= _autoCommit) Commit();
}

}  // namespace engine
