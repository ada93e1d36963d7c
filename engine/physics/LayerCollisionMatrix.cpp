/*
 * Turns a scene's list of layer pairs into cleared bits of the physics world's collision matrix.
 * Register makes the pairs readable from content, with a check that reports incomplete ones; Apply
 * then walks the same list and skips what is out of range. Apply only ever adds ignored pairs, so
 * dropping one from the list and applying again does not make its layers collide.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLayer.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void LayerCollisionMatrix::Apply() {
    PhysicsWorld* world = engine().GetSystem<PhysicsWorld>();
    if (!world) {
        Log::Error("LayerCollisionMatrix on \"" + gameObject().Path() +
                   "\": the engine has no PhysicsWorld (add one with AddSystem<PhysicsWorld>())");
        return;
    }
    for (const LayerPair& p : ignoredPairs) {
        // A bad pair costs only itself: with {3, -1} followed by {3, 5}, the first is logged and
        // the second still applied. Testing here lets the message name the object.
        if (p.layerA < 0 || p.layerA > 31 || p.layerB < 0 || p.layerB > 31) {
            Log::Error("LayerCollisionMatrix on \"" + gameObject().Path() + "\": layers " +
                       std::to_string(p.layerA) + " and " + std::to_string(p.layerB) + " must be 0..31");
            continue;
        }
        world->IgnoreLayerCollision(p.layerA, p.layerB);
    }
}

// The accessors go through ObjectLayer so content can give a layer by name, while the struct keeps
// a plain int32_t. The range starts at -1 to admit the unset default.
void LayerPair::Register(TypeRegistry& r) {
    r.RegisterRecord<LayerPair>("LayerPair", "Two layers whose objects pass through each other.")
        .Property(
            "layerA", [](const LayerPair& p) { return ObjectLayer{p.layerA}; },
            [](LayerPair& p, ObjectLayer l) { p.layerA = l.value; },
            "One layer of the pair: a name of layers.json or a number 0..31.")
        .Range(-1, 31)
        .Property(
            "layerB", [](const LayerPair& p) { return ObjectLayer{p.layerB}; },
            [](LayerPair& p, ObjectLayer l) { p.layerB = l.value; },
            "The other layer of the pair; the same as layerA keeps a layer from colliding with itself.")
        .Range(-1, 31);
}

void LayerCollisionMatrix::Register(TypeRegistry& r) {
    r.RegisterComponent<LayerCollisionMatrix>(
         "LayerCollisionMatrix",
         "Which layers pass through each other, applied to the physics world when the scene is created; the "
         "setting stays after the scene ends.")
        .BS_FIELD(ignoredPairs,
                  "The pairs of layers that do not collide (balls and the handles fingers grab, say).")
        .BS_METHOD(Apply)
        .Check([](const LayerCollisionMatrix& m, ReadContext& ctx) {
            ReadContext::Scope pairs(ctx, "ignoredPairs");
            for (size_t i = 0; i < m.ignoredPairs.size(); ++i) {
                const LayerPair& p = m.ignoredPairs[i];
                ReadContext::Scope pair(ctx, i);
                // Only the unset -1 is caught here; numbers above 31 are left to the range on each
                // property.
                if (p.layerA < 0 || p.layerB < 0)
                    ctx.Error("a pair needs both layers (0..31); it is skipped");
            }
        });
}

}  // namespace engine
