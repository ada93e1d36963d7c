#pragma once
// A prefab: an object tree stored as JSON (content/prefabs/<id>.json holds one object entry, see
// ObjectReader). Instantiating builds a fresh copy inside one engine build, so the copy's hooks run in
// priority order once it is complete, and references inside the prefab point into the copy.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/content/Json.h"
#include "engine/core/Math.h"

namespace engine {

class AssetStore;
class GameObject;
class ReadContext;
class Transform;

class Prefab {
public:
    /// Prefab copies inside prefab copies may go this deep; a prefab inside its own copy (directly or
    /// through others) is refused at any depth.
    static constexpr size_t kMaxNesting = 8;

    Prefab(std::string id, std::unique_ptr<Json> document, AssetStore& store);
    ~Prefab();
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    /// The identifier: the path under content/prefabs/ without ".json".
    const std::string& Id() const { return _id; }
    /// The content path of the file ("prefabs/Ball.json").
    std::string File() const { return "prefabs/" + _id + ".json"; }
    const Json& Document() const { return *_document; }
    /// Replaces what copies are built from (the file was read again); copies made before keep theirs.
    void SetDocument(std::unique_ptr<Json> document);

    /// A copy keeping the prefab's own local pose, under `parent` (a root of the active scene if null).
    GameObject* Instantiate(Transform* parent = nullptr) const;
    /// A copy placed at a world position and rotation.
    GameObject* Instantiate(const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr) const;
    /// A plain factory making copies of this prefab (object pools take one).
    std::function<GameObject*()> Factory() const;

    /// Builds a copy inside the build the caller opened; problems go to `outer` (scene entries that
    /// are prefab copies use this).
    GameObject* BuildInto(Transform* parent, ReadContext& outer) const;

private:
    /// False (reported to `ctx`) when building this prefab now would nest it in itself or too deep.
    bool MayBuild(ReadContext& ctx) const;
    GameObject* Build(Transform* parent, const Vector3* position, const Quaternion* rotation) const;

    std::string _id;
    std::unique_ptr<Json> _document;
    AssetStore* _store;
    mutable bool _reported = false;  // problems are logged for the first copy only
};

}  // namespace engine
