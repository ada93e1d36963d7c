#pragma once
// Live editing of a running game's objects through the registry, and writing the edits back into the
// content files that made those objects.
//
// A field is read and set by name as content writes it (numbers, flags and enumerations by name,
// colours, vectors, layer lists, references as "Path/To/Object#Type" from the scene roots), so an edit
// meets the same limits and checks a file would. Saving finds, for each edited object, the file that
// placed it: the prefab a standalone copy was made from (a level, a ball), or the scene of a scene
// object; an object inside a prefab copy that the file mentions nowhere gets an override entry there.
// The file's text changes only where the edited values are (JsonTextPatch).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/Json.h"
#include "engine/core/Object.h"

namespace engine {

class AssetStore;
class Component;
class GameObject;
class Scene;
class TypeInfo;
class WriteContext;

/// What an edit changes: one component, or the object's own fields (name, tag, layer, active), or its
/// transform's (localPosition, localRotation, localScale).
struct EditTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;
    bool transform = false;
};

class ContentEditor {
public:
    /// Edits objects of the engine `assets` belongs to, and saves into its content folder.
    explicit ContentEditor(AssetStore& assets);

    /// The registered type of the target and a pointer to exactly that type; false when it has none.
    bool Resolve(const EditTarget& target, const TypeInfo*& type, void*& self) const;
    /// The field's current value as content writes it; false when the target has no such field.
    bool GetField(const EditTarget& target, std::string_view field, Json& out) const;
    /// Sets the field from `value` written as content writes it. On success the edit is remembered for
    /// Save; otherwise `error` says why (the file's own message: "expected a number, got a string") and
    /// the field keeps its value.
    bool SetField(const EditTarget& target, std::string_view field, const Json& value, std::string& error);

    /// The content file (a prefab or a scene) Save would write the object's edits to; false with the
    /// reason when no file holds it (made by code while the game ran, or kept across scene loads).
    bool SourceOf(const GameObject& object, std::string& file, std::string& error) const;
    /// Number of edits not saved yet.
    size_t PendingCount() const { return _edits.size(); }
    /// Writes every pending edit into its file, changing the text only where the values are. `saved`
    /// gets the content paths written. False with the reasons of the edits that could not be written
    /// (those stay pending); the others are saved either way.
    bool Save(std::vector<std::string>& saved, std::string& error);
    /// Forgets the pending edits (the objects keep their edited values).
    void Forget() { _edits.clear(); }

private:
    struct Edit {
        Ref<GameObject> object;
        Ref<Component> component;
        bool transform = false;
        std::string field;
        bool onComponent = false;
    };
    struct Source {
        std::string file;
        const Scene* scene = nullptr;          // a scene file: its roots are the file's roots
        const GameObject* root = nullptr;      // a prefab file: the copy's root
        std::vector<const GameObject*> chain;  // from the file's root object down to the object
    };
    bool FindSource(const GameObject& object, Source& source, std::string& error) const;
    // The entry of `source`'s object inside the document, made when a prefab copy's file lacks one;
    // `overrides` tells whether it changes a prefab copy (whose components it may lack).
    Json* EntryOf(Json& doc, const Source& source, bool& overrides, std::string& error) const;
    Json* ComponentEntry(Json& entry, bool overrides, const Component& component, std::string& error) const;
    std::string EntryName(const Json& entry) const;
    // The name the file knows the object by (before a rename waiting to be saved).
    const std::string& FileName(const GameObject& object) const;
    bool SaveFile(const std::string& file, const std::vector<const Edit*>& edits, std::string& error);

    AssetStore* _assets;
    std::vector<Edit> _edits;
    std::vector<std::pair<ObjectId, std::string>> _namesBefore;  // renamed objects' names in their files
};

}  // namespace engine
