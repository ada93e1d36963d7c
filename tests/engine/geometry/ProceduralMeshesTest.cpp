/*
 * Checks generated meshes for shape and facing. One parameterised test runs on each listed shape:
 * it builds the mesh, compares its bounds with the expected ones, then walks the triangles to see
 * that the winding, the stored normals and the enclosed volume agree on which way is out. Two
 * further tests cover version numbers and the facing of a quad, which is open and has no volume to
 * measure.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/geometry/Mesh.h"
#include "engine/geometry/ProceduralMeshes.h"

using namespace engine;

namespace {

struct Case {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 min, max;  // expected bounds
};

class ProceduralMeshesTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProceduralMeshesTest, ClosedOutwardFacingWithinBounds) {
    auto m = GetParam().make();
    ASSERT_FALSE(m->vertices.empty());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    ASSERT_EQ(m->uv.size(), m->vertices.size());
    Vector3 lo, hi;
    m->Bounds(lo, hi);
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], GetParam().min[a], 1e-3f) << "axis " << a;
        EXPECT_NEAR(hi[a], GetParam().max[a], 1e-3f) << "axis " << a;
    }
    // Winding: the face normal from the winding (clockwise seen from the front, as Mesh computes it)
    // agrees with the stored vertex normals, which point outwards.
    int disagree = 0, faces = 0;
    // Sums the signed tetrahedra between the origin and each face. It catches what the count above
    // cannot: winding and normals that both point inwards agree, but would give the 2 by 1 by 4
    // box -8 instead of 8.
    double volume = 0.0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        Vector3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
                c = m->vertices[m->indices[i + 2]];
        Vector3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-9f) continue;  // pole slivers
        ++faces;
        Vector3 stored =
            m->normals[m->indices[i]] + m->normals[m->indices[i + 1]] + m->normals[m->indices[i + 2]];
        if (glm::dot(n, stored) <= 0.0f) ++disagree;
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;  // signed volume: positive when the normals point out
    }
    EXPECT_GT(faces, 0);
    EXPECT_EQ(disagree, 0);
    EXPECT_GT(volume, 0.0);
}

// TinyCountsAreRaised has the bounds of a circle of three points: with radius 1, the two beside
// (1, 0) lie at x = -0.5 and z = ±0.866. So counts of 0 and -5 must still give a solid.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ProceduralMeshesTest,
    ::testing::Values(
        Case{"Sphere", [] { return MakeSphere(0.5f, 12, 8); }, Vector3(-0.5f), Vector3(0.5f)},
        Case{"Box",
             [] {
                 return MakeBox({2, 1, 4});
             },
             {-1, -0.5f, -2},
             {1, 0.5f, 2}},
        Case{"Cylinder", [] { return MakeCylinder(0.5f, 2.0f, 8); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        Case{"RoundedBar",
             [] { return MakeRoundedBar(3.0f, 0.25f, 8); },
             {-1.5f, -0.25f, -0.25f},
             {1.5f, 0.25f, 0.25f}},
        Case{"TinyCountsAreRaised",
             [] { return MakeSphere(1.0f, 0, -5); },
             {-0.5f, -1, -0.866f},
             {1, 1, 0.866f}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MeshVersion, NewMeshesNeverRepeatAVersion) {
    Mesh a;
    uint64_t va = a.Version();
    Mesh b;
    EXPECT_NE(b.Version(), va);
    // Were the versions 1 and 2, a mesh that just added one to its own would now repeat b's.
    a.MarkChanged();
    EXPECT_NE(a.Version(), va);
    EXPECT_NE(a.Version(), b.Version());
}

TEST(QuadMesh, FacesTheDefaultCamera) {
    auto q = MakeQuad({2, 2});
    Vector3 n = glm::cross(q->vertices[q->indices[1]] - q->vertices[q->indices[0]],
                           q->vertices[q->indices[2]] - q->vertices[q->indices[0]]);
    EXPECT_LT(n.z, 0.0f);  // towards -z, where a default camera stands
}

}  // namespace
