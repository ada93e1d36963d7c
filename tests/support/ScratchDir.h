#pragma once
// A folder of its own for the running test: "bs-<tag>-<pid>-<suite>-<test>" in the temporary folder,
// with the '/' of parameterised test names replaced so that it is one folder, which the test's
// tear-down can remove whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

inline std::filesystem::path ScratchDirForThisTest(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        "bs-" + tag + "-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return std::filesystem::temp_directory_path() / name;
}
