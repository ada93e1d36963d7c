#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/save/PreferenceStore.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveStore.h"

using namespace engine;

namespace {

class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("bs-save-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "save.db").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A fresh engine whose save file is `path`.
    std::unique_ptr<Engine> Open() {
        auto e = std::make_unique<Engine>();
        e->AddSystem<SaveFile>(*e, path);
        return e;
    }
    // Runs `body` in a child process and returns its exit status (-signal when killed).
    template <class F>
    pid_t Spawn(F body) {
        pid_t pid = fork();
        if (pid == 0) {
            Log::SetConsoleEnabled(false);
            body();
            _exit(0);
        }
        return pid;
    }

    std::filesystem::path dir;
    std::string path;
};

TEST_F(SaveStoreTest, TypesDefaultsMismatchesAndDeletes) {
    auto e = Open();
    EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 4), 4);
    EXPECT_FALSE(SaveStore::HasKey("CurrentLevelIndexStoreKey"));
    SaveStore::SaveBool("SaveItemKeyBoolMusic", false);
    SaveStore::SaveInt("CurrentLevelIndexStoreKey", -12);
    SaveStore::SaveFloat("CurrentWalletValueMoney", 12.75f);
    EXPECT_FALSE(SaveStore::LoadBool("SaveItemKeyBoolMusic", true));
    EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 0), -12);
    EXPECT_EQ(SaveStore::LoadFloat("CurrentWalletValueMoney", 0), 12.75f);
    // Stored as one type, read as another: the default.
    EXPECT_EQ(SaveStore::LoadFloat("CurrentLevelIndexStoreKey", 9.5f), 9.5f);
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
    e.reset();

    e = Open();
    EXPECT_FALSE(SaveStore::HasKey("SaveItemKeyBoolMusic"));
    EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 0), -12);
    EXPECT_EQ(SaveStore::LoadFloat("CurrentWalletValueMoney", 0), 12.75f);
    EXPECT_EQ(SaveStore::LoadInt("x'); DROP TABLE entries; --", 0), 1);
    EXPECT_EQ(PreferenceStore::GetInt("CurrentLevelKeyspawn", 0), 3);
    e.reset();
    EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 5), 5);  // no save file: the default
}

TEST_F(SaveStoreTest, ValuesPersistAcrossProcesses) {
    pid_t child = Spawn([&] {
        auto e = Open();
        SaveStore::SaveInt("BestScoreKeyMain", 1234);
        SaveStore::SaveFloat("CurrentWalletValueMoney", 0.1f);
        SaveStore::Commit();
    });
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto e = Open();
    EXPECT_EQ(SaveStore::LoadInt("BestScoreKeyMain", 0), 1234);
    EXPECT_EQ(SaveStore::LoadFloat("CurrentWalletValueMoney", 0), 0.1f);
}

TEST_F(SaveStoreTest, CommitsOnFocusLossQuitAndAfterAFewSeconds) {
    auto e = Open();
    // A second connection sees only what was committed.
    auto committed = [&](const char* key) {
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
    EXPECT_EQ(committed("b"), -1);
    e->Step(1.0f);  // 3 s of real time after the write
    EXPECT_EQ(committed("b"), 2);

    SaveStore::SaveInt("c", 3);
    e->NotifyQuit();
    EXPECT_EQ(committed("c"), 3);
}

TEST_F(SaveStoreTest, CorruptFileIsMovedAsideAndAFreshOneUsed) {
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
    EXPECT_EQ(e->GetSystem<SaveFile>()->MovedAsidePath(), "");
}

TEST_F(SaveStoreTest, ProcessKilledWhileWritingLeavesAReadableFile) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = Spawn([&] {
        close(ready[0]);
        auto e = Open();
        for (int i = 1;; ++i) {
            for (int k = 0; k < 20; ++k) SaveStore::SaveInt("key" + std::to_string(k), i);
            SaveStore::SaveInt("counter", i);
            SaveStore::Commit();
            if (i == 50) {
                char c = 1;
                (void)!write(ready[1], &c, 1);
            }
        }
    });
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
    EXPECT_GE(counter, 50);
    // Commits are whole: every key holds the value of the same last commit.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(SaveStore::LoadInt("key" + std::to_string(k), 0), counter);
}

}  // namespace
