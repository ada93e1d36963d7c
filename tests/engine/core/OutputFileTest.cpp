// Output files: only regular files are opened, a replaced file holds only what was written last, an
// appended one keeps what it held and reads back its tail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/core/OutputFile.h"
#include "support/ScratchFolderTest.h"

namespace {

using engine::OutputFile;

class OutputFileTest : public ScratchFolderTest {
protected:
    OutputFileTest() : ScratchFolderTest("output-file") {}
};

TEST_F(OutputFileTest, AReplacedFileHoldsOnlyTheNewBytesAndAnAppendedOneKeepsItsOwn) {
    const std::string path = Path("out.txt");
    std::string error;
    // The first text is longer on purpose: if the second write did not cut the file, its five
    // characters would land on "a lon" and leave "shortger first text".
    ASSERT_TRUE(OutputFile::WriteWhole(path, "a longer first text", &error)) << error;
    ASSERT_TRUE(OutputFile::WriteWhole(path, "short", &error)) << error;
    EXPECT_EQ(Read(path), "short");

    OutputFile log;
    ASSERT_TRUE(log.Open(path, OutputFile::Mode::Append, &error)) << error;
    ASSERT_TRUE(log.Write(" and more", &error)) << error;
    std::string tail;
    // Reads through the handle still open for appending, before Close, so the bytes just written
    // must already count. The file is now 14 characters long, 5 kept and 9 added.
    ASSERT_TRUE(log.ReadTail(4, tail, &error)) << error;
    EXPECT_EQ(tail, "more");
    ASSERT_TRUE(log.ReadTail(100, tail, &error)) << error;
    EXPECT_EQ(tail, "short and more") << "a tail longer than the file is the file";
    EXPECT_TRUE(log.Close(&error)) << error;
    ASSERT_TRUE(OutputFile::ReadTailOf(path, 3, tail, &error)) << error;
    EXPECT_EQ(tail, "ore");
    // A missing file counts as success. tail still holds "ore" from the call above, so the next
    // check also shows that it is overwritten.
    ASSERT_TRUE(OutputFile::ReadTailOf(Path("missing"), 3, tail, &error));
    EXPECT_EQ(tail, "") << "nothing there reads as empty";
}

TEST_F(OutputFileTest, WhatIsNoRegularFileIsNeitherOpenedNorRead) {
    // Nothing holds the other end of this pipe, so a plain blocking open of it would hang the
    // test; the refusal has to come before such an open.
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string why;
    };
    const Case cases[] = {{Path("pipe"), "is a pipe, not a regular file"},
                          {"/dev/null", "is a device, not a regular file"},
                          {dir.string(), "is a folder, not a regular file"}};
    for (const Case& c : cases) {
        EXPECT_EQ(OutputFile::WhyNotRegular(c.path), c.why);
        std::string error, tail;
        EXPECT_FALSE(OutputFile::WriteWhole(c.path, "x", &error)) << c.path;
        EXPECT_EQ(error, c.why);
        OutputFile file;
        // Appending meets the same refusal as replacing, and a failed Open must leave the object
        // closed.
        EXPECT_FALSE(file.Open(c.path, OutputFile::Mode::Append, &error)) << c.path;
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(OutputFile::ReadTailOf(c.path, 10, tail, &error)) << c.path;  // a pipe would wait
        EXPECT_EQ(error, c.why);
    }
    EXPECT_EQ(OutputFile::WhyNotRegular(Path("missing")), "");
}

}  // namespace
