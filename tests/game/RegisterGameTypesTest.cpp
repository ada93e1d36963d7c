// Every type and enumeration the game registers, engine and kit included, as content sees them.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/WriteContext.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "engine/tween/Ease.h"
#include "game/RegisterGameTypes.h"
#include "kit/RegisterKitTypes.h"
#include "kit/core/GameAction.h"
#include "kit/modules/gameloop/GameState.h"
#include "kit/ui/ActionButton.h"

using namespace engine;

namespace {

// Checks the names, defaults and limits of the registered engine, kit and game types by passing
// values through the same reading and writing contexts that content uses. All() builds one
// registry on first use and every test shares it as read-only. The tests walk its enumerations and
// types, so a newly registered one is covered without being listed; only the count fields and the
// ToString enumerations are named by hand. Values are written to JSON, read back and compared,
// with the reading context collecting any problems.
const TypeRegistry& All() {
    // Built once, by the first caller, and never deleted, so no destructor runs at exit while
    // something might still refer to it.
    static TypeRegistry* registry = [] {
        auto* r = new TypeRegistry();
        RegisterEngineTypes(*r);
        kit::RegisterKitTypes(*r);
        game::RegisterGameTypes(*r);
        return r;
    }();
    return *registry;
}

TEST(RegisteredTypesTest, EveryEnumerationNameReadsBackToItsValueAndWritesTheSameName) {
    const TypeRegistry& r = All();
    // Keeps the loop from passing on an empty or half-filled registry.
    ASSERT_GE(r.Enums().size(), 25u);
    for (const auto& e : r.Enums()) {
        std::set<std::string> names;
        std::set<long long> values;
        for (const auto& [name, value] : e->values) {
            EXPECT_TRUE(names.insert(name).second) << e->name << " names " << name << " twice";
            // Two names of one value would write the first for both; flag sets may hold a value twice
            // only as a combination written under one name.
            if (!e->flags) {
                EXPECT_TRUE(values.insert(value).second) << e->name << "::" << name;
            }
            WriteContext w(r);
            Json written;
            w.WriteEnum(e->type, value, written);
            // A plain enumeration is written as its name. A flag set is written as a list: empty
            // for 0, otherwise just the one name, even where that name stands for a combination of
            // bits.
            Json expected = e->flags ? (value == 0 ? Json::array() : Json::array({name})) : Json(name);
            EXPECT_EQ(written, expected) << e->name << "::" << name;
            ReadContext ctx("enum", r, nullptr);
            // Starts at -1 so that a read which reports success without storing a value shows up,
            // unless -1 is the value itself.
            long long read = -1;
            EXPECT_TRUE(ctx.ReadEnum(e->type, written, read)) << e->name << "::" << name;
            EXPECT_EQ(read, value) << e->name << "::" << name;
            EXPECT_TRUE(ctx.Errors().empty()) << e->name << "::" << name;
        }
    }
}

TEST(RegisteredTypesTest, EveryTypesDefaultsReadBackWithoutAProblem) {
    // Defaults that are no playable content by design, and what their check says of them.
    const std::map<std::string, std::string> unplayable = {
        {"Level", "defaults/Level: /chunks: a level needs at least one chunk to play"},
        {"LevelManager", "defaults/LevelManager: /levels: no levels to play"},
    };
    const TypeRegistry& r = All();
    int checked = 0;
    for (const auto& t : r.Types()) {
        std::shared_ptr<void> instance = t->MakeDefault();
        // Types that give no default instance are skipped and not counted.
        if (!instance) continue;
        Json defaults = Json::object();
        WriteContext w(r);
        w.WriteFields(t->Type(), instance.get(), defaults);
        std::shared_ptr<void> fresh = t->MakeDefault();
        ReadContext ctx("defaults/" + t->Name(), r, nullptr);
        ctx.ReadFields(t->Type(), fresh.get(), defaults);
        // Done before the errors are looked at, so that anything reported while resolving counts
        // too.
        ctx.ResolveReferences();
        auto known = unplayable.find(t->Name());
        bool said = false;
        for (const ContentError& e : ctx.Errors()) {
            // A match at position 0 means the message begins with the known text; it may go on
            // after it. Any other error fails the test, even for a type in the map.
            if (known != unplayable.end() && e.ToString().rfind(known->second, 0) == 0)
                said = true;
            else
                ADD_FAILURE() << e.ToString();
        }
        // Works both ways: a type in the map has to give its message, so an entry that no longer
        // applies fails here.
        EXPECT_EQ(said, known != unplayable.end()) << t->Name();
        Json again = Json::object();
        w.WriteFields(t->Type(), fresh.get(), again);
        // Writing the object that was read must give the same JSON, which catches a value that
        // changes on the way without an error.
        EXPECT_EQ(again, defaults) << t->Name();
        ++checked;
    }
    EXPECT_GT(checked, 60);
}

TEST(RegisteredTypesTest, EveryCountFieldHasALimit) {
    // Fields that size a buffer or a loop: a huge value in content would allocate gigabytes or spin.
    const std::pair<const char*, const char*> counts[] = {
        {"ParticleSystem", "maxParticles"},
        {"ParticleBurst", "count"},
        {"Feedback", "burstCount"},
        {"TrailRenderer", "maxPoints"},
        {"MeshRenderer", "primitiveSegments"},
        {"SplinePath", "samplesPerSegment"},
        {"SplineMesh", "sides"},
        {"LevelsManager", "levelsCount"},
        {"BallManager", "ballPoolPrewarm"},
        {"Goal", "maxOnTop"},
        {"UpgradeableValue", "maxLevel"},
        {"FixMultiplyGate", "multiplyAmount"},
        {"AimSpawner", "iteration"},
        {"AnimationPath", "subdivisionXSegment"},
    };
    const TypeRegistry& r = All();
    for (const auto& [type, field] : counts) {
        SCOPED_TRACE(std::string(type) + "." + field);
        const TypeInfo* t = r.Find(type);
        ASSERT_NE(t, nullptr);
        std::shared_ptr<void> instance = t->MakeDefault();
        ASSERT_NE(instance, nullptr);
        ReadContext ctx("counts", r, nullptr);
        // Two billion still fits a signed 32-bit integer, whose maximum is 2147483647, so the
        // refusal has to come from the field's limit and not from the number overflowing.
        ctx.ReadFields(t->Type(), instance.get(), Json::object({{field, 2000000000}}));
        // Must stop the test, as the lines below read the first error. Exactly one is expected,
        // since only one field is given.
        ASSERT_EQ(ctx.Errors().size(), 1u);
        EXPECT_EQ(ctx.Errors()[0].path, std::string("/") + field);
        EXPECT_NE(ctx.Errors()[0].reason.find("above the limit"), std::string::npos)
            << ctx.Errors()[0].reason;
    }
}

// Checks ToString against the enumeration's own name table, entry by entry. `outside` is the text
// ToString gives for a value the table lacks, such as "Unknown" for GameAction and an empty string
// for ActionButtonType. 9999 stands for such a value, so no enumeration passed here may define it.
template <class E>
void ExpectToStringFollowsTheTable(const char* outside) {
    // The default value only selects the table by its type.
    const EnumTable<E>& table = NameTable(E{});
    for (const auto& e : table.Entries()) EXPECT_STREQ(ToString(e.value), e.name) << table.Name();
    EXPECT_STREQ(ToString(static_cast<E>(9999)), outside) << table.Name();
    E parsed{};
    EXPECT_FALSE(table.TryParse("NoSuchName", parsed));
}

TEST(RegisteredTypesTest, ToStringSpeaksTheContentNames) {
    ExpectToStringFollowsTheTable<kit::GameAction>("Unknown");
    ExpectToStringFollowsTheTable<kit::GameState>("Unknown");
    ExpectToStringFollowsTheTable<kit::ActionButton::ActionButtonType>("");
    ExpectToStringFollowsTheTable<Ease>("Unknown");
    EXPECT_STREQ(ToString(kit::GameAction::WinGame), "WinGame");
    EXPECT_STREQ(ToString(kit::ActionButton::ActionButtonType::TestNotification), "TestNotification");
    EXPECT_STREQ(ToString(Ease::InOutBounce), "InOutBounce");
    // The registry writes what ToString says.
    Json written;
    // The registry handles enumerations by runtime type and integer value, hence the typeid and
    // the cast.
    WriteContext(All()).WriteEnum(typeid(kit::GameState), static_cast<long long>(kit::GameState::InGame),
                                  written);
    EXPECT_EQ(written, "InGame");
}

}  // namespace
