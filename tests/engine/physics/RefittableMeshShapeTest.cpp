// A mesh shape refitted with the bounds of its vertices ends with the same tree bounds and local bounds
// as Bullet's own refit, which walks the triangles for them.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/physics/internal/RefittableMeshShape.h"

namespace {

constexpr int kSide = 6;  // a kSide x kSide grid of vertices

struct Grid {
    std::vector<float> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;

    Grid()
        : vertices(3 * kSide * kSide),
          indices(Indices()),
          array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int), kSide * kSide,
                vertices.data(), 3 * sizeof(float)) {
        Move(0.0f);
    }

    static std::vector<int> Indices() {
        std::vector<int> out;
        for (int z = 0; z + 1 < kSide; ++z)
            for (int x = 0; x + 1 < kSide; ++x) {
                const int a = z * kSide + x, b = a + 1, c = a + kSide, d = c + 1;
                out.insert(out.end(), {a, c, b, b, c, d});
            }
        return out;
    }

    // A bumpy surface whose heights change with `t`.
    void Move(float t) {
        for (int i = 0; i < kSide * kSide; ++i) {
            vertices[3 * i] = static_cast<float>(i % kSide) * 0.7f - 1.3f;
            vertices[3 * i + 1] = std::sin(1.7f * static_cast<float>(i) + t) * (1.0f + t);
            vertices[3 * i + 2] = static_cast<float>(i / kSide) * 0.9f - 2.1f;
        }
    }

    void Bounds(btVector3& lo, btVector3& hi) const {
        lo = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        hi = -lo;
        for (int i : indices) {
            const btVector3 v(vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]);
            lo.setMin(v);
            hi.setMax(v);
        }
    }
};

struct TriangleCounter : btTriangleCallback {
    int count = 0;
    void processTriangle(btVector3*, int, int) override { ++count; }
};

// Triangles the shape's tree reports within a small box.
int TrianglesNear(const btBvhTriangleMeshShape& shape, const btVector3& at) {
    TriangleCounter counter;
    const btVector3 half(0.05f, 0.05f, 0.05f);
    shape.processAllTriangles(&counter, at - half, at + half);
    return counter.count;
}

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a[0], &b[0], 3 * sizeof(btScalar)) == 0;
}

TEST(RefittableMeshShapeTest, RefitGivesTheBoundsBulletsOwnRefitFinds) {
    Grid bulletGrid, ourGrid;
    btBvhTriangleMeshShape bullet(&bulletGrid.array, true);
    engine::RefittableMeshShape ours(&ourGrid.array, true);
    ours.setMargin(0.07f);
    bullet.setMargin(0.07f);
    for (float t : {0.5f, 1.25f, 3.0f}) {
        bulletGrid.Move(t);
        ourGrid.Move(t);
        btVector3 lo, hi;
        ourGrid.Bounds(lo, hi);
        const btVector3 pad(0.01f, 0.01f, 0.01f);
        bullet.refitTree(lo - pad, hi + pad);
        ours.Refit(lo - pad, hi + pad, lo, hi);
        EXPECT_TRUE(SameBits(ours.getLocalAabbMin(), bullet.getLocalAabbMin())) << "t " << t;
        EXPECT_TRUE(SameBits(ours.getLocalAabbMax(), bullet.getLocalAabbMax())) << "t " << t;
        // The tree moved with the vertices: around each vertex both trees report the same triangles.
        for (int i = 0; i < kSide * kSide; ++i) {
            const btVector3 v(ourGrid.vertices[3 * i], ourGrid.vertices[3 * i + 1],
                              ourGrid.vertices[3 * i + 2]);
            const int found = TrianglesNear(ours, v);
            EXPECT_GT(found, 0) << "vertex " << i << " t " << t;
            EXPECT_EQ(found, TrianglesNear(bullet, v)) << "vertex " << i << " t " << t;
        }
    }
}

}  // namespace
