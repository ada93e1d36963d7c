// Runs `ballstream types` as a designer would, and keeps docs/content-reference.md in step with it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;

// What one run of the program left behind: its exit code, or -1 when the shell did not end
// normally, and the full text of both output streams.
struct Result {
    int status;
    std::string out;
    std::string err;
};

class TypesCommandTest : public ScratchFolderTest {
protected:
    TypesCommandTest() : ScratchFolderTest("types") {}

    // The arguments go to the shell unquoted, so one string can carry several of them and an empty
    // one adds none. Both streams are redirected to files in the scratch folder that the next call
    // overwrites; the Result holds their text, so an earlier one stays valid.
    Result Types(const std::string& args) {
        // A hung program is stopped after 20 seconds, and `timeout` then exits with 124, which
        // fails the status checks instead of blocking the test run.
        std::string cmd = "timeout 20 " + std::string(BALLSTREAM_BINARY_DIR) + "/app/ballstream types " +
                          args + " > '" + Path("out.txt") + "' 2> '" + Path("err.txt") + "'";
        int raw = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code, so it has to be unpacked before it
        // can be compared with 1 or 2.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(dir / "out.txt"), Read(dir / "err.txt")};
    }
};

TEST_F(TypesCommandTest, ListsEveryLayersTypesWithKindsAndDefaults) {
    Result r = Types("");
    ASSERT_EQ(r.status, 0) << r.err;
    // One type of each layer, and fields of the new kinds.
    for (const char* line :
         {"Rigidbody (component)\n", "Wallet (data asset)\n", "UpgradeableValue (data asset)\n",
          "Feedback (record)\n", "GameObject (scene object)\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    // The runs of spaces are part of the match, so a change of column width fails here too.
    EXPECT_NE(r.out.find("  constraints             flags RigidbodyConstraints   []\n"), std::string::npos);
    EXPECT_NE(r.out.find("  cullingMask       layers  \"All\"\n"), std::string::npos);
    EXPECT_NE(r.out.find("  seed                    unsigned"), std::string::npos);
    EXPECT_NE(r.out.find("GameAction (enumeration): EndGame, StartGame,"), std::string::npos);
}

TEST_F(TypesCommandTest, OneTypeShowsItsBasesFieldsAndAnUnknownNameIsRefused) {
    Result r = Types("SphereCollider");
    ASSERT_EQ(r.status, 0) << r.err;
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the output begins with this text: the header line, then the fields of Component before those
    // of Collider.
    EXPECT_EQ(
        r.out.rfind("SphereCollider (component, base Collider)\n  from Component:\n    enabled  bool  true\n"
                    "  from Collider:\n",
                    0),
        0u)
        << r.out;
    EXPECT_NE(r.out.find("  radius  float  0.5\n"), std::string::npos) << r.out;

    Result unknown = Types("SphereColider");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("no registered type or enumeration is called \"SphereColider\""),
              std::string::npos)
        << unknown.err;
    // Exit code 2 marks arguments that do not go together, apart from the 1 of a well-formed
    // request for an unknown name.
    EXPECT_EQ(Types("SphereCollider Rigidbody").status, 2);
    EXPECT_EQ(Types("--markdown Rigidbody").status, 2);
}

TEST_F(TypesCommandTest, TheCommittedContentReferenceIsCurrent) {
    Result r = Types("--markdown");
    ASSERT_EQ(r.status, 0) << r.err;
    fs::path committed = fs::path(BALLSTREAM_SOURCE_DIR) / "docs" / "content-reference.md";
    std::string file = Read(committed);
    if (file == r.out) return;
    // Point at the first line that differs, so the change that made it stale is easy to see.
    std::istringstream a(file), b(r.out);
    std::string la, lb;
    // Counted from 1 and advanced once per equal pair: if the first two lines agree and the third
    // differs, the loop stops at 3.
    int line = 1;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
    FAIL() << "docs/content-reference.md is stale (a registered type or field changed). Regenerate it from "
              "the repository root:\n    build/app/ballstream types --markdown > docs/content-reference.md\n"
           << "first difference at line " << line << ":\n  file:      " << la << "\n  generated: " << lb;
}

}  // namespace
