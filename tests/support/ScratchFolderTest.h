#pragma once
// The fixture of tests that work in files: a scratch folder of the test's own (ScratchDirForThisTest),
// made empty before the test and removed after it, with a path in it by name, a file written (its
// folders made) and a file read whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ScratchDir.h"

class ScratchFolderTest : public ::testing::Test {
protected:
    /// `tag` names the folder ("bs-<tag>-<pid>-<suite>-<test>"), so a left-over one shows whose it is.
    explicit ScratchFolderTest(const std::string& tag) : dir(ScratchDirForThisTest(tag)) {}

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// The path of `name` in the scratch folder.
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    /// Writes `bytes` to `relative` in the scratch folder, making the folders on the way.
    void Write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    /// The whole of a file as bytes; empty when it cannot be read.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    const std::filesystem::path dir;
};
