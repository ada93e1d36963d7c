// The spinner read from content by its registered fields, turning on game time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "demo/RegisterDemoTypes.h"
#include "demo/Spinner.h"
#include "engine/content/Json.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/internal/ObjectReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Transform.h"
#include "engine/runtime/RegisterEngineTypes.h"

using namespace engine;

namespace {

// Builds one object from a content entry and returns its spinner (null when reading failed).
demo::Spinner* ReadSpinner(Engine& e, const char* entry, std::vector<ContentError>& errors) {
    // Runs again for each case, so both registrations must tolerate being repeated in one process.
    RegisterEngineTypes();
    demo::RegisterDemoTypes();
    ReadContext ctx("test.json", TypeRegistry::Shared(), nullptr);
    e.BeginBuild();
    GameObject* g = ObjectReader::ReadObject(e, Json::parse(entry), nullptr, "", ctx);
    ctx.ResolveReferences();
    e.EndBuild();
    // Taken after the references are resolved, so errors recorded in either step reach the caller.
    errors = ctx.TakeErrors();
    return g ? g->GetComponent<demo::Spinner>() : nullptr;
}

// The turn about z in -180..180 degrees.
float AngleAboutZ(const Transform& t) {
    const float z = ToEuler(t.LocalRotation()).z;
    // A turn of -30 read as 330 becomes 330 - 360 = -30, so it compares directly with a negative
    // speed; exactly 180 stays 180.
    return z > 180.0f ? z - 360.0f : z;
}

}  // namespace

// The axis of length 2 must still give 45 degrees, so only its direction counts. Entries without
// an axis expect a turn about z, and a zero axis expects no turn and no error.
TEST(SpinnerTest, TurnsAtItsAuthoredSpeedAboutItsAxisOnGameTime) {
    struct Case {
        const char* entry;
        float timeScale;
        float expectedZ;  // degrees after one second
    } cases[] = {
        {R"({"components": [{"type": "Spinner", "speed": 45, "axis": [0, 0, 2]}]})", 1.0f, 45.0f},
        {R"({"components": [{"type": "Spinner", "speed": -30}]})", 1.0f, -30.0f},
        {R"({"components": [{"type": "Spinner", "speed": 45}]})", 0.0f, 0.0f},  // paused
        {R"({"components": [{"type": "Spinner", "speed": 45, "axis": [0, 0, 0]}]})", 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps the paused time scale and earlier objects out of the
        // next one.
        Engine e;
        std::vector<ContentError> errors;
        demo::Spinner* spinner = ReadSpinner(e, c.entry, errors);
        ASSERT_NE(spinner, nullptr) << c.entry;
        EXPECT_TRUE(errors.empty()) << c.entry;
        e.time().SetTimeScale(c.timeScale);
        // These 60 frames make up the one second behind expectedZ: 45 degrees a second at scale 1
        // gives 45, at scale 0 gives 0.
        HeadlessRunner(e).RunFrames(60);
        EXPECT_NEAR(AngleAboutZ(spinner->transform()), c.expectedZ, 0.05f) << c.entry;
    }
}

TEST(SpinnerTest, AFieldOfTheWrongKindIsReportedAndKeepsItsDefault) {
    Engine e;
    std::vector<ContentError> errors;
    demo::Spinner* spinner =
        ReadSpinner(e, R"({"components": [{"type": "Spinner", "speed": "fast"}]})", errors);
    ASSERT_NE(spinner, nullptr);
    // Stops here on an empty list, since errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].path.find("speed"), std::string::npos) << errors[0].path;
    // 90 is the spinner's own default speed, so changing that default means changing this number.
    EXPECT_FLOAT_EQ(spinner->speed, 90.0f);
}
