/*
 * Checks which mesh a MeshRenderer draws: its own mesh if one is set, otherwise one produced by a
 * generator component on the same object, otherwise none. The spline and the stretch deformer
 * stand for two kinds of generator, and the mesh pointers are compared to prove that the generated
 * mesh is drawn itself and not a copy.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/deform/StretchDeformer.h"
#include "engine/geometry/Mesh.h"
#include "engine/geometry/ProceduralMeshes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePath.h"

using namespace engine;

TEST(MeshSourceTest, RendererWithoutMeshDrawsTheGeneratedOneOnItsObject) {
    Engine engine;
    // Between BeginBuild and EndBuild the spline points can be filled in before the components'
    // creation and enable hooks run.
    engine.BeginBuild();
    GameObject* goal = engine.CreateObject("Goal");
    auto* path = goal->AddComponent<SplinePath>();
    path->points = {SplinePoint{}, SplinePoint{}, SplinePoint{}};
    path->points[0].position = {-1, 0, 0};
    path->points[1].position = {0, -0.5f, 0};
    path->points[2].position = {1, 0, 0};
    goal->AddComponent<SplineMesh>();
    auto* renderer = goal->AddComponent<MeshRenderer>();
    GameObject* tube = engine.CreateObject("Tube");
    auto* deformer = tube->AddComponent<StretchDeformer>();
    auto* tubeRenderer = tube->AddComponent<MeshRenderer>();
    engine.EndBuild();
    engine.Step(1.0f / 60.0f);

    const Mesh* drawn = renderer->DrawMesh();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn, goal->GetComponent<SplineMesh>()->SharedMesh().get());
    EXPECT_FALSE(drawn->vertices.empty());

    // The deformer gets its mesh after the step, and the renderer finds the result without another
    // one.
    deformer->SetMesh(*MakeCylinder());
    EXPECT_EQ(tubeRenderer->DrawMesh(), deformer->DeformedMesh().get());
    // An explicit mesh wins over generators.
    auto own = MakeBox();
    tubeRenderer->mesh = own;
    EXPECT_EQ(tubeRenderer->DrawMesh(), own.get());
    // Nothing to draw on a bare object.
    auto* bare = engine.CreateObject("Bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(bare->DrawMesh(), nullptr);
}
