// Shapes of the collider types, sized by the object's world scale.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/RefittableMeshShape.h"

namespace engine {

namespace {

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

void ShapeError(const Component& c, const char* type, const std::string& reason) {
    Log::Error(std::string(type) + " on '" + c.gameObject().Path() + "': " + reason +
               "; it takes no part in physics");
}

}  // namespace

// The largest absolute axis scale is used, because a Bullet sphere cannot stretch: radius 0.5 at
// scale (1, -3, 2) gives 1.5.
std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) {
    float r = radius * std::max(std::fabs(scale.x), MaxAbs(scale.y, scale.z));
    // Written as a negated test so that a NaN radius is refused along with zero and negative ones.
    if (!(r > 0.0f)) {
        ShapeError(*this, "SphereCollider",
                   "radius " + std::to_string(radius) + " at this scale is not positive");
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) {
    // `size` is the full extent and Bullet takes half extents; the absolute value lets a mirrored
    // scale through. Size (2, 1, 4) at scale (1, -1, 0.5) gives (1, 0.5, 1).
    Vector3 half = glm::abs(size * scale) * 0.5f;
    if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) {
        ShapeError(*this, "BoxCollider", "size at this scale has a side that is not positive");
        return nullptr;
    }
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The default margin (0.04) would round off thin boxes; keep it within a fifth of the thinnest side.
    box->setMargin(std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z))));
    return box;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) {
    int axis = static_cast<int>(direction);
    // A direction outside the three axes falls back to y.
    if (axis < 0 || axis > 2) axis = 1;
    float along = std::fabs(scale[axis]);
    // The radius follows the larger scale of the two axes the capsule does not run along.
    float across = axis == 0 ? MaxAbs(scale.y, scale.z)
                             : (axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y));
    float r = radius * across;
    float h = height * along;
    if (!(r > 0.0f)) {
        ShapeError(*this, "CapsuleCollider", "radius at this scale is not positive");
        return nullptr;
    }
    // `height` includes both round caps, while Bullet wants only the part between their centres.
    // Radius 0.5 and height 2 leave 1; height 0.8 leaves 0, a plain sphere 1 across, taller than
    // asked.
    float cylinder = std::max(h - 2.0f * r, 0.0f);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

// The buffers behind a triangle mesh shape. Bullet's array keeps raw pointers into both vectors,
// so they must neither reallocate nor die while a shape reads them.
struct MeshCollider::Triangles {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The shape reads the triangles: it must go first.
    ReleaseShape();
}

// A missing mesh counts as out of date, so that adding the collider runs CreateShape, which
// reports it.
bool MeshCollider::ShapeOutOfDate() const {
    return !sharedMesh || sharedMesh->Version() != _builtVersion;
}

// Scale is baked into the vertices. Each failure returns before any member changes, so the
// previous shape and its triangles stay usable when BodyTable puts that shape back.
std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) {
    if (!sharedMesh) {
        ShapeError(*this, "MeshCollider", "no mesh is set");
        return nullptr;
    }
    const Mesh& mesh = *sharedMesh;
    if (mesh.vertices.empty()) {
        ShapeError(*this, "MeshCollider", "mesh '" + mesh.name + "' has no vertices");
        return nullptr;
    }
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // `false` puts off the bounds update, which then runs once after the last point instead of
        // for each one.
        for (const Vector3& v : mesh.vertices) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        _builtVersion = mesh.Version();
        return hull;
    }
    // Indices left over after the last whole triangle are ignored: 7 indices make 2 triangles.
    size_t triangleCount = mesh.indices.size() / 3;
    if (triangleCount == 0) {
        ShapeError(*this, "MeshCollider", "mesh '" + mesh.name + "' has no triangles");
        return nullptr;
    }
    auto tri = std::make_unique<Triangles>();
    tri->vertices.reserve(mesh.vertices.size() * 3);
    for (const Vector3& v : mesh.vertices) {
        Vector3 s = v * scale;
        tri->vertices.insert(tri->vertices.end(), {s.x, s.y, s.z});
    }
    tri->indices.reserve(triangleCount * 3);
    for (size_t i = 0; i < triangleCount * 3; ++i) {
        uint32_t index = mesh.indices[i];
        // Bullet does not check indices itself; one past the end would make it read outside the
        // vertex buffer.
        if (index >= mesh.vertices.size()) {
            ShapeError(*this, "MeshCollider",
                       "mesh '" + mesh.name + "' has index " + std::to_string(index) + " past its " +
                           std::to_string(mesh.vertices.size()) + " vertices");
            return nullptr;
        }
        tri->indices.push_back(static_cast<int>(index));
    }
    tri->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangleCount), tri->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh.vertices.size()), tri->vertices.data(), 3 * static_cast<int>(sizeof(float)));
    auto shape = std::make_unique<RefittableMeshShape>(tri->array.get(), true);
    // During a refresh the old shape outlives this call and still points into the old triangles,
    // so they are kept until the next triangle build.
    _retired = std::move(_triangles);
    _triangles = std::move(tri);
    _builtVersion = mesh.Version();
    return shape;
}

// Moves the vertices of an existing triangle shape in place. It works only while the triangles
// themselves are unchanged; every check comes before the first write, so on false the shape is
// untouched and RefreshCollider builds a new one.
bool MeshCollider::RefitShape(btCollisionShape& shape, const Vector3& scale) {
    // The type test also guards the static_cast further down.
    if (convex || !sharedMesh || !_triangles || shape.getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE)
        return false;
    const Mesh& mesh = *sharedMesh;
    Triangles& tri = *_triangles;
    const size_t triangleCount = mesh.indices.size() / 3;
    if (mesh.vertices.size() * 3 != tri.vertices.size() || triangleCount * 3 != tri.indices.size())
        return false;
    // Equal counts are not enough: the same number of triangles may join different vertices.
    for (size_t i = 0; i < triangleCount * 3; ++i)
        if (static_cast<int>(mesh.indices[i]) != tri.indices[i]) return false;
    // The bounds start inside out, so the first vertex sets both corners. These cover every
    // vertex, used by a triangle or not.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3 v = mesh.vertices[i] * scale;
        tri.vertices[3 * i] = v.x;
        tri.vertices[3 * i + 1] = v.y;
        tri.vertices[3 * i + 2] = v.z;
        lo.setMin(ToBt(v));
        hi.setMax(ToBt(v));
    }
    // The shape's own bounds are those of the vertices its triangles use.
    btVector3 usedLo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), usedHi = -usedLo;
    for (int index : tri.indices) {
        const btVector3 v(tri.vertices[3 * index], tri.vertices[3 * index + 1], tri.vertices[3 * index + 2]);
        usedLo.setMin(v);
        usedHi.setMax(v);
    }
    // A little room around the quantisation bounds keeps the outermost nodes exact.
    const btVector3 pad(0.01f, 0.01f, 0.01f);
    static_cast<RefittableMeshShape&>(shape).Refit(lo - pad, hi + pad, usedLo, usedHi);
    // Marks the shape current, so ShapeOutOfDate does not ask for a rebuild.
    _builtVersion = mesh.Version();
    return true;
}

}  // namespace engine
