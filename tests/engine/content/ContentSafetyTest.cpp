// Content that would crash or exhaust the program is refused with a message naming the file and the
// place in it: numbers past the double or float range, nesting deep enough to overflow the stack,
// prefabs that contain themselves, counts past their limits, and names of things that do not exist.
#include <nlohmann/json.hpp>

#include "ContentFixture.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentCheck.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/StandardFileChecks.h"

using namespace engine;
using namespace contenttest;

namespace {

// A component with limited fields, a scene name and a check of its own.
class Counted : public Component {
public:
    // The defaults satisfy the limits and the check registered below, so a refused value leaves
    // the object in a state that is itself allowed.
    int count = 1;
    float rate = 1.0f;
    std::vector<int> sizes;
    std::string scene;
    std::string mustBe = "ok";
};

void RegisterCounted() {
    // SetUp runs for each test but the registry is shared, so the static makes the registration
    // happen once. The returned true just gives the static something to hold.
    static bool done = [] {
        // Each Range, Max or SceneName applies to the field named just before it, so the order of
        // this chain matters. On a list such as `sizes` the range holds for each element.
        Registry()
            .RegisterComponent<Counted>("Counted")
            .Field("count", &Counted::count)
            .Range(1, 100)
            .Field("rate", &Counted::rate)
            .Max(10)
            .Field("sizes", &Counted::sizes)
            .Range(0, 5)
            .Field("scene", &Counted::scene)
            .SceneName()
            .Field("mustBe", &Counted::mustBe)
            .Check([](const Counted& c, ReadContext& ctx) {
                // Adds "mustBe" to the path while it is alive, so the error is reported at
                // /objects/0/components/0/mustBe and not at the component.
                ReadContext::Scope s(ctx, "mustBe");
                if (c.mustBe != "ok") ctx.Error("must be \"ok\"");
            });
        return true;
    }();
    (void)done;
}

class ContentSafetyTest : public ContentTest {
protected:
    void SetUp() override {
        // Comes first so that the registry already holds Counted when the asset store is built on
        // it.
        RegisterCounted();
        ContentTest::SetUp();
    }
    // A scene holding one object with the given components (a JSON list's inside).
    void Scene(const std::string& name, const std::string& components, const std::string& extra = "") {
        // `extra` goes straight after the object's name, so it has to begin with a comma, as in `,
        // "layer": 32`. `name` serves as both the file name and the scene's own name.
        Write("scenes/" + name + ".json", R"({"name": ")" + name + R"(", "objects": [{"name": "Hero")" +
                                              extra + R"(, "components": [)" + components + "]}]}");
    }
    bool Reports(const std::string& fileAndPath, const std::string& reason) const {
        std::string all = Problems();
        // The ": " ends the path, so a search for /scenes/1 does not match /scenes/10. Path and
        // reason are searched separately and may come from different lines; with an empty reason
        // this just asks whether the path was reported.
        return all.find(fileAndPath + ": ") != std::string::npos && all.find(reason) != std::string::npos;
    }
};

TEST_F(ContentSafetyTest, NumbersPastTheDoubleRangeAreReportedInEveryKindOfFile) {
    // These numbers are valid JSON by syntax, but a double ends near 1.8e308. Here the number sits
    // under a key beside the scene list, so it has to be noticed while reading the text and not
    // when a field is filled.
    Write("build.json", R"({"scenes": ["Main"], "x": 1e999})");
    Write("assets/Settings.json", R"({"type": "Settings", "level": 1e999})");
    Write("prefabs/P.json", R"({"name": "P", "transform": {"localPosition": [-1e400, 0, 0]}})");
    Scene("Main", R"({"type": "Mover", "speed": 2e308})");
    scenes->LoadBuildList();
    EXPECT_EQ(assets->LoadAsset("Settings"), nullptr);
    EXPECT_EQ(assets->LoadPrefab("P"), nullptr);
    EXPECT_EQ(scenes->LoadScene("Main"), nullptr);
    // The problem is placed at the root "/", because the document is refused as a whole and not at
    // one field.
    for (const char* file : {"build.json", "assets/Settings.json", "prefabs/P.json", "scenes/Main.json"})
        EXPECT_TRUE(Reports(std::string(file) + ": /", "a number beyond the double range"))
            << file << Problems();
}

TEST_F(ContentSafetyTest, NestingDeeperThanTheReaderCanFollowIsRefused) {
    // An object inside an object, a hundred thousand times: each level is a frame of the reader.
    std::string deep, close;
    // Each round opens an object and a list, so the text nests two levels deeper per round.
    for (int i = 0; i < 100000; ++i) {
        deep += R"({"name": "n", "children": [)";
        close += "]}";
    }
    Write("scenes/Deep.json", R"({"name": "Deep", "objects": [)" + deep + close + "]}");
    // Bare lists are no prefab at all, yet the reason expected is the depth: that check has to
    // come before any look at the contents.
    Write("prefabs/Deep.json", std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_EQ(scenes->LoadScene("Deep"), nullptr);
    EXPECT_EQ(assets->LoadPrefab("Deep"), nullptr);
    EXPECT_TRUE(Reports("scenes/Deep.json: /", "nested deeper than 128 levels")) << Problems();
    EXPECT_TRUE(Reports("prefabs/Deep.json: /", "nested deeper than 128 levels")) << Problems();

    // Nesting within the limit still loads.
    std::string ok, okClose;
    // The outer object and its list are 2 levels and each round adds 2, so 40 rounds give 82,
    // within the limit of 128.
    for (int i = 0; i < 40; ++i) {
        ok += R"({"name": "n", "children": [)";
        okClose += "]}";
    }
    Write("scenes/Fine.json", R"({"name": "Fine", "objects": [)" + ok + okClose + "]}");
    EXPECT_NE(scenes->LoadScene("Fine"), nullptr) << Problems();
}

TEST_F(ContentSafetyTest, APrefabThatContainsItselfIsRefused) {
    Write("prefabs/Self.json", R"({"name": "Self", "children": [{"prefab": "Self"}]})");
    // B sits inside "Inner", one object further down, so an error at this link has /children/0
    // twice in its path.
    Write("prefabs/A.json",
          R"({"name": "A", "children": [{"name": "Inner", "children": [{"prefab": "B"}]}]})");
    Write("prefabs/B.json", R"({"name": "B", "children": [{"prefab": "A"}]})");
    // A chain without a loop, but deeper than prefabs may nest.
    for (int i = 0; i < 12; ++i)
        Write("prefabs/Chain" + std::to_string(i) + ".json",
              R"({"name": "C", "children": [{"prefab": "Chain)" + std::to_string(i + 1) + R"("}]})");
    // Ends the chain with a prefab that exists, so depth is the one thing wrong with it.
    Write("prefabs/Chain12.json", R"({"name": "End"})");
    Write("scenes/Loops.json",
          R"({"name": "Loops", "objects": [{"prefab": "Self"}, {"prefab": "A"}, {"prefab": "Chain0"}]})");

    // The scene itself still loads; just the copies that would nest too far are left out.
    ASSERT_NE(scenes->LoadScene("Loops"), nullptr);
    EXPECT_TRUE(
        Reports("prefabs/Self.json: /children/0/prefab", "prefab \"Self\" contains itself (Self > Self)"))
        << Problems();
    // The error belongs to the file whose link closes the loop. Starting from A that is B.json;
    // starting from B, as at the end of this test, it is A.json.
    EXPECT_TRUE(Reports("prefabs/B.json: /children/0/prefab", "prefab \"A\" contains itself (A > B > A)"))
        << Problems();
    // Chain0 is the first level and Chain7 the eighth, so the link in Chain7 to Chain8 would make
    // a ninth.
    EXPECT_TRUE(Reports("prefabs/Chain7.json: /children/0/prefab", "prefabs nested deeper than 8"))
        << Problems();
    EXPECT_NE(engine->Find("Self"), nullptr) << "the outer copy is still made";

    // Made from code, the same refusal instead of a stack overflow.
    GameObject* copy = assets->LoadPrefab("B")->Instantiate();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(
        Reports("prefabs/A.json: /children/0/children/0/prefab", "prefab \"B\" contains itself (B > A > B)"))
        << Problems();
}

TEST_F(ContentSafetyTest, FieldsPastTheirLimitsAreRefusedAndKeepTheirDefault) {
    Write("build.json", R"({"scenes": ["Main"]})");
    scenes->LoadBuildList();
    struct Case {
        const char* fields;
        const char* path;
        const char* reason;
    };
    // 4000000000 does not fit an int: cut to 32 bits it would be -294967296, below the minimum.
    // Expecting "above the limit of 100" shows that the limit is compared before the value is
    // narrowed.
    const Case cases[] = {
        {R"("count": 101)", "/objects/0/components/0/count", "101 is above the limit of 100"},
        {R"("count": 0)", "/objects/0/components/0/count", "0 is below the limit of 1"},
        {R"("count": 4000000000)", "/objects/0/components/0/count", "above the limit of 100"},
        {R"("rate": 11.5)", "/objects/0/components/0/rate", "11.5 is above the limit of 10"},
        {R"("sizes": [1, 9])", "/objects/0/components/0/sizes/1", "9 is above the limit of 5"},
        {R"("scene": "Nowhere")", "/objects/0/components/0/scene",
         "scene \"Nowhere\" is not in the build list"},
        {R"("mustBe": "bad")", "/objects/0/components/0/mustBe", "must be \"ok\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A new engine starts with no problems. Without it, a report left by an earlier case could
        // satisfy the check for this one.
        MakeEngine();
        // The new scene manager knows no build list yet, and the check of the "scene" field
        // compares names with that list.
        scenes->LoadBuildList();
        Scene("Main", std::string(R"({"type": "Counted", )") + c.fields + "}");
        // A refused field does not stop the scene from loading, so the object can be inspected
        // afterwards.
        ASSERT_NE(scenes->LoadScene("Main"), nullptr);
        EXPECT_TRUE(Reports(std::string("scenes/Main.json: ") + c.path, c.reason)) << Problems();
        auto* counted = engine->Find("Hero")->GetComponent<Counted>();
        EXPECT_EQ(counted->count, 1);
        EXPECT_EQ(counted->rate, 1.0f);
        // For [1, 9] the 1 is within the limit, but the list is refused as a whole and not kept in
        // part.
        EXPECT_TRUE(counted->sizes.empty());
    }
    MakeEngine();
    scenes->LoadBuildList();
    // 100, 10, 0 and 5 lie exactly on the limits, so a comparison that excluded the limit itself
    // would report them.
    Scene("Main", R"({"type": "Counted", "count": 100, "rate": 10, "sizes": [0, 5], "scene": "Main"})");
    ASSERT_NE(scenes->LoadScene("Main"), nullptr);
    EXPECT_EQ(Problems(), "") << "the limits themselves are allowed";
    EXPECT_EQ(engine->Find("Hero")->GetComponent<Counted>()->count, 100);
}

TEST_F(ContentSafetyTest, FloatsPastTheFloatRangeAndLayersPastThirtyOneAreRefused) {
    // These numbers fit a double but not a float, which ends near 3.4e38, so they pass the parser
    // and have to be caught when the field is filled.
    Scene("Main", R"({"type": "Mover", "speed": 1e39, "v3": [0, -5e38, 0], "color": [1, 1, 1e300, 1]})",
          R"(, "layer": 32)");
    ASSERT_NE(scenes->LoadScene("Main"), nullptr);
    EXPECT_TRUE(Reports("scenes/Main.json: /objects/0/components/0/speed", "beyond the float range"))
        << Problems();
    // The path stops at the vector, without the index of the bad component, unlike the elements of
    // a plain list such as `sizes`.
    EXPECT_TRUE(Reports("scenes/Main.json: /objects/0/components/0/v3", "beyond the float range"))
        << Problems();
    EXPECT_TRUE(Reports("scenes/Main.json: /objects/0/components/0/color", "beyond the float range"))
        << Problems();
    // Layers run from 0 to 31, so 32 is the first number past the end; the object keeps layer 0.
    EXPECT_TRUE(Reports("scenes/Main.json: /objects/0/layer", "32 is above the limit of 31")) << Problems();
    EXPECT_EQ(engine->Find("Hero")->Layer(), 0);
    EXPECT_EQ(engine->Find("Hero")->GetComponent<Mover>()->speed, 0.0f);
}

TEST_F(ContentSafetyTest, BuildListNamesThatArePathsAreRefused) {
    Write("scenes/Main.json", R"({"name": "Main", "objects": []})");
    // Entry 0 is a plain name and the other four are not. In the raw string, a\\b is JSON for a
    // name holding one backslash.
    Write("build.json", R"({"scenes": ["Main", "../scenes/Main", "scenes/Main", "..", "a\\b"]})");
    EXPECT_FALSE(scenes->LoadBuildList());
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(Reports("build.json: /scenes/" + std::to_string(i), "a scene name, not a path"))
            << Problems();
    EXPECT_FALSE(Reports("build.json: /scenes/0", "")) << Problems();
    // From the scenes folder this path leads back to the Main.json written above, so the null
    // comes from the form of the name and not from a missing file.
    EXPECT_EQ(scenes->LoadScene("../scenes/Main"), nullptr) << "nor are such names loaded";
}

TEST_F(ContentSafetyTest, AnimatorStatesAndEventMethodsMustExist) {
    // The Mover is there so that "Ping" names a method on the same object. "Idel" and "Spin" match
    // neither of the states "Idle" and "Walk", and the object has no children for the track's path
    // to find.
    Scene("Main", R"({"type": "Mover"}, {"type": "Animator", "defaultState": "Idel", "states": [
        {"name": "Idle", "nextState": "Spin", "events": [{"time": 0.1, "functionName": "Ping"},
                                                         {"time": 0.2, "functionName": "Explode"}]},
        {"name": "Walk", "tracks": [{"path": "Nobody", "property": "LocalScale"}]}]})");
    ASSERT_NE(scenes->LoadScene("Main"), nullptr);
    // The Animator is second in the list of components, hence index 1.
    const std::string at = "scenes/Main.json: /objects/0/components/1/";
    EXPECT_TRUE(Reports(at + "defaultState", "no state \"Idel\"")) << Problems();
    EXPECT_TRUE(Reports(at + "states/0/nextState", "no state \"Spin\"")) << Problems();
    EXPECT_TRUE(Reports(at + "states/0/events/1/functionName", "no method \"Explode\"")) << Problems();
    EXPECT_FALSE(Reports(at + "states/0/events/0/functionName", "")) << "Ping exists on the Mover";
    EXPECT_TRUE(Reports(at + "states/1/tracks/0/path", "no object \"Nobody\" below")) << Problems();
}

TEST_F(ContentSafetyTest, SoundFilesThatCannotBeDecodedAreRefused) {
    // Has the RIFF and WAVE marks where a wave file keeps them but no format data after them, so
    // looking at the marks alone would not reveal the problem.
    Write("sounds/bad.wav", "RIFF....WAVEjunk");
    Scene("Main", R"({"type": "AudioSource", "clip": "sounds/bad.wav"})");
    Write("build.json", R"({"scenes": ["Main"]})");
    // Runs on the folder and the registry, not on the fixture's engine. The standard file checks
    // are passed in because this problem shows only when the sound is opened.
    std::vector<ContentError> problems = ContentCheck::Run(dir.string(), Registry(), StandardFileChecks());
    ASSERT_EQ(problems.size(), 1u);
    // The problem is placed in the scene that names the sound, so the author is led to the field
    // to change.
    EXPECT_EQ(problems[0].file, "scenes/Main.json");
    EXPECT_EQ(problems[0].path, "/objects/0/components/0/clip");
    EXPECT_NE(problems[0].reason.find("cannot be decoded"), std::string::npos) << problems[0].reason;
}

// A content file names files of the content folder only. An absolute path, or one whose ".." climbs
// above the folder, is refused by the reader (so by check-content and by every load) and by the systems
// that open files, even when it comes back in to a file that is there.
TEST_F(ContentSafetyTest, PathsThatLeaveTheContentFolderAreRefusedWhereverTheyAreOpened) {
    namespace fs = std::filesystem;
    // Real sound and image files are copied in, so the accepted paths can load and a null result
    // for the others comes from the path.
    const fs::path shipped = fs::path(BALLSTREAM_SOURCE_DIR) / "content";
    fs::create_directories(dir / "sounds");
    fs::create_directories(dir / "textures");
    fs::copy_file(shipped / "sounds/click.ogg", dir / "sounds/click.ogg");
    fs::copy_file(shipped / "textures/ball_dots.png", dir / "textures/ball.png");
    Write("build.json", R"({"scenes": ["Main"]})");
    // The folder's own name lets "../<name>/" step out and return to the same files, so the target
    // exists and the route alone is at fault.
    const std::string folder = dir.filename().string();
    struct Case {
        const char* name;
        std::string prefix;   // put before "sounds/click.ogg" and "textures/ball.png"
        const char* refusal;  // "" when the path is fine
    } cases[] = {
        {"inside", "", ""},
        {"a step back that stays inside", "sounds/../", ""},
        {"out of the folder and in again", "../" + folder + "/", "climbs out of the content folder"},
        {"two levels out", "sounds/../../../" + folder + "/", "climbs out of the content folder"},
        {"absolute", dir.string() + "/", "an absolute path leaves the content folder"},
    };
    // Uses the same content folder as the check, so both judge a path from the same starting
    // point.
    AudioMixer mixer(dir.string());
    // Counting levels below the folder, "sounds/../" goes 1, 0 and stays inside.
    // "sounds/../../../" goes 1, 0, -1, -2, and the first step below 0 is enough for a refusal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sound = c.prefix + "sounds/click.ogg", texture = c.prefix + "textures/ball.png";
        Scene("Main", R"({"type": "AudioSource", "clip": ")" + sound +
                          R"("}, {"type": "Mover", "texture": ")" + texture + R"("})");
        std::vector<ContentError> problems =
            ContentCheck::Run(dir.string(), Registry(), StandardFileChecks());
        const bool refused = *c.refusal != '\0';
        if (!refused) {
            // GoogleTest evaluates the streamed message only when the check fails, so front() is
            // not called on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front().ToString();
        } else {
            // Stops here on a wrong count, since the lines below index two entries. They come in
            // component order: the sound, then the texture.
            ASSERT_EQ(problems.size(), 2u);
            EXPECT_EQ(problems[0].path, "/objects/0/components/0/clip");
            EXPECT_EQ(problems[1].path, "/objects/0/components/1/texture");
            for (const ContentError& p : problems)
                EXPECT_NE(p.reason.find(c.refusal), std::string::npos) << p.reason;
        }
        // Made anew in each round, after the content check, so it counts just the messages of the
        // two loads below.
        LogCapture capture;
        // Comparing with `refused` tests both directions: a bad path must give null, and a good
        // one must load.
        EXPECT_EQ(mixer.LoadClip({sound}) == nullptr, refused);
        EXPECT_EQ(LoadTexture({texture}) == nullptr, refused);
        if (refused) {
            // One message from the mixer and one from the texture loader make 2; a loader that
            // returned null silently would leave 1.
            EXPECT_EQ(capture.Count(c.refusal), 2) << "each refusal says why";
        }
    }
}

}  // namespace
