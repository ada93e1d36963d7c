// Runs `ballstream types` as a designer would, and keeps docs/content-reference.md in step with it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;

// Drives command-line programs through the shell and checks their exit status, standard output and
// standard error. Both fixtures work the same way: a helper builds a command, sends the two
// streams to out.txt and err.txt in the scratch folder, then reads them back into a Result. A
// later run overwrites those files, but an earlier Result keeps its own text. One fixture queries
// the game executable and compares its listings with expected lines and committed documents; the
// other runs the content validator on the shipped content or on a deliberately broken copy.
struct Result {
    int status;
    std::string out;
    std::string err;
};

class TypesCommandTest : public ScratchFolderTest {
protected:
    TypesCommandTest() : ScratchFolderTest("types") {}

    // `args` goes into the command unquoted, so the shell splits it: "SphereCollider Rigidbody"
    // arrives as two arguments and "" as none. The streams are kept apart so that `out` can be
    // compared byte for byte with a committed file.
    Result Types(const std::string& args) {
        std::string cmd = "timeout 20 " + std::string(BALLSTREAM_BINARY_DIR) + "/app/ballstream types " +
                          args + " > '" + Path("out.txt") + "' 2> '" + Path("err.txt") + "'";
        int raw = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512. A run that passes the time limit still exits normally, with 124 from `timeout`; -1
        // means the shell itself did not exit normally.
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
    // The spaces are matched exactly, so a change of column padding fails here just as a changed
    // kind or default does.
    EXPECT_NE(r.out.find("  constraints             flags RigidbodyConstraints   []\n"), std::string::npos);
    EXPECT_NE(r.out.find("  cullingMask       layers         \"All\"\n      The layers it draws.\n"),
              std::string::npos);
    // Stops before the default, which may change freely.
    EXPECT_NE(r.out.find("  seed                    unsigned"), std::string::npos);
    EXPECT_NE(r.out.find("GameAction (enumeration): EndGame, StartGame,"), std::string::npos);
}

TEST_F(TypesCommandTest, OneTypeShowsItsBasesFieldsAndAnUnknownNameIsRefused) {
    Result r = Types("SphereCollider");
    ASSERT_EQ(r.status, 0) << r.err;
    // rfind with position 0 can match only at the very start, so a result of 0 means the output
    // begins with this text.
    EXPECT_EQ(
        r.out.rfind(
            "SphereCollider (component, base Collider)\n  A sphere-shaped collider.\n  from Component:\n"
            "    enabled  bool  true\n",
            0),
        0u)
        << r.out;
    EXPECT_NE(r.out.find("  from Collider:\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  radius  float (units)  0.5\n      Radius of the sphere.\n"), std::string::npos)
        << r.out;

    // Misspelt on purpose, with one "l". An unknown name ends with 1, unlike the wrong
    // combinations of arguments below, which end with 2.
    Result unknown = Types("SphereColider");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("no registered type or enumeration is called \"SphereColider\""),
              std::string::npos)
        << unknown.err;
    EXPECT_EQ(Types("SphereCollider Rigidbody").status, 2);
    EXPECT_EQ(Types("--markdown Rigidbody").status, 2);
}

// The first line where `generated` and the committed `file` differ, so the change that made a
// committed output stale is easy to see; empty when they are the same.
std::string FirstDifference(const std::string& file, const std::string& generated) {
    if (file == generated) return "";
    std::istringstream a(file), b(generated);
    std::string la, lb;
    int line = 1;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
    return "first difference at line " + std::to_string(line) + ":\n  file:      " + la +
           "\n  generated: " + lb;
}

TEST_F(TypesCommandTest, TheCommittedContentReferenceAndSchemaAreCurrent) {
    const std::pair<const char*, const char*> outputs[] = {
        {"--markdown", "docs/content-reference.md"}, {"--json-schema", "docs/schema/content.schema.json"}};
    for (const auto& [flag, file] : outputs) {
        Result r = Types(flag);
        // A failed command ends the test, while a stale file is only noted, so one run can report
        // both documents.
        ASSERT_EQ(r.status, 0) << r.err;
        std::string diff = FirstDifference(Read(fs::path(BALLSTREAM_SOURCE_DIR) / file), r.out);
        EXPECT_EQ(diff, "") << file
                            << " is stale (a registered type, field or layer name changed). Regenerate it "
                            << "from the repository root:\n    build/app/ballstream types " << flag << " > "
                            << file << "\n"
                            << diff;
    }
}

TEST_F(TypesCommandTest, EveryTypeSaysWhatItIsForAndEveryFieldWhatItDoes) {
    // Read through the schema, where editors show them: a type or field added without a description
    // is named here.
    Result r = Types("--json-schema");
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json schema = nlohmann::json::parse(r.out);
    std::string undescribed;
    int types = 0;
    for (auto& [key, def] : schema["definitions"].items()) {
        // Only keys such as "type.Wallet" are checked; substr(5) cuts the prefix, leaving "Wallet"
        // for the report.
        if (key.rfind("type.", 0) != 0) continue;
        ++types;
        if (!def.contains("description")) undescribed += key.substr(5) + "\n";
        for (auto& [field, prop] : def["properties"].items())
            if (field != "type" && !prop.contains("description"))
                undescribed += key.substr(5) + "." + field + "\n";
    }
    // Guards against an empty pass: if the key prefix changed, nothing would be examined and
    // `undescribed` would stay empty.
    EXPECT_GT(types, 150);
    EXPECT_EQ(undescribed, "") << "give these a description where they are registered";
}

// Content files checked against the committed schema by a validator the project did not write
// (python3-jsonschema), through the mapping an editor reads in content/.vscode/settings.json.
class ContentSchemaTest : public ScratchFolderTest {
protected:
    ContentSchemaTest() : ScratchFolderTest("schema") {}

    Result Validate(const fs::path& content) {
        std::string cmd = "timeout 60 /usr/bin/python3 " + std::string(BALLSTREAM_SOURCE_DIR) +
                          "/scripts/validate_content.py '" + content.string() + "' > '" + Path("out.txt") +
                          "' 2> '" + Path("err.txt") + "'";
        int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(dir / "out.txt"), Read(dir / "err.txt")};
    }
    // A copy of the shipped content with the schema where its mapping points (../docs/schema).
    fs::path CopyContent() {
        const fs::path source(BALLSTREAM_SOURCE_DIR);
        // fs::copy creates only the last folder of its target, so "docs" has to exist before
        // "docs/schema" is copied into it.
        fs::create_directories(dir / "docs");
        fs::copy(source / "content", dir / "content", fs::copy_options::recursive);
        fs::copy(source / "docs" / "schema", dir / "docs" / "schema", fs::copy_options::recursive);
        return dir / "content";
    }
    // Changes the first occurrence only. A missing `from` fails the test, so an edit that no
    // longer matches the shipped file cannot go unnoticed, but the assertion leaves just this
    // helper and the caller carries on.
    void Replace(const fs::path& file, const std::string& from, const std::string& to) {
        std::string text = Read(file);
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        text.replace(at, from.size(), to);
        // The temporary stream closes at the end of the statement, so the new text is on disk
        // before the validator starts.
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST_F(ContentSchemaTest, EveryShippedContentFileFitsTheSchema) {
    // Reads the source tree itself, not a copy.
    Result r = Validate(fs::path(BALLSTREAM_SOURCE_DIR) / "content");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(ContentSchemaTest, BrokenFieldsAreRefusedWhereTheyAre) {
    // The edits below go to the copy, so the repository's content stays as it is.
    fs::path content = CopyContent();
    // One fault of each sort an editor should catch as it is typed, in each kind of file.
    Replace(content / "prefabs/Ball.json", R"("radius": 0.15)", R"("radius": "big", "radios": 1)");
    Replace(content / "prefabs/FixedGate.json", R"("layer": "GateTrigger")", R"("layer": "GateTriger")");
    // Python counts True as an integer, but JSON Schema does not accept a boolean as a number.
    Replace(content / "assets/wallets/Money.json", R"("startAmount": 10)", R"("startAmount": true)");
    Replace(content / "scenes/Sandbox.json", R"("dragLayer": ["GateHandle"])",
            R"("dragLayer": ["GateHandle", 32])");
    Replace(content / "scenes/Game.json", R"("type": "LayerCollisionMatrix")",
            R"("type": "LayerColisionMatrix")");
    Replace(content / "layers.json", R"("Ball": 6)", R"("Ball": 40)");
    // Well-formed JSON can be refused too, when no mapping covers its path.
    Write("content/notes/todo.json", "{}");
    // One run covers all the faults. The seven changes give eight expected messages, because
    // Ball.json carries both a wrong value and an unknown field.
    Result r = Validate(content);
    EXPECT_EQ(r.status, 1) << r.err;
    for (const char* line : {
             "prefabs/Ball.json: /components/1: Additional properties are not allowed ('radios' was "
             "unexpected)",
             "prefabs/Ball.json: /components/1/radius: 'big' is not of type 'number'",
             "prefabs/FixedGate.json: /children/0/layer: 'GateTriger' is not valid under any of the given "
             "schemas",
             "assets/wallets/Money.json: /startAmount: True is not of type 'number'",
             "scenes/Sandbox.json: /objects/7/components/0/dragLayer: ['GateHandle', 32] is not valid under "
             "any",
             "'LayerColisionMatrix' is not one of",
             "layers.json: /Ball: 40 is greater than the maximum of 31",
             "notes/todo.json: /: no schema maps this file",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

}  // namespace
