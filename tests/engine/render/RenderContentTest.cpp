// Drawing and animation types authored in content: materials as shared assets, generated meshes and
// blend shapes, trails, particles, and animators whose events call registered methods.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/Animator.h"
#include "engine/content/AssetStore.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "support/ScratchFolderTest.h"

using namespace engine;

namespace {

// Counts the calls that reach it through an animation event. The scene names it by its registered
// type "TestShooter", and the event names the method by the string "Shoot", so both strings must
// match the registration in SetUp.
class Shooter : public Component {
public:
    int shots = 0;
    void Shoot() { ++shots; }
};

// Counts state exits. The registered factory makes the instances and the test holds none of them,
// so the count is static. It runs for the whole process and nothing resets it, so the expected 1
// holds only while no other test makes an observed state exit first.
struct Watcher : AnimatorStateObserver {
    static int exits;
    void OnStateExit(Animator&, const AnimatorStateInfo&) override { ++exits; }
};
int Watcher::exits = 0;

class RenderContentTest : public ScratchFolderTest {
protected:
    RenderContentTest() : ScratchFolderTest("render-content") {}
    // Component and observer types are registered before any test loads a scene that names them.
    // The base SetUp runs before dir is read for the asset store, and the scene manager comes last
    // because it takes a reference to that store.
    void SetUp() override {
        RegisterEngineTypes();
        TypeRegistry::Shared().RegisterComponent<Shooter>("TestShooter").Method("Shoot", &Shooter::Shoot);
        Animator::RegisterObserverType("TestWatcher", [] { return std::make_shared<Watcher>(); });
        ScratchFolderTest::SetUp();
        engine.AddSystem<RenderWorld>();
        assets = &engine.AddSystem<AssetStore>(dir.string());
        scenes = &engine.AddSystem<SceneManager>(*assets);
    }
    // Joins the store's problems one per line. Tests search this text and also print it when a
    // load fails.
    std::string Problems() const {
        std::string out;
        for (auto& p : assets->Problems()) out += p.ToString() + "\n";
        return out;
    }

    Engine engine;
    // Both pointers are null until SetUp stores the systems added to the engine.
    AssetStore* assets = nullptr;
    SceneManager* scenes = nullptr;
    // Built with the fixture, before SetUp runs, so it is in place when a test loads its scene.
    LogCapture log;
};

TEST_F(RenderContentTest, SceneOfRenderersSharesAssetsAndPlaysItsAnimator) {
    Write("assets/mats/Ball.json", R"({"type": "Material", "shader": "Lit", "blend": "Opaque",
        "colors": [{"name": "_BaseColor", "value": "#FF0000FF"}],
        "floats": [{"name": "_GridSize", "value": 0.25}],
        "textures": [{"name": "_BaseMap", "texture": "missing.png"}]})");
    // A and B give the same primitive, size and segments, which is what the mesh sharing check
    // needs. The times are picked to fit one run of half a second: sparks emitted by 0.1 s live
    // 0.2 s and are gone by about 0.3 s, while Shoot fires its event at 0.2 s and gives way to
    // Idle at 0.4 s.
    Write("scenes/Yard.json", R"({"name": "Yard", "objects": [
      {"name": "A", "components": [{"type": "MeshRenderer", "material": "mats/Ball", "primitive": "Sphere",
                                    "primitiveSize": [0.3, 0.3, 0.3], "primitiveSegments": 10},
                                   {"type": "TrailRenderer", "material": "mats/Ball", "time": 0.5, "startWidth": 0.3}]},
      {"name": "B", "components": [{"type": "MeshRenderer", "material": "mats/Ball", "primitive": "Sphere",
                                    "primitiveSize": [0.3, 0.3, 0.3], "primitiveSegments": 10}]},
      {"name": "Gate", "components": [{"type": "SkinnedMeshRenderer", "primitive": "RoundedBar", "primitiveSize": [3, 0.4, 1],
                                       "generatedShapes": [{"name": "Thin", "kind": "PinchMiddle", "amount": 0.6}]}]},
      {"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": true, "bursts": [{"time": 0, "count": 12}],
                                         "shape": "Cone", "stopAction": "Destroy", "duration": 0.1,
                                         "startLifetimeMin": 0.2, "startLifetimeMax": 0.2}]},
      {"name": "Cannon", "components": [
        {"type": "TestShooter"},
        {"type": "Animator", "defaultState": "Idle", "states": [
          {"name": "Idle", "length": 1, "loop": true},
          {"name": "Shoot", "length": 0.4, "nextState": "Idle", "observerTypes": ["TestWatcher"],
           "events": [{"time": 0.2, "functionName": "Shoot"}],
           "tracks": [{"path": "", "property": "LocalScale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.4, "value": [2, 2, 2]}]}]}]}]}]})");
    ASSERT_NE(scenes->LoadScene("Yard"), nullptr) << Problems();
    // A texture file that is not there is reported with the asset and the field; the material loads.
    EXPECT_NE(Problems().find("assets/mats/Ball.json: /textures/0/texture"), std::string::npos) << Problems();

    auto* a = engine.Find("A")->GetComponent<MeshRenderer>();
    auto* b = engine.Find("B")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(a->SharedMaterial() && a->mesh);
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());  // one material for every user of the asset
    EXPECT_EQ(a->mesh, b->mesh);                          // one generated mesh for equal primitives
    EXPECT_EQ(a->SharedMaterial(), engine.Find("A")->GetComponent<TrailRenderer>()->SharedMaterial());
    EXPECT_FLOAT_EQ(a->SharedMaterial()->GetFloat("_GridSize"), 0.25f);
    // Recolouring through the asset and reading through B shows that renderers hold the asset's
    // own material, not a copy of it.
    auto* asset = assets->Load<MaterialAsset>("mats/Ball");
    ASSERT_NE(asset, nullptr);
    asset->GetMaterial().SetColor("_BaseColor", Color::Blue());
    EXPECT_EQ(b->SharedMaterial()->GetColor("_BaseColor"), Color::Blue());
    Vector3 lo, hi;
    a->mesh->Bounds(lo, hi);
    // The primitive size is a full extent: 0.3 high and centred gives a top at 0.15.
    EXPECT_NEAR(hi.y, 0.15f, 1e-4f);

    auto* gate = engine.Find("Gate")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(gate->BlendShapeCount(), 1);
    // Weights run to 100, so this applies the whole pinch of 0.6.
    gate->SetBlendShapeWeight(0, 100.0f);
    // At full weight the middle keeps 40 % of its thickness; the round ends keep theirs.
    float middle = 0.0f, end = 0.0f;
    const Mesh& baked = gate->BakedMesh();
    for (const Vector3& v : baked.vertices) {
        // The bar is 3 long, so its ends lie at x = 1.5 and -1.5, and 1.3 selects the last 0.2 of
        // each. Both maxima start at 0, so a mesh without vertices near the middle fails the check
        // below instead of passing it.
        if (std::fabs(v.x) < 0.05f) middle = std::max(middle, v.y);
        if (std::fabs(v.x) > 1.3f) end = std::max(end, v.y);
    }
    // Half of the 0.4 height is 0.2, and 0.4 of that leaves 0.08. The ends must exceed 0.1, the
    // upper limit allowed for the middle, so a bar thinned evenly along its length would fail.
    EXPECT_NEAR(middle, 0.2f * 0.4f, 0.02f);
    EXPECT_GT(end, 0.1f);

    auto* sparks = engine.Find("Sparks")->GetComponent<ParticleSystem>();
    // Read before the first step, so the burst at time 0 must already have been emitted by the
    // load.
    EXPECT_EQ(sparks->ParticleCount(), 12u);
    // The effect destroys its own object during the steps below, so the raw sparks pointer must
    // not be used after them. This reference can still be tested then.
    Ref<GameObject> sparksObject(&sparks->gameObject());

    auto* cannon = engine.Find("Cannon");
    auto* animator = cannon->GetComponent<Animator>();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->Play("Shoot");
    // Thirty steps make 0.5 s: past the end of Shoot at 0.4 s, but too short for a second shot or
    // exit.
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_EQ(cannon->GetComponent<Shooter>()->shots, 1);  // the event found the registered method
    EXPECT_EQ(Watcher::exits, 1);                          // the authored observer heard the exit
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(sparksObject);  // burst over: the effect removed itself
}

TEST_F(RenderContentTest, UnknownObserverTypeIsReportedWithItsState) {
    Write("scenes/Bad.json", R"({"name": "Bad", "objects": [{"name": "Tube", "components": [
        {"type": "Animator", "states": [{"name": "Spawn", "length": 0.5, "observerTypes": ["NoSuchObserver"]}]}]}]})");
    // An unknown observer does not stop the scene from loading; it is reported in the log, with
    // the state and the object to look at.
    ASSERT_NE(scenes->LoadScene("Bad"), nullptr);
    EXPECT_TRUE(log.Contains("unknown observer type \"NoSuchObserver\""));
    EXPECT_TRUE(log.Contains("state \"Spawn\""));
    EXPECT_TRUE(log.Contains("Tube"));
}

}  // namespace
