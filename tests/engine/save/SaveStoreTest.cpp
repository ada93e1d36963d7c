/*
 * Exercises saving and loading against a real SQLite file in a scratch folder, from plain round
 * trips to damaged, locked, read-only and full-disk cases. Tests open an engine with a SaveFile
 * system, then mostly write and read through the static SaveStore and PreferenceStore calls, which
 * reach that SaveFile without being handed it. Destroying the engine closes the save, so a test
 * reopens the same path to see what really reached the disk. Cases that need another process, a
 * lower user or a kill run in a forked child, which reports back through its exit status. Where
 * saving is impossible, the tests expect values to work in memory and the player's file to stay
 * untouched.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/save/PreferenceStore.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveStore.h"
#include "support/ScratchFolderTest.h"

using namespace engine;

namespace {

// Shared helpers around one save path. The static SaveStore calls depend on a living engine, so a
// test must keep the pointer from Open() for as long as it reads or writes values.
class SaveStoreTest : public ScratchFolderTest {
protected:
    SaveStoreTest() : ScratchFolderTest("save") {}

    // A fresh engine whose save file is `path`.
    std::unique_ptr<Engine> Open(SaveFileSettings settings = {}) {
        auto e = std::make_unique<Engine>();
        e->AddSystem<SaveFile>(*e, path, settings);
        return e;
    }
    // Writes a healthy save holding the level index `level` and closes it.
    void MakeSave(int level) {
        auto e = Open();
        // The static call reaches the engine opened on the line above, which is why `e` is held
        // although nothing here uses it by name.
        SaveStore::SaveInt("CurrentLevelIndexStoreKey", level);
        ASSERT_TRUE(SaveStore::Commit());
    }
    // Runs SQL on the file through a connection of its own, as another program would.
    void Sql(const std::string& sql) {
        // SQLite creates a missing file on open, so this also serves to plant a foreign database
        // before any engine has run.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // SQLite allocated the message, so it must go back through sqlite3_free, and only after
        // the expectation has printed it. On success the pointer is still null, which sqlite3_free
        // accepts.
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // Runs `body` in a child process as a user that file permissions apply to (as root, the user
    // "nobody": root writes through any mode bits). Returns the child's exit status: 0 when its
    // expectations held, 77 when it could not become such a user or that user cannot reach the file.
    template <class F>
    int RunAsPlayer(F body) {
        pid_t pid = Spawn([&] {
            // The order matters: groups and group id can only be dropped while still root, so
            // setuid comes last. Without setgroups the child would keep root's extra groups and
            // might pass a permission check through them.
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                _exit(77);
            // Still free to write, or unable to reach the file (a private home folder): no honest test.
            if (access(path.c_str(), R_OK) != 0 ||
                (access(path.c_str(), W_OK) == 0 && access(dir.c_str(), W_OK) == 0))
                _exit(77);
            body();
            // _exit flushes no stdio buffers, so without this the child's failure messages would
            // be lost.
            std::fflush(stdout);
            // Expectations that fail in the child only mark the child's copy of the test state, so
            // the result has to travel as an exit status. A failure recorded before the fork was
            // copied along and also gives 1.
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        });
        int status = 0;
        waitpid(pid, &status, 0);
        // A killed child maps to 128 plus the signal, for example 137 for SIGKILL (9), so a crash
        // is never taken for success (0) or for a skip (77).
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Every file in the test folder but SQLite's own journal files, to see that nothing was renamed.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (auto& entry : std::filesystem::directory_iterator(dir)) {
            std::string name = entry.path().filename();
            // SQLite creates and removes these two beside the database as it works, so listing
            // them would make the comparison depend on timing.
            if (!name.ends_with("-wal") && !name.ends_with("-shm")) names.push_back(name);
        }
        // A directory iterator gives no fixed order; sorting lets tests compare against a literal
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Runs `body` in a child process and returns its exit status (-signal when killed).
    template <class F>
    pid_t Spawn(F body) {
        pid_t pid = fork();
        if (pid == 0) {
            // Only console output is turned off; a LogCapture created in the child is still used
            // to check messages.
            Log::SetConsoleEnabled(false);
            body();
            // Leaving through _exit keeps the child from returning into the test runner and
            // running the remaining tests a second time.
            _exit(0);
        }
        return pid;
    }

    // Initialised after the base class constructor has run, so Path() can already rely on the
    // scratch folder's name.
    std::string path = Path("save.db");
};

// Covers the basic contract twice, first on the live engine and then after a reopen, so that
// values, the deletion and the odd key are proven on disk and not just in memory.
TEST_F(SaveStoreTest, TypesDefaultsMismatchesAndDeletes) {
    auto e = Open();
    EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 4), 4);
    EXPECT_FALSE(SaveStore::HasKey("CurrentLevelIndexStoreKey"));
    SaveStore::SaveBool("SaveItemKeyBoolMusic", false);
    SaveStore::SaveInt("CurrentLevelIndexStoreKey", -12);
    // 12.75 has an exact binary form, so the exact comparisons below are sound.
    SaveStore::SaveFloat("CurrentWalletValueMoney", 12.75f);
    EXPECT_FALSE(SaveStore::LoadBool("SaveItemKeyBoolMusic", true));
    EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 0), -12);
    EXPECT_EQ(SaveStore::LoadFloat("CurrentWalletValueMoney", 0), 12.75f);
    // Stored as one type, read as another: the default.
    EXPECT_EQ(SaveStore::LoadFloat("CurrentLevelIndexStoreKey", 9.5f), 9.5f);
    // The mismatch holds in both directions: a stored float is not rounded to an int, so 12.75
    // gives the default 3 and not 12.
    EXPECT_EQ(SaveStore::LoadInt("CurrentWalletValueMoney", 3), 3);
    EXPECT_TRUE(SaveStore::LoadBool("CurrentLevelIndexStoreKey", true));
    // A key with quotes and SQL in it is only ever a key.
    SaveStore::SaveInt("x'); DROP TABLE entries; --", 1);
    SaveStore::DeleteKey("SaveItemKeyBoolMusic");
    EXPECT_FALSE(SaveStore::HasKey("SaveItemKeyBoolMusic"));
    // The preference store is a key space of its own.
    PreferenceStore::SetInt("CurrentLevelKeyspawn", 3);
    EXPECT_FALSE(SaveStore::HasKey("CurrentLevelKeyspawn"));
    EXPECT_EQ(PreferenceStore::GetInt("CurrentLevelKeyspawn", 0), 3);
    EXPECT_TRUE(SaveStore::Commit());
    // Needed before the reopen: `e = Open()` alone would build the new engine before destroying
    // the old one, and two saves would hold the file at once.
    e.reset();

    e = Open();
    EXPECT_FALSE(SaveStore::HasKey("SaveItemKeyBoolMusic"));
    EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 0), -12);
    EXPECT_EQ(SaveStore::LoadFloat("CurrentWalletValueMoney", 0), 12.75f);
    EXPECT_EQ(SaveStore::LoadInt("x'); DROP TABLE entries; --", 0), 1);
    EXPECT_EQ(PreferenceStore::GetInt("CurrentLevelKeyspawn", 0), 3);
    // With the engine gone the static calls have no save behind them, and the next line checks
    // that they still answer.
    e.reset();
    EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 5), 5);  // no save file: the default
}

// The writer is a separate process, so nothing held in this one's memory can make the values
// appear.
TEST_F(SaveStoreTest, ValuesPersistAcrossProcesses) {
    pid_t child = Spawn([&] {
        auto e = Open();
        SaveStore::SaveInt("BestScoreKeyMain", 1234);
        SaveStore::SaveFloat("CurrentWalletValueMoney", 0.1f);
        SaveStore::Commit();
    });
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Spawn ends a body that returns with status 0, so anything else means the child crashed
    // before its save was complete.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto e = Open();
    EXPECT_EQ(SaveStore::LoadInt("BestScoreKeyMain", 0), 1234);
    // 0.1 has no exact binary form, so exact equality here shows that the float comes back bit for
    // bit through the file.
    EXPECT_EQ(SaveStore::LoadFloat("CurrentWalletValueMoney", 0), 0.1f);
}

// Checks three triggers that write without an explicit Commit. Each uses its own key, so an
// earlier commit cannot make a later check pass.
TEST_F(SaveStoreTest, CommitsOnFocusLossQuitAndAfterAFewSeconds) {
    auto e = Open();
    // A second connection sees only what was committed.
    auto committed = [&](const char* key) {
        // The second engine lives only for this call, so each check reads the file anew. It is
        // asked through its own SaveFile and not through SaveStore, which leaves no doubt about
        // whose values are returned.
        Engine other;
        auto& f = other.AddSystem<SaveFile>(other, path);
        return f.GetInt(key, -1);
    };
    SaveStore::SaveInt("a", 1);
    EXPECT_EQ(committed("a"), -1);
    e->NotifyFocusChanged(false);
    EXPECT_EQ(committed("a"), 1);

    SaveStore::SaveInt("b", 2);
    e->Step(1.0f);
    e->Step(1.0f);
    // Two seconds have been stepped since the write, which is still too early; -1 is the default
    // given by the reader.
    EXPECT_EQ(committed("b"), -1);
    e->Step(1.0f);  // 3 s of real time after the write
    EXPECT_EQ(committed("b"), 2);

    SaveStore::SaveInt("c", 3);
    e->NotifyQuit();
    EXPECT_EQ(committed("c"), 3);
}

TEST_F(SaveStoreTest, CorruptFileIsMovedAsideAndAFreshOneUsed) {
    // The temporary stream is flushed and closed at the end of the statement, so the engine finds
    // all 4096 bytes. They do not start with SQLite's header, so the file is no database.
    std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
    LogCapture log;
    auto e = Open();
    auto* f = e->GetSystem<SaveFile>();
    ASSERT_TRUE(f->IsPersistent());
    EXPECT_EQ(f->MovedAsidePath(), path + ".corrupt-1");
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt-1"));
    EXPECT_EQ(std::filesystem::file_size(path + ".corrupt-1"), 4096u);  // kept as it was
    EXPECT_TRUE(log.Contains("is unreadable"));
    SaveStore::SaveInt("k", 7);
    EXPECT_TRUE(SaveStore::Commit());
    e.reset();
    e = Open();
    EXPECT_EQ(SaveStore::LoadInt("k", 0), 7);
    // The replacement is a healthy save, so a second start moves nothing and reports an empty
    // path.
    EXPECT_EQ(e->GetSystem<SaveFile>()->MovedAsidePath(), "");
}

// Kills a writer at an arbitrary moment and checks that the file opens without repair and shows
// one whole commit. The pipe makes sure that enough commits have happened before the kill.
TEST_F(SaveStoreTest, ProcessKilledWhileWritingLeavesAReadableFile) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = Spawn([&] {
        close(ready[0]);
        auto e = Open();
        for (int i = 1;; ++i) {
            // Twenty keys and the counter get the same number before one commit, so a half-applied
            // commit would show up as differing values.
            for (int k = 0; k < 20; ++k) SaveStore::SaveInt("key" + std::to_string(k), i);
            SaveStore::SaveInt("counter", i);
            SaveStore::Commit();
            if (i == 50) {
                char c = 1;
                (void)!write(ready[1], &c, 1);
            }
        }
    });
    // The parent must drop its copy of the write end. If the child died early, the read below
    // would then see end of file and fail, where otherwise it would wait forever.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);  // the child has committed 50 times and keeps writing
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    auto e = Open();
    EXPECT_EQ(e->GetSystem<SaveFile>()->MovedAsidePath(), "");
    EXPECT_FALSE(log.Contains("unreadable"));
    int counter = SaveStore::LoadInt("counter", 0);
    // The child keeps committing after its signal at 50, so the last whole commit may be any later
    // one.
    EXPECT_GE(counter, 50);
    // Commits are whole: every key holds the value of the same last commit.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(SaveStore::LoadInt("key" + std::to_string(k), 0), counter);
}

// A path that holds no regular file must be neither moved aside nor replaced, unlike a damaged
// save. The run goes on in memory and Commit reports false.
TEST_F(SaveStoreTest, SomethingElseThanAFileAtThePathIsLeftAloneAndTheRunIsNotSaved) {
    // A folder given as the save, with something of the player's in it.
    std::filesystem::create_directories(path);
    std::ofstream(path + "/photo.png") << "png";
    {
        // Created before Open so that messages written while the save is being loaded are caught
        // too.
        LogCapture log;
        auto e = Open();
        auto* f = e->GetSystem<SaveFile>();
        EXPECT_FALSE(f->IsPersistent());
        EXPECT_EQ(f->MovedAsidePath(), "");
        EXPECT_TRUE(log.Contains("is a folder, not a save file")) << f->NotSavingReason();
        EXPECT_TRUE(log.Contains("this run is not saved"));
        SaveStore::SaveInt("k", 4);
        EXPECT_EQ(SaveStore::LoadInt("k", 0), 4) << "values still live in memory for the run";
        EXPECT_FALSE(SaveStore::Commit());
    }
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(std::filesystem::exists(path + "/photo.png"));
    // The single name shows that no \".corrupt-1\" copy was made beside the folder.
    EXPECT_EQ(Files(), std::vector<std::string>{"save.db"});

    // A pipe is not a file either; opening it must not block or rename it.
    std::filesystem::remove_all(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    {
        LogCapture log;
        auto e = Open();
        EXPECT_FALSE(e->GetSystem<SaveFile>()->IsPersistent());
        EXPECT_TRUE(log.Contains("is a pipe"));
    }
    EXPECT_EQ(std::filesystem::status(path).type(), std::filesystem::file_type::fifo);
}

// The same bad bytes as in a plain corrupt file, but reached through a symbolic link: here neither
// the link nor its target may be renamed, and the run is not persistent.
TEST_F(SaveStoreTest, ADamagedFileBehindALinkIsNotRenamed) {
    std::string target = (dir / "elsewhere.db").string();
    std::ofstream(target, std::ios::binary) << std::string(4096, 'x');
    std::filesystem::create_symlink(target, path);
    LogCapture log;
    auto e = Open();
    EXPECT_FALSE(e->GetSystem<SaveFile>()->IsPersistent());
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(std::filesystem::file_size(target), 4096u);
    EXPECT_EQ(Files(), (std::vector<std::string>{"elsewhere.db", "save.db"}));
}

TEST_F(SaveStoreTest, ADatabaseOfAnotherProgramIsMovedAside) {
    // This is a valid SQLite database that merely lacks the save's own table, so it has to be
    // recognised by its contents and not by a failure to open.
    Sql("CREATE TABLE photos (id INTEGER, name TEXT); INSERT INTO photos VALUES (1, 'beach');");
    LogCapture log;
    auto e = Open();
    auto* f = e->GetSystem<SaveFile>();
    EXPECT_TRUE(f->IsPersistent());
    EXPECT_EQ(f->MovedAsidePath(), path + ".corrupt-1");
    EXPECT_TRUE(log.Contains("another program"));
    e.reset();
    // The other program's table is intact where it was moved.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((path + ".corrupt-1").c_str(), &db), SQLITE_OK);
    // The query can only be prepared if the table and its column are still there, so SQLITE_OK is
    // enough and no rows need to be read.
    EXPECT_EQ(sqlite3_exec(db, "SELECT name FROM photos", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Each case holds a lock from a second connection while the engine starts, then releases it and
// checks that the old value survived. A locked file is healthy, so it must not be moved aside.
TEST_F(SaveStoreTest, AFileLockedByAnotherProgramIsWaitedForThenPlayedWithoutSaving) {
    struct Case {
        const char* name;
        const char* lock;
        bool readable;  // whether the values can still be read past the lock
    };
    // BEGIN IMMEDIATE keeps out other writers but not readers. In SQLite's WAL mode BEGIN
    // EXCLUSIVE alone still admits readers, so the second case needs the locking mode as well.
    const Case cases[] = {
        {"write transaction", "BEGIN IMMEDIATE;", true},
        {"exclusive lock", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeSave(6);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, c.lock, nullptr, nullptr, nullptr), SQLITE_OK);
        {
            LogCapture log;
            auto e = Open(SaveFileSettings{0.05f, 0.01f});
            auto* f = e->GetSystem<SaveFile>();
            EXPECT_FALSE(f->IsPersistent());
            EXPECT_EQ(f->MovedAsidePath(), "");
            EXPECT_TRUE(log.Contains("is locked by another program")) << f->NotSavingReason();
            EXPECT_EQ(f->LoadedFromFile(), c.readable);
            // With a readable lock the stored 6 is loaded. Otherwise nothing was read and the
            // default 1 comes back.
            EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 1), c.readable ? 6 : 1);
            SaveStore::SaveInt("CurrentLevelIndexStoreKey", 7);
            EXPECT_FALSE(SaveStore::Commit());
        }
        // The lock has to go before the reopen below, which expects to read the file normally.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_EQ(Files(), std::vector<std::string>{"save.db"});
        auto e = Open();
        // 6 and not 7: the value set during the locked run stayed in memory and ended with that
        // engine.
        EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 0), 6) << "the locked save is untouched";
        e.reset();
        // Clears the save and its journal files so the next case starts from nothing; the folder
        // itself is then put back for MakeSave.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
}

TEST_F(SaveStoreTest, AReadOnlyFileOrFolderIsLoadedAndNotWritten) {
    struct Case {
        const char* name;
        mode_t file, folder;
    };
    // In the second case the file's own mode allows writing, but SQLite cannot create its journal
    // files in the folder, so the save still counts as not writable.
    const Case cases[] = {{"read-only file", 0444, 0755}, {"read-only folder", 0644, 0555}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeSave(5);
        // The files belong to the player the child runs as; only the mode bits say what may be written.
        uid_t player = geteuid() == 0 ? 65534 : geteuid();
        ASSERT_EQ(chown(dir.c_str(), player, player), 0);
        ASSERT_EQ(chown(path.c_str(), player, player), 0);
        ASSERT_EQ(chmod(path.c_str(), c.file), 0);
        ASSERT_EQ(chmod(dir.c_str(), c.folder), 0);
        int status = RunAsPlayer([&] {
            LogCapture log;
            auto e = Open();
            auto* f = e->GetSystem<SaveFile>();
            EXPECT_FALSE(f->IsPersistent());
            EXPECT_TRUE(f->LoadedFromFile());
            EXPECT_EQ(f->MovedAsidePath(), "");
            EXPECT_TRUE(log.Contains("cannot be written")) << f->NotSavingReason();
            EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 1), 5);
            SaveStore::SaveInt("CurrentLevelIndexStoreKey", 9);
            EXPECT_FALSE(SaveStore::Commit());
        });
        // Modes are restored before anything can leave the loop, including the skip below; a
        // folder without write permission could not be emptied by an ordinary user.
        chmod(dir.c_str(), 0755);
        chmod(path.c_str(), 0644);
        if (status == 77)
            GTEST_SKIP() << "running as root without a way to become a user that file modes apply to";
        EXPECT_EQ(status, 0) << "see the child's failures above";
        EXPECT_EQ(Files(), std::vector<std::string>{"save.db"});
        auto e = Open();
        EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 0), 5);
        e.reset();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
}

// Simulates a disk that takes no more bytes while the engine starts. The save must be read, kept
// under its name and left at its old size, while new values live on in memory.
TEST_F(SaveStoreTest, AFullDiskAtStartNeitherRenamesNorLosesTheSave) {
    MakeSave(8);
    auto size = std::filesystem::file_size(path);
    // Files may not grow: every write the save needs at start fails as on a full disk.
    pid_t child = Spawn([&] {
        // By default a write over the limit kills the process with SIGXFSZ. Ignored, the write
        // fails with an error the engine can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{0, 0};
        // The limit binds only the child, so the parent can still reopen and check the file
        // afterwards.
        setrlimit(RLIMIT_FSIZE, &limit);
        LogCapture log;
        auto e = Open();
        // Results are gathered in a flag and returned as the exit status, because the limit would
        // also stop test output that goes to a regular file.
        bool ok = SaveStore::LoadInt("CurrentLevelIndexStoreKey", 0) == 8 && log.Contains("the disk is full");
        SaveStore::SaveInt("CurrentLevelIndexStoreKey", 9);
        SaveStore::Commit();
        ok = ok && e->GetSystem<SaveFile>()->MovedAsidePath().empty() &&
             SaveStore::LoadInt("CurrentLevelIndexStoreKey", 0) == 9 && !log.Contains("kept as");
        // _exit runs no destructors, so the engine is destroyed by hand to take its shutdown under
        // the full disk as well.
        e.reset();
        _exit(ok ? 0 : 1);
    });
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(std::filesystem::file_size(path), size);
    auto e = Open();
    EXPECT_EQ(e->GetSystem<SaveFile>()->MovedAsidePath(), "");
    // 8 and not 9: the value set on the full disk was never written.
    EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 0), 8);
}

TEST_F(SaveStoreTest, StoredValuesOfTheWrongKindOrRangeAreTreatedAsAbsent) {
    // Creates the `entries` table that the rows below go into, along with one good row to show
    // that bad neighbours do not spoil it.
    MakeSave(3);
    // Rows as another program or a damaged disk might leave them: (space, key, kind, value).
    Sql("INSERT INTO entries VALUES (0, 'textInt', 1, 'seven');"
        "INSERT INTO entries VALUES (0, 'bigInt', 1, 4294967297);"
        "INSERT INTO entries VALUES (0, 'realInt', 1, 2.5);"
        "INSERT INTO entries VALUES (0, 'textFloat', 2, 'x');"
        "INSERT INTO entries VALUES (0, 'hugeFloat', 2, 1e300);"
        "INSERT INTO entries VALUES (0, 'blobFloat', 2, x'00');"
        "INSERT INTO entries VALUES (0, 'twoBool', 0, 2);"
        "INSERT INTO entries VALUES (0, 'oddKind', 9, 1);"
        "INSERT INTO entries VALUES (4, 'oddSpace', 1, 1);"
        "INSERT INTO entries VALUES (0, 'intFloat', 2, 20);"
        "INSERT INTO entries VALUES (1, 'bigPref', 3, -4294967297);");
    LogCapture log;
    auto e = Open();
    EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 0), 3) << "good rows still load";
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, so it must be refused rather
    // than narrowed. A row with an unknown kind or space is dropped as well.
    for (const char* key : {"textInt", "bigInt", "realInt", "oddKind", "oddSpace"}) {
        EXPECT_EQ(SaveStore::LoadInt(key, -5), -5) << key;
        EXPECT_FALSE(SaveStore::HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"")) << key;
    }
    // 1e300 is a valid double but far beyond the largest float, about 3.4e38, so it counts as out
    // of range.
    for (const char* key : {"textFloat", "hugeFloat", "blobFloat"}) {
        EXPECT_EQ(SaveStore::LoadFloat(key, 1.5f), 1.5f) << key;
        EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"")) << key;
    }
    // Both defaults are tried because one proves little: a stored 2 read as true would pass this
    // line and fail only the next.
    EXPECT_TRUE(SaveStore::LoadBool("twoBool", true));
    EXPECT_FALSE(SaveStore::LoadBool("twoBool", false));
    // Cut to 32 bits the stored number would read as -1; the default 11 shows that it was refused.
    EXPECT_EQ(PreferenceStore::GetInt("bigPref", 11), 11);
    EXPECT_EQ(SaveStore::LoadFloat("intFloat", 0.0f), 20.0f) << "a whole number is a float too";
    // Eleven rows were inserted and only `intFloat` is valid, which leaves ten messages, one for
    // each ignored row.
    EXPECT_EQ(log.Count("is ignored and its default used"), 11 - 1);
}

TEST_F(SaveStoreTest, AFailingCommitRetriesWithBackOffAndSaysSoOnce) {
    auto e = Open(SaveFileSettings{0.05f, 0.0f});
    auto* f = e->GetSystem<SaveFile>();
    ASSERT_TRUE(f->IsPersistent());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The second connection takes the write lock after the engine has started normally, so opening
    // succeeds and only later commits fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    SaveStore::SaveInt("CurrentLevelIndexStoreKey", 4);
    for (int frame = 0; frame < 60 * 40; ++frame) e->Step(1.0f / 60.0f);  // 40 s while locked
    EXPECT_TRUE(f->CommitFailing());
    EXPECT_TRUE(f->HasPendingWrites());
    // Several tries fail in these 40 s, but the failure is logged once.
    EXPECT_EQ(log.Count("failed"), 1);
    // First try after 3 s, then 1, 2, 4, 8, 16 s later: about six tries in 40 s, not one per frame.
    EXPECT_GE(f->CommitAttempts(), 5);
    // By that schedule the tries fall at 3, 4, 6, 10, 18 and 34 s, which makes six. The bounds
    // leave one to either side for rounding in the summed frame times.
    EXPECT_LE(f->CommitAttempts(), 7);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is released at 40 s, but the next try waits for its turn. After the one at 34 s, a
    // doubled wait of 32 s ends at 66 s, inside the further 40 s allowed here.
    for (int frame = 0; frame < 60 * 40 && f->HasPendingWrites(); ++frame) e->Step(1.0f / 60.0f);
    EXPECT_FALSE(f->HasPendingWrites());
    EXPECT_FALSE(f->CommitFailing());
    EXPECT_EQ(log.Count("works again"), 1);
    e.reset();
    e = Open();
    EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 0), 4);
}

}  // namespace

namespace {

// A snapshot names every value with its kind, and a fresh save given it back holds the same values.
TEST_F(SaveStoreTest, ASnapshotSetBackOnAFreshSaveGivesTheSameValues) {
    std::map<std::string, std::string> snapshot;
    {
        auto e = Open();
        SaveStore::SaveBool("SaveItemKeyBoolMusic", false);
        SaveStore::SaveInt("CurrentLevelIndexStoreKey", -12);
        SaveStore::SaveFloat("CurrentWalletValueMoney", 0.1f);
        PreferenceStore::SetInt("CurrentLevelKeyspawn", 3);
        // Nothing has been committed at this point, so the snapshot must include values still
        // waiting to be written.
        snapshot = e->GetSystem<SaveFile>()->Snapshot();
    }
    // The prefix keeps preferences apart from save keys of the same name. The float is written
    // with enough digits to give back exactly the same 0.1f when parsed.
    EXPECT_EQ(snapshot,
              (std::map<std::string, std::string>{{"CurrentLevelIndexStoreKey", "int -12"},
                                                  {"CurrentWalletValueMoney", "float 0.10000000149011612"},
                                                  {"SaveItemKeyBoolMusic", "bool 0"},
                                                  {"preference:CurrentLevelKeyspawn", "preference 3"}}));
    Engine fresh;
    auto& save = fresh.AddSystem<SaveFile>(fresh, ":memory:");
    for (const auto& [key, text] : snapshot) EXPECT_TRUE(save.SetFromSnapshot(key, text)) << key;
    EXPECT_EQ(save.Snapshot(), snapshot);
    EXPECT_EQ(save.GetFloat("CurrentWalletValueMoney", 0), 0.1f);
    EXPECT_EQ(save.GetPreferenceInt("CurrentLevelKeyspawn", 0), 3);
    // The prefix only exists in the snapshot's text; setting it back must strip it and not create
    // a save key with that name.
    EXPECT_FALSE(save.Has("preference:CurrentLevelKeyspawn"));

    // Refused are a missing number, trailing characters, numbers out of range (4294967296 is
    // 2^32), an unknown kind, and a kind that disagrees with the key's prefix in either direction.
    for (const auto& [key, text] : std::map<std::string, std::string>{{"a", "int"},
                                                                      {"b", "int 3x"},
                                                                      {"c", "int 4294967296"},
                                                                      {"d", "bool 2"},
                                                                      {"e", "float inf"},
                                                                      {"f", "float 1e300"},
                                                                      {"g", "text 3"},
                                                                      {"h", "preference 3"},
                                                                      {"preference:i", "int 3"}})
        EXPECT_FALSE(save.SetFromSnapshot(key, text)) << key << " = " << text;
    EXPECT_EQ(save.Snapshot(), snapshot) << "a refused value changes nothing";
}

}  // namespace
