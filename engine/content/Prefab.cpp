#include "engine/content/Prefab.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/AssetStore.h"
#include "engine/content/ReadContext.h"
#include "engine/content/internal/ObjectReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Prefabs being built right now, outermost first: a prefab met again inside its own copy would
// recurse until the stack runs out. Reading runs on the main thread only.
std::vector<const Prefab*>& Building() {
    static std::vector<const Prefab*> stack;
    return stack;
}

// Holds a prefab on the stack while its copy is built.
class BuildingScope {
public:
    explicit BuildingScope(const Prefab* p) { Building().push_back(p); }
    ~BuildingScope() { Building().pop_back(); }
    BuildingScope(const BuildingScope&) = delete;
    BuildingScope& operator=(const BuildingScope&) = delete;
};

std::string Chain(size_t from, const Prefab& last) {
    std::string out;
    for (size_t i = from; i < Building().size(); ++i) out += Building()[i]->Id() + " > ";
    return out + last.Id();
}

}  // namespace

bool Prefab::MayBuild(ReadContext& ctx) const {
    auto& stack = Building();
    for (size_t i = 0; i < stack.size(); ++i)
        if (stack[i] == this) {
            ctx.Error("prefab \"" + _id + "\" contains itself (" + Chain(i, *this) + ")");
            return false;
        }
    if (stack.size() >= kMaxNesting) {
        ctx.Error("prefabs nested deeper than " + std::to_string(kMaxNesting) + " (" + Chain(0, *this) + ")");
        return false;
    }
    return true;
}

Prefab::Prefab(std::string id, std::unique_ptr<Json> document, AssetStore& store)
    : _id(std::move(id)), _document(std::move(document)), _store(&store) {}

Prefab::~Prefab() = default;

void Prefab::SetDocument(std::unique_ptr<Json> document) {
    _document = std::move(document);
    _reported = false;
}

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
    if (!engine || !MayBuild(outer)) return nullptr;
    BuildingScope building(this);
    // The prefab's own paths ("Ball/Trail") are resolved against the copy, whatever the file holding it.
    ReadContext ctx(File(), _store->Registry(), _store);
    GameObject* g = ObjectReader::ReadObject(*engine, *_document, parent, "", ctx);
    if (g) _store->NoteCopy(*g, *this, false);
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
    GameObject* g = nullptr;
    {
        // Only while reading: hooks that run at the build's end may make copies of this prefab.
        BuildingScope building(this);
        g = ObjectReader::ReadObject(*engine, *_document, parent, "", ctx);
        if (g) _store->NoteCopy(*g, *this, true);
        ctx.ResolveReferences();
    }
    if (g && position) g->transform().SetPositionAndRotation(*position, *rotation);
    engine->EndBuild();
    if (!ctx.Errors().empty() && !_reported) {
        _reported = true;
        _store->Report(ctx.TakeErrors());
    }
    return g;
}

}  // namespace engine
