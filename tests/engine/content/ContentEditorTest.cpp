/*
 * Checks that edited values go back into JSON files by changing just the text that differs. The
 * first tests run JsonTextPatch::Apply on short strings; the others use an editor on live objects
 * built from files that the fixture writes to a scratch folder. An edit passes through SetField,
 * which changes the object and leaves a pending entry, and then through Save, which writes files
 * and gives back their names. The tests compare the saved text with the old text, and two of them
 * also reload the prefab to see the value come back through the reader.
 */
#include <nlohmann/json.hpp>

#include "ContentFixture.h"
#include "engine/content/ContentEditor.h"
#include "engine/content/internal/JsonTextPatch.h"
#include "engine/core/Scene.h"

using namespace engine;
using namespace contenttest;

namespace {

// The lines of `a` and `b` that differ, as "-old" / "+new" (a line-by-line diff is enough: the
// patches tested here never move lines).
std::vector<std::string> Lines(const std::string& text) {
    // Splits the text at newlines; callers pair two results index by index. getline drops the
    // newline and adds no empty entry after a final one, so "a\nb" and "a\nb\n" both give two
    // lines.
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

TEST(JsonTextPatchTest, ChangesOnlyTheTextOfWhatDiffers) {
    // `edit` changes the parsed tree and not the text, while `expected` is compared byte for byte,
    // so spacing and number spelling count.
    struct Case {
        const char* name;
        const char* text;
        std::function<void(Json&)> edit;
        const char* expected;
    };
    // Parsing and dumping the whole document would turn 1.50 into 1.5 and lose the original
    // spacing, so these inputs pass only when untouched text is copied as it stands.
    const Case cases[] = {
        {"a number inline keeps the spacing and spelling around it", R"({"b": [1.50, 2], "a":1})",
         [](Json& j) { j["b"][1] = 3.25; }, R"({"b": [1.50, 3.25], "a":1})"},
        {"one component of an expanded vector changes one line", "{\n \"p\": [\n  0,\n  -0.0,\n  1\n ]\n}",
         [](Json& j) { j["p"][2] = 2; }, "{\n \"p\": [\n  0,\n  -0.0,\n  2\n ]\n}"},
        {"a new member of an object laid out a member a line gets a line of its own",
         "{\n  \"a\": 1,\n  \"b\": {\"c\": true}\n}", [](Json& j) { j["z"] = "x"; },
         "{\n  \"a\": 1,\n  \"b\": {\"c\": true},\n  \"z\": \"x\"\n}"},
        {"a new member of an inline object stays inline", R"({"a": {"c": true}, "n": 0})",
         [](Json& j) {
             j["a"]["d"] = Json::array({1, 2});
         },
         R"({"a": {"c": true, "d": [1, 2]}, "n": 0})"},
        {"elements appended to an empty list", R"({"l": []})",
         [](Json& j) {
             // The inner braces hold one pair with a string key, which nlohmann reads as an
             // object; the outer list is built with Json::array so that it stays a list.
             j["l"] = Json::array({Json{{"type", "T"}}, 4});
         },
         R"({"l": [{"type": "T"}, 4]})"},
        {"a composite added to an expanded file is expanded at its depth",
         "{\n \"o\": {\n  \"v\": [\n   1,\n   2\n  ]\n }\n}", [](Json& j) { j["o"]["w"] = Json::array({3}); },
         "{\n \"o\": {\n  \"v\": [\n   1,\n   2\n  ],\n  \"w\": [\n   3\n  ]\n }\n}"},
        {"a member taken out rewrites only its object", R"({"keep": [1,2], "o": {"a": 1, "b": 2}})",
         [](Json& j) { j["o"].erase("b"); }, R"({"keep": [1,2], "o": {"a": 1}})"},
        {"a key with escapes is found", R"({"a\"b": 1, "c": 2})", [](Json& j) { j["a\"b"] = 5; },
         R"({"a\"b": 5, "c": 2})"},
        {"a string value with brackets inside is skipped whole", R"({"s": "[{]", "n": 1})",
         [](Json& j) { j["n"] = 2; }, R"({"s": "[{]", "n": 2})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Apply receives the old text and the edited tree but not the edit, so it has to find the
        // difference by comparing the two.
        Json doc = Json::parse(c.text);
        c.edit(doc);
        std::string out, error;
        ASSERT_TRUE(JsonTextPatch::Apply(c.text, doc, out, error)) << error;
        EXPECT_EQ(out, c.expected);
        // Ties the text to the edited tree: a slip in the expected string that changed a value
        // would pass the check above but not this one.
        EXPECT_EQ(Json::parse(out), doc);
    }
}

TEST(JsonTextPatchTest, RefusesTextThatIsNotJson) {
    std::string out, error;
    // The text breaks off where a value must follow. The failure has to arrive as a false return
    // with a message; an exception would fail the test.
    EXPECT_FALSE(JsonTextPatch::Apply("{\"a\": ", Json::object(), out, error));
    EXPECT_NE(error, "");
}

// A prefab laid out as the level files are (one member a line, one-space indent), holding a copy of
// another prefab with overrides, and a scene placing objects of its own.
const char* kPart = R"({"name": "Part", "components": [{"type": "Mover", "speed": 1}],
 "children": [{"name": "Tip", "components": [{"type": "Mover"}, {"type": "Mover", "count": 2}]}]})";

// Tests compare this text by line index and by exact indent, so a change to its layout must be
// carried into them. The Slot overrides the speed of its Part copy from 1 to 3.
const char* kBoard =
    "{\n"
    " \"name\": \"Board\",\n"
    " \"components\": [\n"
    "  {\n"
    "   \"type\": \"Mover\",\n"
    "   \"speed\": 2.5,\n"
    "   \"v3\": [\n"
    "    0,\n"
    "    1.5,\n"
    "    0\n"
    "   ]\n"
    "  }\n"
    " ],\n"
    " \"children\": [\n"
    "  {\n"
    "   \"name\": \"Slot\",\n"
    "   \"prefab\": \"Part\",\n"
    "   \"components\": [\n"
    "    {\n"
    "     \"type\": \"Mover\",\n"
    "     \"speed\": 3\n"
    "    }\n"
    "   ]\n"
    "  },\n"
    "  {\n"
    "   \"name\": \"Goal\"\n"
    "  }\n"
    " ]\n"
    "}\n";

class ContentEditorTest : public ContentTest {
protected:
    // The base SetUp comes first because it makes the engine and sets `assets` and `scenes`. The
    // files have to be written before the loads that read them.
    void SetUp() override {
        ContentTest::SetUp();
        Write("prefabs/Part.json", kPart);
        Write("prefabs/Board.json", kBoard);
        Write("build.json", R"({"scenes": ["Main"]})");
        Write("scenes/Main.json", R"({"name": "Main", "objects": [
  {"name": "Camera", "components": [{"type": "Mover", "label": "cam"}]},
  {"name": "Camera", "layer": 3, "components": [{"type": "Mover"}]}
]})");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // `board` and `editor` without checking them.
        ASSERT_NE(scenes->LoadBuildList(), false);
        ASSERT_NE(scenes->LoadScene("Main"), nullptr);
        board = assets->LoadPrefab("Board")->Instantiate();
        ASSERT_NE(board, nullptr);
        editor = std::make_unique<ContentEditor>(*assets);
    }
    // Looks at direct children and returns the first with that name, or null. Deeper objects are
    // reached by nesting calls, and `g` itself must not be null.
    GameObject* Child(GameObject* g, const std::string& name) {
        for (Transform* t : g->transform().Children())
            if (t->gameObject().Name() == name) return &t->gameObject();
        return nullptr;
    }
    // Sets a field and saves; the names of the files written.
    std::vector<std::string> SetAndSave(EditTarget target, const std::string& field, const Json& value) {
        // ASSERT macros need a function that returns void, so this helper uses EXPECT: a failed
        // SetField is recorded and the save still runs.
        std::string error;
        EXPECT_TRUE(editor->SetField(target, field, value, error)) << error;
        std::vector<std::string> saved;
        EXPECT_TRUE(editor->Save(saved, error)) << error;
        return saved;
    }

    GameObject* board = nullptr;
    // Outlives the engine it works on: TearDown resets the engine, and this member goes later with
    // the fixture object.
    std::unique_ptr<ContentEditor> editor;
};

TEST_F(ContentEditorTest, AnEditedFieldSavesAsOneChangedLineAndReadsBack) {
    auto* mover = board->GetComponent<Mover>();
    // 4.75 is exact in a float, so the component and the file can be checked against the same
    // digits.
    EXPECT_EQ(SetAndSave({board, mover}, "speed", 4.75), std::vector<std::string>{"prefabs/Board.json"});
    EXPECT_FLOAT_EQ(mover->speed, 4.75f);
    EXPECT_EQ(editor->PendingCount(), 0u);

    std::vector<std::string> before = Lines(kBoard), after = Lines(Read(dir / "prefabs/Board.json"));
    // Equal counts keep after[i] in range and make the pairing by index below meaningful.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i] == "   \"speed\": 2.5," ? "   \"speed\": 4.75," : before[i]) << i;

    // A copy made from the file read again carries the value.
    std::vector<ContentError> problems;
    // The prefab was already read in SetUp, so the reload is what makes the next copy a test of
    // the saved file.
    ASSERT_TRUE(assets->ReloadPrefab("Board", problems));
    GameObject* copy = assets->LoadPrefab("Board")->Instantiate();
    EXPECT_FLOAT_EQ(copy->GetComponent<Mover>()->speed, 4.75f);
    EXPECT_EQ(Problems(), "");
}

TEST_F(ContentEditorTest, EditsInsideAPrefabCopyBecomeOverridesOfTheFileThatPlacedIt) {
    GameObject* slot = Child(board, "Slot");
    GameObject* tip = Child(slot, "Tip");
    ASSERT_TRUE(slot && tip);
    // The second Mover of the copy's child: the file names neither the child nor that component.
    auto movers = tip->GetComponents<Mover>();
    ASSERT_EQ(movers.size(), 2u);
    std::string error;
    // The Part file gives this Mover a count of 2. The edit to 9 belongs to this one copy, so it
    // has to be stored in the Board file.
    ASSERT_TRUE(editor->SetField({tip, movers[1]}, "count", 9, error)) << error;
    // With no component and the third member true, the target is the object's transform, and the
    // value is saved under the entry's "transform" key.
    ASSERT_TRUE(editor->SetField({slot, nullptr, true}, "localPosition", Json::array({1, 2, 0}), error))
        << error;
    std::vector<std::string> saved;
    ASSERT_TRUE(editor->Save(saved, error)) << error;
    EXPECT_EQ(saved, std::vector<std::string>{"prefabs/Board.json"});
    // Other copies of Part must not pick up an edit made in this one, so its file keeps the same
    // text.
    EXPECT_EQ(Read(dir / "prefabs/Part.json"), kPart);

    Json doc = Json::parse(Read(dir / "prefabs/Board.json"));
    const Json& slotEntry = doc["children"][0];
    EXPECT_EQ(slotEntry["transform"]["localPosition"], Json::array({1, 2, 0}));
    // The bare first entry changes nothing but holds the place of the first Mover, so the 9 lands
    // on the second. The counts of 9 and 0 read from the new copy below confirm this.
    EXPECT_EQ(slotEntry["children"], Json::parse(R"([{"name": "Tip", "components": [
        {"type": "Mover"}, {"type": "Mover", "count": 9}]}])"));
    // The lines before the slot's entry did not move.
    std::vector<std::string> before = Lines(kBoard), after = Lines(Read(dir / "prefabs/Board.json"));
    // Indexes 0 to 17 run from the opening brace to the Slot's own "components" line, so the first
    // lines of its entry are covered too.
    for (size_t i = 0; i < 18; ++i) EXPECT_EQ(after[i], before[i]);

    std::vector<ContentError> problems;
    ASSERT_TRUE(assets->ReloadPrefab("Board", problems));
    GameObject* copy = assets->LoadPrefab("Board")->Instantiate();
    GameObject* copyTip = Child(Child(copy, "Slot"), "Tip");
    EXPECT_EQ(copyTip->GetComponents<Mover>()[1]->count, 9);
    EXPECT_EQ(copyTip->GetComponents<Mover>()[0]->count, 0);
    // This override was in the file before the edit; losing it would bring back Part's speed of 1.
    EXPECT_EQ(Child(copy, "Slot")->GetComponent<Mover>()->speed, 3.0f);
    EXPECT_EQ(Problems(), "");
}

TEST_F(ContentEditorTest, SceneObjectsSaveIntoTheSceneByNameAndOrder) {
    const std::string sceneBefore = Read(dir / "scenes/Main.json");
    const auto& roots = engine->ActiveScene().Roots();
    ASSERT_GE(roots.size(), 2u);
    // Both scene objects are called "Camera", so the name alone cannot pick the entry. Layer 3
    // proves that this is the second one before anything is edited.
    GameObject* second = roots[1];
    ASSERT_EQ(second->Name(), "Camera");
    ASSERT_EQ(second->Layer(), 3);
    EXPECT_EQ(SetAndSave({second, second->GetComponent<Mover>()}, "mode", "Fast"),
              std::vector<std::string>{"scenes/Main.json"});
    // Renaming is saved under the name the file knew.
    EXPECT_EQ(SetAndSave({second}, "name", "Far Camera"), std::vector<std::string>{"scenes/Main.json"});
    std::string expected = sceneBefore;
    const std::string line = R"({"name": "Camera", "layer": 3, "components": [{"type": "Mover"}]})";
    // Both saves must show in this one line, with the rest of the scene unchanged. If the scene
    // text in SetUp changes, find gives npos and replace throws, so `line` has to be kept in step
    // with it.
    expected.replace(
        expected.find(line), line.size(),
        R"({"name": "Far Camera", "layer": 3, "components": [{"type": "Mover", "mode": "Fast"}]})");
    EXPECT_EQ(Read(dir / "scenes/Main.json"), expected);
}

TEST_F(ContentEditorTest, FieldsTakeContentValuesAndRefuseBadOnesKeepingTheirValue) {
    auto* mover = board->GetComponent<Mover>();
    GameObject* goal = Child(board, "Goal");
    struct Case {
        const char* field;
        Json value;
        Json expected;  // what GetField gives back afterwards
    };
    // Values come back in the form the editor writes, which can differ from the input: "#FF0000"
    // has FF = 255/255 = 1 for red and no alpha, and reads back as [1, 0, 0, 1].
    const Case good[] = {
        {"mode", "Fast", "Fast"},
        {"perks", Json::array({"Jump", "Glide"}), Json::array({"Jump", "Glide"})},
        {"layers", Json::array({6, 10}), Json::array({6, 10})},
        {"color", "#FF0000", Json::array({1, 0, 0, 1})},
        {"v2", Json::array({0.5, -2}), Json::array({0.5, -2})},
        {"target", "Board/Goal", "Board/Goal"},
        {"other", "Board/Slot#Mover", "Board/Slot#Mover"},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.field);
        std::string error;
        EXPECT_TRUE(editor->SetField({board, mover}, c.field, c.value, error)) << error;
        Json now;
        ASSERT_TRUE(editor->GetField({board, mover}, c.field, now));
        EXPECT_EQ(now, c.expected);
    }
    // The path text has to be resolved to the live object, not just kept and echoed by GetField.
    EXPECT_EQ(mover->target, goal);

    const struct {
        const char* field;
        Json value;
        const char* reason;
    } bad[] = {
        {"speed", "fast", "expected a number"},
        {"mode", "Medium", "Medium"},
        {"other", "Board/Nowhere#Mover", "Nowhere"},
        {"nothing", 1, "unknown field"},
    };
    // Counted after the accepted edits, so a refused edit that left an entry would raise it.
    const size_t pending = editor->PendingCount();
    for (const auto& c : bad) {
        SCOPED_TRACE(c.field);
        Json before;
        // The result is ignored because "nothing" is not a field; for that case the two reads only
        // have to agree.
        editor->GetField({board, mover}, c.field, before);
        std::string error;
        EXPECT_FALSE(editor->SetField({board, mover}, c.field, c.value, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        Json after;
        editor->GetField({board, mover}, c.field, after);
        EXPECT_EQ(after, before);
    }
    EXPECT_EQ(editor->PendingCount(), pending);
    // Still holds the Mover set by the accepted "Board/Slot#Mover" edit: the refused path neither
    // replaced nor cleared it.
    EXPECT_NE(mover->other, nullptr);
}

TEST_F(ContentEditorTest, ObjectsNoFileHoldsAreRefusedAndStayPending) {
    GameObject* made = engine->CreateObject("Made");
    auto* mover = made->AddComponent<Mover>();
    auto* added = board->AddComponent<Mover>();
    std::string error;
    // SetField accepts edits to objects and components that no file holds, since the live value
    // can change; the refusal comes when Save looks for a place to write them.
    ASSERT_TRUE(editor->SetField({made, mover}, "count", 5, error)) << error;
    ASSERT_TRUE(editor->SetField({board, added}, "count", 6, error)) << error;
    ASSERT_TRUE(editor->SetField({board, board->GetComponent<Mover>()}, "count", 7, error)) << error;
    std::vector<std::string> saved;
    EXPECT_FALSE(editor->Save(saved, error));
    EXPECT_NE(error.find("\"Made\" is not in scenes/Main.json"), std::string::npos) << error;
    // The board's file is written only when all of its edits can be: one of them was added by code.
    EXPECT_NE(error.find("added while the game ran"), std::string::npos) << error;
    EXPECT_EQ(saved, std::vector<std::string>{});
    // The edit to the component that came from the file waits as well, although it could have been
    // saved without the one beside it, so no edit is dropped by a failed save.
    EXPECT_EQ(editor->PendingCount(), 3u);
    EXPECT_EQ(Read(dir / "prefabs/Board.json"), kBoard);
}

}  // namespace
