#include "engine/content/Prefab.h"

#include <nlohmann/json.hpp>

#include "engine/content/AssetStore.h"
#include "engine/content/ObjectReader.h"
#include "engine/content/ReadContext.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Prefab::Prefab(std::string id, std::unique_ptr<Json> document, AssetStore& store)
    : _id(std::move(id)), _document(std::move(document)), _store(&store) {}

Prefab::~Prefab() = default;

GameObject* Prefab::Instantiate(Transform* parent) const {
    return Build(parent, nullptr, nullptr);
}

GameObject* Prefab::Instantiate(const Vector3& position, const Quaternion& rotation,
                                Transform* parent) const {
    return Build(parent, &position, &rotation);
}

std::function<GameObject*()> Prefab::Factory() const {
    return [this] { return Instantiate(); };
}

GameObject* Prefab::BuildInto(Transform* parent, ReadContext& outer) const {
    Engine* engine = _store->engine();
    if (!engine) return nullptr;
    // The prefab's own paths ("Ball/Trail") are resolved against the copy, whatever the file holding it.
    ReadContext ctx(File(), _store->Registry(), _store);
    GameObject* g = ObjectReader::ReadObject(*engine, *_document, parent, "", ctx);
    ctx.ResolveReferences();
    outer.Absorb(ctx.TakeErrors());
    return g;
}

GameObject* Prefab::Build(Transform* parent, const Vector3* position, const Quaternion* rotation) const {
    Engine* engine = _store->engine();
    if (!engine) {
        Log::Error("Prefab " + _id + ": its asset store belongs to no engine");
        return nullptr;
    }
    engine->BeginBuild();
    ReadContext ctx(File(), _store->Registry(), _store);
    GameObject* g = ObjectReader::ReadObject(*engine, *_document, parent, "", ctx);
    ctx.ResolveReferences();
    if (g && position) g->transform().SetPositionAndRotation(*position, *rotation);
    engine->EndBuild();
    if (!ctx.Errors().empty() && !_reported) {
        _reported = true;
        _store->Report(ctx.TakeErrors());
    }
    return g;
}

}  // namespace engine
