/*
 * Checks the path from JSON text to live components and back. A test writes small content files,
 * loads them through the scene or asset loader, then compares component fields, the text of
 * Problems() or the JSON that ObjectWriter makes from the loaded scene. Files have to be written
 * before the load that reads them, and the loops over several cases call MakeEngine before each
 * one. Bad input is expected to leave a problem line naming the file and the JSON path, while the
 * good fields beside it still arrive.
 */
#include <nlohmann/json.hpp>

#include "ContentFixture.h"
#include "engine/content/ObjectWriter.h"
#include "engine/content/WriteContext.h"
#include "engine/core/Scene.h"

using namespace engine;
using namespace contenttest;

namespace {

// Hero's references name both its own child and Sidekick, which stands later in the file, so they
// can be resolved only once the later objects exist. Some numbers are picked for their size:
// 4000000000 is above the signed 32-bit maximum of 2147483647, and 18000000000000000000 is above
// the signed 64-bit maximum of 9223372036854775807, so a reader going through signed integers
// would spoil them.
const char* kFullScene = R"({
  "name": "Full",
  "objects": [
    {"name": "Hero", "tag": "Player", "layer": 3, "active": true,
     "transform": {"localPosition": [1, 2, 3], "localRotation": [0, 0, 45], "localScale": [2, 2, 2]},
     "components": [
       {"type": "FastMover", "enabled": false, "boost": 4.5,
        "flag": true, "count": -7, "speed": 0.1, "precise": 0.125, "label": "héros",
        "mode": "Fast", "v2": [1.5, -2], "v3": [0.25, 0.5, 0.75], "rotation": [10, 20, 30],
        "color": "#FF800040", "list": [1, 2.5, 3], "modes": ["Fast", "Slow"],
        "gradient": {"mode": "Blend", "colorKeys": [{"color": [1, 0, 0, 1], "time": 0}, {"color": [0, 0, 1, 1], "time": 1}],
                     "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]},
        "stats": {"hp": 9, "marks": [4, 5]}, "statsList": [{"hp": 1}, {"speed": 2}],
        "target": "Hero/Weapon", "targetRef": "Sidekick", "other": "Sidekick#Mover", "otherRef": "Sidekick",
        "others": ["Sidekick", "Hero#FastMover"],
        "settings": "Settings", "prefab": "Ball", "texture": "textures/hero.png",
        "onHit": [{"target": "Sidekick#Mover", "method": "Ping"}, {"target": "Hero#Mover", "method": "Ping"}],
        "hits": 4000000000, "big": 18000000000000000000, "layers": [0, 5, 31], "perks": ["Jump", "Glide"]}
     ],
     "children": [{"name": "Weapon", "active": false}]},
    {"name": "Sidekick", "components": [{"type": "Mover", "count": 2}]}
  ]
})";

class RegistryTest : public ContentTest {
protected:
    // Supplies the asset, the prefab and the texture that kFullScene refers to, so it has to run
    // before that scene is loaded or Problems() would not be empty. It writes no layers.json, and
    // the LayerNameWithoutATable case below depends on that. The texture holds the plain text
    // "png", which is enough because the tests compare its path and not its pixels.
    void WriteCommon() {
        Write("assets/Settings.json", R"({"type": "Settings", "gameName": "Ballstream", "level": 4})");
        Write("prefabs/Ball.json", R"({"name": "Ball"})");
        Write("textures/hero.png", "png");
    }
    // Hands the writer the registry alone, with no layer name table, so layers come out as numbers
    // here even when the content names them.
    Json DumpActive() {
        Json out;
        ObjectWriter::WriteScene(engine->ActiveScene(), out, Registry());
        return out;
    }
};

TEST_F(RegistryTest, EveryFieldKindIsReadFromContent) {
    WriteCommon();
    Write("scenes/Full.json", kFullScene);
    ASSERT_NE(scenes->LoadScene("Full"), nullptr);
    EXPECT_EQ(Problems(), "");

    GameObject* hero = engine->Find("Hero");
    GameObject* side = engine->Find("Sidekick");
    // A fatal check, because both pointers are dereferenced from here on.
    ASSERT_TRUE(hero && side);
    EXPECT_EQ(hero->Tag(), "Player");
    EXPECT_EQ(hero->Layer(), 3);
    EXPECT_EQ(hero->transform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(hero->transform().LocalEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_EQ(hero->transform().LocalScale(), Vector3(2, 2, 2));
    // Taken from Hero's child list rather than by name, which proves the nesting as well; the
    // pointer is then the expected value of the "Hero/Weapon" reference.
    GameObject* weapon = &hero->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(weapon->ActiveSelf());

    auto* m = hero->GetComponent<FastMover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->Enabled());
    EXPECT_EQ(m->boost, 4.5f);  // own field, next to the inherited ones
    EXPECT_TRUE(m->flag);
    EXPECT_EQ(m->count, -7);
    // Exact comparison is intended: the decimal 0.1 has to arrive as the float nearest to it. The
    // double below uses 0.125, which binary holds exactly.
    EXPECT_EQ(m->speed, 0.1f);
    EXPECT_EQ(m->precise, 0.125);
    EXPECT_EQ(m->label, "héros");
    EXPECT_EQ(m->mode, Mode::Fast);
    EXPECT_EQ(m->v2, Vector2(1.5f, -2.0f));
    EXPECT_EQ(m->v3, Vector3(0.25f, 0.5f, 0.75f));
    // The rotation is turned back into Euler angles for the comparison, which costs some rounding,
    // hence the tolerance.
    Vector3 e = ToEuler(m->rotation);
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
    // The hex digits are read in pairs as red, green, blue and alpha: FF is 255, 80 is 128, 00 is
    // 0 and 40 is 64.
    EXPECT_EQ(m->color, Color::FromBytes(255, 128, 0, 64));
    EXPECT_EQ(m->list, (std::vector<float>{1, 2.5f, 3}));
    EXPECT_EQ(m->modes, (std::vector<Mode>{Mode::Fast, Mode::Slow}));
    // Halfway between the keys at 0 and 1, red falls from 1 to 0.5, blue rises from 0 to 0.5 and
    // alpha falls from 1 to 0.5, so one sample covers the colour keys and the alpha keys.
    Color mid = m->gradient.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5);
    EXPECT_NEAR(mid.b, 0.5f, 1e-5);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5);
    EXPECT_EQ(m->stats.hp, 9);
    EXPECT_EQ(m->stats.speed, 1.5f);  // not in the file: keeps its default
    EXPECT_EQ(m->stats.marks, (std::vector<int>{4, 5}));
    ASSERT_EQ(m->statsList.size(), 2u);
    EXPECT_EQ(m->statsList[1].speed, 2.0f);

    auto* sm = side->GetComponent<Mover>();
    // In a reference a slash steps down to a child object and "#" picks a component of the object
    // by type name. The same text "Sidekick" fills an object reference here and a Mover reference
    // below; the type of the field decides which one is meant.
    EXPECT_EQ(m->target, weapon);
    EXPECT_EQ(m->targetRef.Get(), side);
    EXPECT_EQ(m->other, sm);
    EXPECT_EQ(m->otherRef.Get(), sm);
    // The second entry was written as "Hero#FastMover" yet lands in a list of Mover pointers, so a
    // derived component is accepted where its base is asked for. The order of the file is kept.
    EXPECT_EQ(m->others, (std::vector<Mover*>{sm, m}));
    ASSERT_NE(m->settings, nullptr);
    EXPECT_EQ(m->settings->gameName, "Ballstream");
    EXPECT_EQ(m->settings, assets->Load<Settings>("Settings"));  // one shared object per identifier
    ASSERT_NE(m->prefab, nullptr);
    EXPECT_EQ(m->prefab->Id(), "Ball");
    EXPECT_EQ(m->texture.path, "textures/hero.png");
    EXPECT_EQ(m->hits, 4000000000u);
    EXPECT_EQ(m->big, 18000000000000000000ull);
    EXPECT_EQ(m->layers, LayerMask::Of({0, 5, 31}));
    // Jump is bit 1 and Glide is bit 4, so the two names add up to 5.
    EXPECT_EQ(m->perks, static_cast<Perk>(5));

    // The event lists one call on Sidekick's Mover and one on Hero's, so two invocations give each
    // of them two pings.
    m->onHit.Invoke();
    m->onHit.Invoke();
    EXPECT_EQ(sm->pings, 2);
    EXPECT_EQ(m->pings, 2);  // a method registered on the base reaches the derived component
}

// The dump replaces the scene file, so the second load sees nothing but what the writer produced.
// A field the writer left out would be missing from both dumps and they would still be equal,
// which is why some values are also checked one by one against the original text.
TEST_F(RegistryTest, LoadDumpLoadGivesTheSame) {
    WriteCommon();
    Write("scenes/Full.json", kFullScene);
    ASSERT_NE(scenes->LoadScene("Full"), nullptr);
    Json first = DumpActive();
    Write("scenes/Full.json", first.dump(2));
    ASSERT_NE(scenes->LoadScene("Full"), nullptr);
    Json second = DumpActive();
    EXPECT_EQ(Problems(), "");
    EXPECT_EQ(first, second) << first.dump(2) << "\n----\n" << second.dump(2);
    // The dump says what the content said, in the content's own words.
    const Json& mover = first["objects"][0]["components"][0];
    EXPECT_EQ(mover["type"], "FastMover");
    EXPECT_EQ(mover["mode"], "Fast");
    // The field is a float, and 0.1f widened to double is about 0.1000000015, which is not equal
    // to 0.1. The check passes only if the writer emits the short decimal instead of the widened
    // value.
    EXPECT_EQ(mover["speed"], 0.1);
    EXPECT_EQ(mover["other"], "Sidekick#Mover");
    EXPECT_EQ(mover["target"], "Hero/Weapon");
    EXPECT_EQ(mover["settings"], "Settings");
    EXPECT_EQ(mover["onHit"][0]["method"], "Ping");
    EXPECT_EQ(mover["hits"], 4000000000u);
    EXPECT_EQ(mover["layers"], Json::parse("[0, 5, 31]"));
    EXPECT_EQ(mover["perks"], Json::parse(R"(["Jump", "Glide"])"));
}

// Flags and layer masks were once written as their bit value: those files keep loading, and are
// written back in names (or layer numbers) from then on.
TEST_F(RegistryTest, FlagsAndLayerMasksReadTheirOldNumbersAndWriteLists) {
    // The first member is spliced into the Mover's JSON; the others hold the expected field values
    // and the expected dump. The number 33 is 1 + 32, so layers 0 and 5, while -1 has every bit
    // set and means all layers. Repeated names fall on the same bit, so Dash, Dash, Jump gives 2 +
    // 1 = 3 and is written back in bit order as Jump, Dash.
    struct Case {
        const char* fields;
        Perk perks;
        LayerMask layers;
        const char* perksOut;
        const char* layersOut;
    } cases[] = {
        {R"("perks": 5, "layers": 33)", static_cast<Perk>(5), LayerMask::Of({0, 5}), R"(["Jump", "Glide"])",
         "[0, 5]"},
        {R"("perks": 7, "layers": -1)", Perk::All, LayerMask::All(), R"(["All"])", R"("All")"},
        {R"("perks": [], "layers": [])", Perk::None, LayerMask::None(), "[]", "[]"},
        {R"("perks": ["Dash", "Dash", "Jump"], "layers": "All")", static_cast<Perk>(3), LayerMask::All(),
         R"(["Jump", "Dash"])", R"("All")"},
        {R"("perks": ["Jump", "Dash", "Glide"], "layers": [7, 7])", Perk::All, LayerMask::Of({7}),
         R"(["All"])", "[7]"},
    };
    for (const Case& c : cases) {
        MakeEngine();
        Write("scenes/Old.json",
              std::string(R"({"name": "Old", "objects": [{"name": "A", "components": [{"type": "Mover", )") +
                  c.fields + "}]}]}");
        ASSERT_NE(scenes->LoadScene("Old"), nullptr);
        EXPECT_EQ(Problems(), "") << c.fields;
        auto* m = engine->Find("A")->GetComponent<Mover>();
        EXPECT_EQ(m->perks, c.perks) << c.fields;
        EXPECT_EQ(m->layers, c.layers) << c.fields;
        Json dump = DumpActive();
        const Json& out = dump["objects"][0]["components"][0];
        // The expected text is parsed first, so spacing does not matter, but the order of the
        // names in the list does.
        EXPECT_EQ(out["perks"], Json::parse(c.perksOut)) << c.fields;
        EXPECT_EQ(out["layers"], Json::parse(c.layersOut)) << c.fields;
    }
    // Bits without a name are kept as a number rather than lost.
    MakeEngine();
    auto* m = engine->CreateObject("A")->AddComponent<Mover>();
    // Bit 1 is Jump and bit 8 has no name. The whole value is then written as the number 9, not as
    // "Jump" plus a remainder. Reading 9 from a file is reported as a problem, as the
    // OldFlagNumberWithUnknownBits case shows.
    m->perks = static_cast<Perk>(8 | 1);
    Json out;
    ObjectWriter::WriteScene(engine->ActiveScene(), out, Registry());
    EXPECT_EQ(out["objects"][0]["components"][0]["perks"], 9);
}

TEST_F(RegistryTest, LayerNamesOfTheContentsTableReadAsTheirNumbersAndWriteBackByName) {
    // The table's own faults are reported where they are and the rest of it is used.
    Write("layers.json", R"({"Default": 0, "Ball": 6, "Wall": 10, "Wave": 10, "Sky": 32})");
    Write("scenes/Named.json", R"({"name": "Named", "objects": [
        {"name": "A", "layer": "Ball", "components": [{"type": "Mover", "layers": ["Wall", 3, "Ball"]}]},
        {"name": "B", "layer": 10},
        {"name": "C", "layer": 4, "components": [{"type": "Mover", "layers": ["Ball", "Wave"]}]},
        {"name": "D", "layer": "Bal"}]})");
    ASSERT_NE(scenes->LoadScene("Named"), nullptr);
    // The whole text is compared, so the order of the lines counts and one extra problem would
    // fail the test. Layer 10 stays with "Wall", which leaves "Wave" out of the table; that is why
    // the scene's later use of "Wave" is an unknown name and not layer 10.
    EXPECT_EQ(
        Problems(),
        "layers.json: /Sky: expected a layer number 0..31, got 32\n"
        "layers.json: /Wave: layer 10 is named \"Wall\" already; a layer has one name\n"
        "scenes/Named.json: /objects/2/components/0/layers/1: unknown layer \"Wave\" (layers.json names: "
        "Default, Ball, Wall)\n"
        "scenes/Named.json: /objects/3/layer: unknown layer \"Bal\" (layers.json names: Default, Ball, "
        "Wall)\n");
    GameObject* a = engine->Find("A");
    EXPECT_EQ(a->Layer(), 6);
    // Names and numbers may be mixed in one list: "Wall" gives 10, 3 stands for itself and "Ball"
    // gives 6.
    EXPECT_EQ(a->GetComponent<Mover>()->layers, LayerMask::Of({3, 6, 10}));
    EXPECT_EQ(engine->Find("B")->Layer(), 10);
    // A refused name keeps what was there: the layer the object had, the mask's default.
    EXPECT_EQ(engine->Find("C")->GetComponent<Mover>()->layers, LayerMask::All());
    EXPECT_EQ(engine->Find("D")->Layer(), 0);

    // Written for a designer, layers take their names; a layer without one stays a number.
    WriteContext named(Registry());
    // Handing over the name table is what switches the output to names. The list is written in
    // order of layer number, so 3, 6 and 10 become 3, "Ball", "Wall", whatever order the file
    // used.
    named.SetLayerNames(&assets->Layers());
    named.AddRoot(a);
    Json out;
    ObjectWriter::WriteObject(*a, out, named);
    EXPECT_EQ(out["layer"], "Ball");
    EXPECT_EQ(out["components"][0]["layers"], Json::parse(R"([3, "Ball", "Wall"])"));
    Json plain = DumpActive();
    EXPECT_EQ(plain["objects"][0]["layer"], 6);
    EXPECT_EQ(plain["objects"][0]["components"][0]["layers"], Json::parse("[3, 6, 10]"));
}

TEST_F(RegistryTest, AuthoredEventSkipsDestroyedTargetsAndRejectsUnknownMethods) {
    GameObject* a = engine->CreateObject("A");
    auto* target = a->AddComponent<Mover>();
    auto* gone = engine->CreateObject("B")->AddComponent<Mover>();
    AuthoredEvent ev;
    EXPECT_TRUE(ev.AddCall(target, "Ping", Registry()));
    EXPECT_TRUE(ev.AddCall(gone, "Ping", Registry()));
    // A refused call returns false and is not stored, which the count of 2 at the end confirms.
    EXPECT_FALSE(ev.AddCall(target, "Explode", Registry()));
    // The cast gives the null argument a component type, since a bare nullptr has a type of its
    // own.
    EXPECT_FALSE(ev.AddCall(static_cast<Component*>(nullptr), "Ping", Registry()));
    // The pointer `gone` dangles after this and is not used again. Invoke has to notice the dead
    // target by itself; the call stays in the list, so Count() remains 2 although a single ping
    // arrives.
    engine->DestroyImmediate(&gone->gameObject());
    ev.Invoke();
    EXPECT_EQ(target->pings, 1);
    EXPECT_EQ(ev.Count(), 2u);
}

TEST_F(RegistryTest, RegisteringTwiceAddsNothingAndUnregisteredBaseIsReported) {
    size_t fields = Registry().Find("Mover")->OwnFields().size();
    // "flag" is already a field of Mover in the shared registry, so this repeats both the type and
    // the field; the number of own fields must not grow.
    Registry().RegisterComponent<Mover>("Mover").Field("flag", &Mover::flag);
    EXPECT_EQ(Registry().Find("Mover")->OwnFields().size(), fields);

    // A separate registry in which Mover was not registered, so naming it as a base has to be
    // reported. The shared registry is left as it is.
    TypeRegistry r;
    r.RegisterComponent<FastMover, Mover>("FastMover");
    EXPECT_TRUE(log.Contains("registered before its base type"));
}

// One case per kind of bad input: the file, where in it, and what was expected; everything else in
// the file still loads.
struct BadInput {
    // Becomes the last part of the test's name, so it has to be unique in the list and made of
    // letters, digits or underscores, as googletest demands.
    const char* name;
    const char* component;  // the fields of the Mover on "Hero"
    const char* where;      // "FILE: PATH" expected in the problem line
    const char* reason;     // a fragment of the reason
};

// The fixture comes from RegistryTest; the second base adds GetParam() and nothing else.
class BadInputTest : public RegistryTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, ReportsFilePathAndReasonAndLoadsTheRest) {
    WriteCommon();
    const BadInput& c = GetParam();
    // A good "count" of 5 stands beside the bad field in the same component. Finding 5 there
    // afterwards proves that the fault did not cost the component its other fields.
    Write(
        "scenes/Bad.json",
        std::string(
            R"({"name": "Bad", "objects": [{"name": "Hero", "components": [{"type": "Mover", "count": 5, )") +
            c.component + "}]}]}");
    ASSERT_NE(scenes->LoadScene("Bad"), nullptr);
    std::string problems = Problems();
    // The ": " is part of the search so that the path has to end there. Without it, a case
    // expecting ".../perks" would also be satisfied by a line about ".../perks/1".
    EXPECT_NE(problems.find(std::string(c.where) + ": "), std::string::npos) << problems;
    EXPECT_NE(problems.find(c.reason), std::string::npos) << problems;
    EXPECT_TRUE(log.Contains(c.reason));  // also on the log
    auto* m = engine->Find("Hero")->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->count, 5);
}

// Several rows sit just past a limit: 4294967296 is one more than an unsigned 32-bit field can
// hold, 32 is one past the last layer, and 9 is Jump plus the unnamed bit 8. For an element of a
// list the expected path ends in its index, counted from 0.
INSTANTIATE_TEST_SUITE_P(
    Content, BadInputTest,
    ::testing::Values(
        BadInput{"UnknownField", R"("sped": 2)", "scenes/Bad.json: /objects/0/components/0/sped",
                 "unknown field \"sped\" of Mover"},
        BadInput{"WrongType", R"("speed": "fast")", "scenes/Bad.json: /objects/0/components/0/speed",
                 "expected a number, got a string"},
        BadInput{"WrongTypeInList", R"("list": [1, true])", "scenes/Bad.json: /objects/0/components/0/list/1",
                 "expected a number"},
        BadInput{"WrongVectorSize", R"("v3": [1, 2])", "scenes/Bad.json: /objects/0/components/0/v3",
                 "expected a 3D vector"},
        BadInput{"DanglingObject", R"("target": "Hero/Nobody")",
                 "scenes/Bad.json: /objects/0/components/0/target",
                 "dangling reference: no object \"Hero/Nobody\""},
        BadInput{"DanglingComponent", R"("other": "Hero#FastMover")",
                 "scenes/Bad.json: /objects/0/components/0/other", "has no FastMover component"},
        BadInput{"UnknownAsset", R"("settings": "Nope")", "scenes/Bad.json: /objects/0/components/0/settings",
                 "unknown asset \"Nope\""},
        BadInput{"UnknownPrefab", R"("prefab": "Nope")", "scenes/Bad.json: /objects/0/components/0/prefab",
                 "unknown prefab \"Nope\""},
        BadInput{"UnknownEnumName", R"("mode": "Medium")", "scenes/Bad.json: /objects/0/components/0/mode",
                 "unknown Mode \"Medium\" (expected one of: Slow, Fast)"},
        BadInput{"MissingContentFile", R"("texture": "textures/none.png")",
                 "scenes/Bad.json: /objects/0/components/0/texture", "no texture file \"textures/none.png\""},
        BadInput{"UnknownMethod", R"("onHit": [{"target": "Hero#Mover", "method": "Fly"}])",
                 "scenes/Bad.json: /objects/0/components/0/onHit/0/method", "has no method \"Fly\""},
        BadInput{"UnknownRecordField", R"("stats": {"hp": 1, "mana": 2})",
                 "scenes/Bad.json: /objects/0/components/0/stats/mana", "unknown field \"mana\" of Stats"},
        BadInput{"NumberForBoolean", R"("flag": 3)", "scenes/Bad.json: /objects/0/components/0/flag",
                 "expected a boolean"},
        BadInput{"NegativeUnsigned", R"("hits": -1)", "scenes/Bad.json: /objects/0/components/0/hits",
                 "expected a whole number of 0 or more, got -1"},
        BadInput{"FractionForUnsigned", R"("hits": 1.5)", "scenes/Bad.json: /objects/0/components/0/hits",
                 "expected a whole number of 0 or more"},
        BadInput{"UnsignedOutOfRange", R"("hits": 4294967296)",
                 "scenes/Bad.json: /objects/0/components/0/hits", "out of range (at most 4294967295)"},
        BadInput{"UnknownFlagName", R"("perks": ["Jump", "Fly"])",
                 "scenes/Bad.json: /objects/0/components/0/perks/1",
                 "unknown Perk flag \"Fly\" (expected any of: All, Jump, Dash, Glide)"},
        BadInput{"FlagNameNotAString", R"("perks": [1])", "scenes/Bad.json: /objects/0/components/0/perks/0",
                 "expected a name of Perk (string), got a number"},
        BadInput{"FlagsAsOneName", R"("perks": "Jump")", "scenes/Bad.json: /objects/0/components/0/perks",
                 "expected a list of Perk names, got a string"},
        BadInput{"OldFlagNumberWithUnknownBits", R"("perks": 9)",
                 "scenes/Bad.json: /objects/0/components/0/perks",
                 "the number 9 holds bits that are no Perk flag"},
        BadInput{"LayerOutOfRange", R"("layers": [3, 32])",
                 "scenes/Bad.json: /objects/0/components/0/layers/1",
                 "expected a layer number 0..31, got 32"},
        BadInput{"LayerMaskAsOneName", R"("layers": "Default")",
                 "scenes/Bad.json: /objects/0/components/0/layers",
                 "expected a list of layers (names or numbers 0..31) or \"All\", got a string"},
        BadInput{"LayerNameWithoutATable", R"("layers": [3, "Ball"])",
                 "scenes/Bad.json: /objects/0/components/0/layers/1",
                 "unknown layer \"Ball\": the content has no layer table (layers.json)"}),
    [](const ::testing::TestParamInfo<BadInput>& i) { return i.param.name; });

TEST_F(RegistryTest, BadFilesAndObjectEntriesAreReported) {
    WriteCommon();
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {R"({"name": "S", "objects": [{"name": "A"}, )", "scenes/S.json: /: malformed JSON"},
        {R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Rocket"}]}]})",
         "scenes/S.json: /objects/0/components/0/type: unknown component type \"Rocket\""},
        {R"({"name": "S", "objects": [{"name": "A", "colour": 1}]})",
         "scenes/S.json: /objects/0/colour: unknown field \"colour\" of GameObject"},
        {R"({"name": "S", "objects": [{"name": "A", "transform": {"position": [0, 0, 0]}}]})",
         "scenes/S.json: /objects/0/transform/position: unknown field \"position\" of Transform"},
        {R"({"name": "S", "objects": [{"name": "A", "prefab": "Missing"}]})",
         "scenes/S.json: /objects/0/prefab: unknown prefab"},
        {R"({"name": "Other", "objects": []})", "scenes/S.json: /name: expected the scene's name \"S\""},
    };
    for (const Case& c : cases) {
        MakeEngine();
        Write("scenes/S.json", c.text);
        // The returned scene is not examined, because the cases range from one unknown field to
        // text that cannot be parsed. The problem line is what they have in common, and a fragment
        // of it is enough to match.
        scenes->LoadScene("S");
        EXPECT_NE(Problems().find(c.line), std::string::npos) << c.text << "\n" << Problems();
    }
    MakeEngine();
    // A scene without a file gives null, and the problem is placed at the root path "/" of the
    // file that was looked for.
    EXPECT_EQ(scenes->LoadScene("Missing"), nullptr);
    EXPECT_NE(Problems().find("scenes/Missing.json: /: cannot load scene \"Missing\": file not found"),
              std::string::npos)
        << Problems();
}

TEST_F(RegistryTest, DataAssetsAreSharedLoadedOnceAndReportTheirOwnFaults) {
    // Settings and chain/Second refer to each other, and the second has text where a number
    // belongs. Both still have to load: closing the cycle needs the first object to be known by
    // its identifier while its own reference is being followed.
    Write("assets/Settings.json", R"({"type": "Settings", "gameName": "A", "next": "chain/Second"})");
    Write("assets/chain/Second.json", R"({"type": "Settings", "level": "two", "next": "Settings"})");
    Write("assets/Wrong.json", R"({"type": "Mover"})");
    auto* s = static_cast<Settings*>(assets->LoadResource("Settings"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->AssetId(), "Settings");
    ASSERT_NE(s->next, nullptr);
    EXPECT_EQ(s->next->AssetId(), "chain/Second");
    EXPECT_EQ(s->next->next, s);  // a cycle of references closes on the same shared objects
    EXPECT_EQ(assets->LoadAsset("Settings"), s);
    EXPECT_EQ(assets->LoadAsset("Missing"), nullptr);
    // Mover is a registered type, but a component and not a data asset, so the file is refused
    // with null.
    EXPECT_EQ(assets->LoadAsset("Wrong"), nullptr);
    std::string p = Problems();
    EXPECT_NE(p.find("assets/chain/Second.json: /level: expected a whole number, got a string"),
              std::string::npos)
        << p;
    EXPECT_NE(p.find("assets/Missing.json: /: file not found"), std::string::npos) << p;
    EXPECT_NE(p.find("assets/Wrong.json: /type: unknown data-asset type \"Mover\""), std::string::npos) << p;
    EXPECT_EQ(log.Count("assets/Missing.json"), 1);
    assets->LoadAsset("Missing");
    EXPECT_EQ(log.Count("assets/Missing.json"), 1);  // a missing asset is reported once
}

}  // namespace
