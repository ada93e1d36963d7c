#pragma once
// State of reading one content file: where in the file the reader is (for messages), the problems
// found, the objects built so far by path, and the references to resolve once the whole tree exists.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/Json.h"

namespace engine {

class AssetStore;
class Component;
class DataAsset;
class GameObject;
struct EnumInfo;
struct FieldInfo;
class Prefab;
class TypeInfo;
class TypeRegistry;

class ReadContext {
public:
    /// `file` is the content path used in messages; `assets` may be null (then asset, prefab and
    /// content-path references are reported as unavailable).
    ReadContext(std::string file, const TypeRegistry& registry, AssetStore* assets);

    const std::string& File() const { return _file; }
    const TypeRegistry& Registry() const { return *_registry; }
    AssetStore* Assets() const { return _assets; }

    // --- Problems ----------------------------------------------------------------------------------
    /// Records a problem at the current path.
    void Error(std::string reason);
    /// Records a problem at a path other than the current one.
    void ErrorAt(std::string path, std::string reason);
    const std::vector<ContentError>& Errors() const { return _errors; }
    std::vector<ContentError> TakeErrors();
    /// Adds problems found in another file read on this one's behalf (a prefab inside a scene).
    void Absorb(std::vector<ContentError> errors);
    /// "a string", "an array", ... for messages.
    static std::string Describe(const Json& value);
    /// The registered name of a type, for messages.
    std::string TypeName(std::type_index type) const;

    // --- Where in the file ---------------------------------------------------------------------------
    void Push(std::string_view key);
    void Push(size_t index);
    void Pop();
    /// The JSON pointer of the current position ("/" at the top).
    std::string Path() const;
    /// The current position as kept segments, and a return to one kept earlier (reading in steps).
    const std::vector<std::string>& Where() const { return _path; }
    void MoveTo(std::vector<std::string> where) { _path = std::move(where); }
    /// Enters a key or index for its lifetime.
    class Scope {
    public:
        Scope(ReadContext& ctx, std::string_view key) : _ctx(ctx) { ctx.Push(key); }
        Scope(ReadContext& ctx, size_t index) : _ctx(ctx) { ctx.Push(index); }
        ~Scope() { _ctx.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& _ctx;
    };

    // --- Value helpers (keep JSON out of the field templates) ----------------------------------------
    static bool IsNull(const Json& value);
    /// Size of an array value; reports and returns false when the value is not an array.
    bool ArraySize(const Json& value, size_t& size);
    static const Json& Element(const Json& array, size_t index);
    /// A name of the enumeration, or for a flag set a list of names (or its bit value as a number).
    bool ReadEnum(std::type_index type, const Json& value, long long& out);
    bool ReadRecord(std::type_index type, void* self, const Json& value);
    /// One object layer: a name of the content's layer table (layers.json) or a number 0..31.
    bool ReadLayer(const Json& value, int& out);
    /// Reads every key of a JSON object into the fields of `self` (a pointer to exactly `type`);
    /// `skip` lists keys the caller handles itself.
    void ReadFields(std::type_index type, void* self, const Json& object,
                    std::initializer_list<std::string_view> skip = {});
    /// An asset identifier (string) or null; loads the asset. False after reporting a problem.
    bool ReadAsset(const Json& value, DataAsset*& out);
    /// `asset` as the expected type; reports when it is of another type.
    void ReportWrongAssetType(const DataAsset& asset, std::type_index expected);

    // --- References inside the file -----------------------------------------------------------------
    /// Makes `object` reachable under `path` ("Root/Child"); the first object with a path wins.
    void RegisterObject(std::string path, GameObject* object);
    GameObject* FindObject(std::string_view path) const;
    /// A reference to an object ("Root/Child") or null; `assign` is called once the tree is built.
    bool DeferObject(const Json& value, std::function<void(GameObject*)> assign);
    /// A reference to a component ("Root/Child#TypeName", or "Root/Child" for the first component
    /// `assign` accepts). `assign` returns false when the component is not of the expected type.
    bool DeferComponent(const Json& value, std::function<bool(Component*)> assign, std::string expected);
    /// A deferred call run after every reference is resolved (authored events resolve methods then).
    void AfterResolve(std::function<void()> fn);
    /// Resolves every deferred reference, reporting those that name nothing, then runs the checks of
    /// the values read (TypeBuilder::Check).
    void ResolveReferences();

    /// A number as messages write it: "101", "11.5", "1e+39".
    static std::string NumberText(double v);

private:
    bool ReadFlags(const EnumInfo& info, const Json& value, long long& out);
    /// Reports every number of `value` outside the field's limits; false when there was one.
    bool WithinLimits(const FieldInfo& field, const Json& value);
    void CheckSceneName(const Json& value);
    void RunChecks();

    struct Checked {
        const TypeInfo* type;
        const void* self;
        std::vector<std::string> path;
    };

    struct Pending {
        std::string path;  // where in the file the reference was written
        std::string target;
        std::string component;  // type name after '#', empty for any
        std::function<void(GameObject*)> assignObject;
        std::function<bool(Component*)> assignComponent;
        std::string expected;
    };

    std::string _file;
    const TypeRegistry* _registry;
    AssetStore* _assets;
    std::vector<ContentError> _errors;
    std::vector<std::string> _path;
    std::unordered_map<std::string, GameObject*> _objects;
    std::vector<Pending> _pending;
    std::vector<std::function<void()>> _after;
    std::vector<Checked> _checks;
};

}  // namespace engine
