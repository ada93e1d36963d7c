/*
 * Gives each content test its own engine, asset store and scene manager over a scratch folder,
 * while one type registry is built on first use and shared. The registry ties names in JSON to the
 * members of the types below, so a member not listed there cannot be set from content. Lifecycle
 * hooks append to a journal through a static pointer, which set-up aims at the fixture's vector
 * and tear-down clears once the engine is gone. The static manager instance is cleared at both
 * ends too, so a test does not start with the one before it.
 */
#pragma once
// Shared set-up of the content tests: a scratch content folder, an engine with an asset store and a
// scene manager, and a registry holding the engine's types and the test types below.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetStore.h"
#include "engine/content/AuthoredEvent.h"
#include "engine/content/ContentPath.h"
#include "engine/content/DataAsset.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Gradient.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "support/ScratchFolderTest.h"

namespace contenttest {

// The gap between the values tells a value from a position: code that stored the index of "Fast"
// would give 1 and not 7.
enum class Mode { Slow = 0, Fast = 7 };

// A flag set with its own name table: combined names first, so All is written as one name.
enum class Perk : uint32_t { None = 0, Jump = 1, Dash = 2, Glide = 4, All = 7 };
// The argument's value is not used. Its type selects this overload, which argument-dependent
// lookup finds in Perk's namespace.
inline const engine::EnumTable<Perk>& NameTable(Perk) {
    // With the value 5 (Jump and Glide), 5 & 7 is 5 and not 7, so All does not fit and the two
    // single names are used.
    static constexpr engine::EnumEntry<Perk> names[] = {{Perk::None, "None"},
                                                        {Perk::All, "All"},
                                                        {Perk::Jump, "Jump"},
                                                        {Perk::Dash, "Dash"},
                                                        {Perk::Glide, "Glide"}};
    // Static, so the reference returned below stays valid after the call.
    static constexpr engine::EnumTable<Perk> table("Perk", names, engine::EnumStyle::Flags);
    return table;
}

// The defaults differ from zero, so a field left out of a file (hp stays 3) can be told from one
// that was set to 0.
struct Stats {
    int hp = 3;
    float speed = 1.5f;
    std::vector<int> marks;
};

// `next` points to the same type, so one asset file can refer to another and form chains.
class Settings : public engine::DataAsset {
public:
    std::string gameName = "Game Name";
    int level = 1;
    Settings* next = nullptr;
};

// Links to objects and components come both as raw pointers and as Ref handles, so content can be
// read into either form. A new field also needs a line in Registry() before files can set it.
class Mover : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    double precise = 0.0;
    std::string label;
    Mode mode = Mode::Slow;
    engine::Vector2 v2{0.0f};
    engine::Vector3 v3{0.0f};
    engine::Quaternion rotation = engine::IdentityRotation();
    engine::Color color;
    engine::Gradient gradient;
    std::vector<float> list;
    std::vector<Mode> modes;
    Stats stats;
    std::vector<Stats> statsList;
    engine::GameObject* target = nullptr;
    engine::Ref<engine::GameObject> targetRef;
    Mover* other = nullptr;
    engine::Ref<Mover> otherRef;
    std::vector<Mover*> others;
    Settings* settings = nullptr;
    engine::Prefab* prefab = nullptr;
    engine::TexturePath texture;
    engine::AuthoredEvent onHit;
    uint32_t hits = 0;
    // A double holds whole numbers exactly up to 2^53, so larger values survive only if they are
    // handled as integers all the way.
    uint64_t big = 0;
    engine::LayerMask layers = engine::LayerMask::All();
    Perk perks = Perk::None;

    // Not registered as a field, so content cannot set it. Ping and Reset are registered as
    // methods, and this count shows whether a call by name arrived.
    int pings = 0;
    void Ping() { ++pings; }
    void Reset() { pings = 0; }
};

class FastMover : public Mover {
public:
    float boost = 2.0f;
};

// Journals its creation hook; `peer` is checked there to show references are set before hooks run.
class Probe : public engine::Component {
public:
    // Static, so that hooks of any component can write to it without knowing the fixture. Null
    // means no journal, and each writer checks for that.
    static std::vector<std::string>* journal;
    std::string id;
    Probe* peer = nullptr;
    void OnCreate() override {
        // A Probe "a" whose peer is "b" writes "a:create(peer=b)". If references were set after
        // the hooks, it would write just "a:create".
        if (journal) journal->push_back(id + (peer ? ":create(peer=" + peer->id + ")" : ":create"));
    }
    void OnDestroy() override {
        if (journal) journal->push_back(id + ":destroy");
    }
};

// A surviving root manager: the first one makes itself the instance and survives loads; a later copy
// destroys its whole object (and the modules below it) when created.
class Manager : public engine::Component {
public:
    static Manager* instance;
    int ExecutionOrder() const override { return -1100; }
    void OnCreate() override {
        // A pointer to a manager that is no longer alive does not count, so the newcomer takes its
        // place.
        if (instance && instance->IsAlive()) {
            if (Probe::journal) Probe::journal->push_back("manager:duplicate");
            engine().Destroy(&gameObject());
            // Leaving here keeps a duplicate from replacing the instance or being marked to
            // survive loads.
            return;
        }
        instance = this;
        engine().DontDestroyOnLoad(&gameObject());
        if (Probe::journal) Probe::journal->push_back("manager:create");
    }
};

// Journals its lifecycle with the frame each step came in, and counts its per-frame hooks.
class Stage : public engine::Component {
public:
    std::string id;
    int updates = 0;
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        // The increment comes after the comparison, so the first call is journaled and later ones
        // are just counted.
        if (updates++ == 0) Note("update");
    }

private:
    // Writes "id:what@frame"; a Stage "s" created in frame 0 gives "s:create@0".
    void Note(const char* what) {
        if (Probe::journal)
            Probe::journal->push_back(id + ":" + what + "@" + std::to_string(engine().time().FrameCount()));
    }
};

// Differs from Stage only in its order number, so a different place in the journal comes from that
// number.
class EarlyStage : public Stage {
public:
    int ExecutionOrder() const override { return -50; }
};

inline engine::TypeRegistry& Registry() {
    // The lambda runs once, on the first call. The registry is not deleted, so it stays valid
    // until the program ends, and types that a test adds remain for later tests.
    static engine::TypeRegistry* registry = [] {
        auto* r = new engine::TypeRegistry();
        engine::RegisterEngineTypes(*r);
        // Mode gets its names here, while Perk needs no such entry because NameTable supplies
        // them.
        r->RegisterEnum<Mode>("Mode", {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
        r->RegisterRecord<Stats>("Stats")
            .Field("hp", &Stats::hp)
            .Field("speed", &Stats::speed)
            .Field("marks", &Stats::marks);
        r->RegisterAsset<Settings>("Settings")
            .Field("gameName", &Settings::gameName)
            .Field("level", &Settings::level)
            .Field("next", &Settings::next);
        r->RegisterComponent<Mover>("Mover", "Moves its object; a field of every kind.")
            .Field("flag", &Mover::flag)
            .Field("count", &Mover::count)
            .Field("speed", &Mover::speed, "How fast it moves.", "units/s")
            .Field("precise", &Mover::precise)
            .Field("label", &Mover::label)
            .Field("mode", &Mover::mode)
            .Field("v2", &Mover::v2)
            .Field("v3", &Mover::v3)
            .Field("rotation", &Mover::rotation)
            .Field("color", &Mover::color)
            .Field("gradient", &Mover::gradient)
            .Field("list", &Mover::list)
            .Field("modes", &Mover::modes)
            .Field("stats", &Mover::stats)
            .Field("statsList", &Mover::statsList)
            .Field("target", &Mover::target)
            .Field("targetRef", &Mover::targetRef)
            .Field("other", &Mover::other)
            .Field("otherRef", &Mover::otherRef)
            .Field("others", &Mover::others)
            .Field("settings", &Mover::settings)
            .Field("prefab", &Mover::prefab)
            .Field("texture", &Mover::texture)
            .Field("onHit", &Mover::onHit)
            .BS_FIELD(hits)
            .BS_FIELD(big)
            .BS_FIELD(layers, "Layers it moves through.")
            .BS_FIELD(perks)
            .Method("Ping", &Mover::Ping)
            .Method("Reset", &Mover::Reset);
        // Only the added field is listed; naming Mover as the base brings in the rest. EarlyStage
        // below gets `id` from Stage in the same way.
        r->RegisterComponent<FastMover, Mover>("FastMover").Field("boost", &FastMover::boost);
        r->RegisterComponent<Probe>("Probe").Field("id", &Probe::id).Field("peer", &Probe::peer);
        r->RegisterComponent<Manager>("Manager");
        r->RegisterComponent<Stage>("Stage").Field("id", &Stage::id);
        r->RegisterComponent<EarlyStage, Stage>("EarlyStage");
        return r;
    }();
    return *registry;
}

class ContentTest : public ScratchFolderTest {
protected:
    ContentTest() : ScratchFolderTest("content") {}
    void SetUp() override {
        ScratchFolderTest::SetUp();
        Probe::journal = &journal;
        Manager::instance = nullptr;
        MakeEngine();
    }
    void TearDown() override {
        // Destroying the engine can still run OnDestroy hooks that write to the journal, so the
        // pointer is cleared afterwards.
        engine.reset();
        Probe::journal = nullptr;
        Manager::instance = nullptr;
        ScratchFolderTest::TearDown();
    }
    void MakeEngine() {
        // Destroys the old engine before the new one is built; assigning directly would have both
        // alive for a moment. Tests may call this again for an empty problem list, but pointers to
        // objects of the old engine are then invalid.
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        assets = &engine->AddSystem<engine::AssetStore>(dir.string(), Registry());
        scenes = &engine->AddSystem<engine::SceneManager>(*assets);
    }
    /// Every problem reported so far, as "FILE: PATH: reason" lines joined by newlines.
    std::string Problems() const {
        // Stays empty when nothing was reported, which is why tests compare the result with "".
        std::string out;
        for (auto& p : assets->Problems()) out += p.ToString() + "\n";
        return out;
    }

    std::unique_ptr<engine::Engine> engine;
    engine::AssetStore* assets = nullptr;
    engine::SceneManager* scenes = nullptr;
    std::vector<std::string> journal;
    engine::LogCapture log;
};

}  // namespace contenttest
