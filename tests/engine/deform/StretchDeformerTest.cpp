#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/deform/StretchDeformer.h"
#include "engine/geometry/Mesh.h"

namespace {

using namespace engine;

TEST(StretchDeformerTest, StretchesAPrivateCopyWhenToldTheMeshChanged) {
    Engine engine;
    Mesh shared;
    shared.name = "Tube";
    // A unit column: x and z at ±0.5, y from 0 to 2, with sideways normals.
    shared.vertices = {{0.5f, 0, 0}, {-0.5f, 0, 0}, {0.5f, 2, 0}, {-0.5f, 2, 0}};
    shared.normals = {{1, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {-1, 0, 0}};
    shared.indices = {0, 2, 1, 1, 2, 3};
    const std::vector<Vector3> original = shared.vertices;

    GameObject* tube = engine.CreateObject("Tube");
    auto* d = tube->AddComponent<StretchDeformer>();
    d->SetMesh(shared);
    const Mesh& out = *d->DeformedMesh();
    EXPECT_EQ(out.vertices, original) << "no stretch yet";

    d->factor = 1.0f;  // twice as long, anchored at the bottom
    engine.Step(0.02f);
    EXPECT_EQ(out.vertices, original) << "nothing happens until told";
    uint64_t version = out.Version();
    d->NotifyMeshChanged();
    engine.Step(0.02f);
    EXPECT_GT(out.Version(), version);
    EXPECT_NEAR(out.vertices[2].y, 4.0f, 1e-5f);
    EXPECT_NEAR(out.vertices[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(out.vertices[2].x, 0.5f / std::sqrt(2.0f), 1e-5f) << "thinner, keeping its volume";
    EXPECT_NEAR(out.normals[0].x, 1.0f, 1e-5f);
    EXPECT_EQ(shared.vertices, original) << "the shared mesh is untouched";

    // Squash about the top instead, without keeping volume.
    d->factor = -0.5f;
    d->anchor = 2.0f;
    d->preserveVolume = false;
    d->ApplyNow();
    EXPECT_NEAR(out.vertices[2].y, 2.0f, 1e-5f);
    EXPECT_NEAR(out.vertices[0].y, 1.0f, 1e-5f);
    EXPECT_NEAR(out.vertices[0].x, 0.5f, 1e-5f);

    // Along x: the sideways normals tilt no more than the surface does (they stay unit length).
    d->axis = {2, 0, 0};
    d->anchor = 0.0f;
    d->factor = 1.0f;
    d->ApplyNow();
    EXPECT_NEAR(out.vertices[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(out.normals[1]), 1.0f, 1e-5f);
}

}  // namespace
