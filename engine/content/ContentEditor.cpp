/*
 * Edits fields of live objects and later writes those edits back into the content files the
 * objects came from. SetField changes the object at once through the type registry and notes which
 * field was touched; Save groups the notes by file, and SaveFile finds the JSON entry of each
 * object, stores the field's current value there and patches the file's text. Objects are matched
 * to entries by name and by position among equal names, not by a stored identifier. For that
 * reason `_namesBefore` remembers what a renamed object is still called on disk, until the rename
 * is saved.
 */
#include "engine/content/ContentEditor.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/AssetStore.h"
#include "engine/content/Prefab.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/WriteContext.h"
#include "engine/content/internal/JsonTextPatch.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Registers `g` and everything below it under slash-separated paths such as "Canvas/Start Button",
// the form in which content writes references.
void RegisterTree(ReadContext& ctx, GameObject* g, const std::string& path) {
    ctx.RegisterObject(path, g);
    for (Transform* child : g->transform().Children())
        RegisterTree(ctx, &child->gameObject(), path + "/" + child->gameObject().Name());
}

// How many objects before `object` in `list` carry the same name.
template <class List, class NameOf>
size_t Occurrence(const List& list, const GameObject* object, NameOf name) {
    // Objects no longer alive are not counted. In a list Coin, Wall, Coin, Coin the last Coin gets
    // 2, which means the third entry of that name in the file.
    size_t n = 0;
    for (const GameObject* g : list) {
        if (g == object) break;
        if (g->IsAlive() && name(*g) == name(*object)) ++n;
    }
    return n;
}

// Binary mode keeps line endings as they are, so the text can be compared and patched exactly as
// it stands on disk.
bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Written beside the file and renamed over it, so a failed write never leaves half a file.
bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    // The temporary file sits in the same folder, which keeps the rename within one file system.
    const std::string temp = path + ".saving";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Output is buffered, so a full disk may only show when the stream is flushed; closing
        // before the test catches that too.
        out.close();
        if (!out) {
            error = "cannot write " + temp;
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is built before the cleanup, because `remove` reuses `ec` and would
        // overwrite the reason.
        error = "cannot replace " + path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

ContentEditor::ContentEditor(AssetStore& assets) : _assets(&assets) {}

// Turns a target into its registered type and the address its fields are read from. A component
// takes precedence over the `transform` flag, and with neither set the object itself is meant.
// False for a dead object or component and for a type the registry does not know; the outputs are
// only to be used after true.
bool ContentEditor::Resolve(const EditTarget& target, const TypeInfo*& type, void*& self) const {
    const TypeRegistry& registry = _assets->Registry();
    if (!target.object || !target.object->IsAlive()) return false;
    if (target.component) {
        if (!target.component->IsAlive()) return false;
        type = registry.TypeOf(*target.component);
        // The fields need the address of the concrete type, which can differ from that of its
        // Component base, so the type does the conversion.
        self = type ? type->FromComponent(target.component) : nullptr;
    } else if (target.transform) {
        type = registry.Find(typeid(Transform));
        self = &target.object->transform();
    } else {
        type = registry.Find(typeid(GameObject));
        self = target.object;
    }
    return type && self;
}

bool ContentEditor::GetField(const EditTarget& target, std::string_view field, Json& out) const {
    const TypeInfo* type = nullptr;
    void* self = nullptr;
    if (!Resolve(target, type, self)) return false;
    const void* at = self;
    const FieldInfo* info = type->FindField(field, at);
    if (!info) return false;
    WriteContext ctx(_assets->Registry());
    Engine& engine = target.object->engine();
    // Roots of the whole engine are added, so a reference to an object under another root can also
    // be written as a path.
    for (GameObject* root : engine.AllRoots()) ctx.AddRoot(root);
    info->write(at, out, ctx);
    return true;
}

// Applies the value to the live object and records the edit for Save; no file is touched here.
// When reading the value gives errors, the old value is read back, `error` gets the first of them
// and no edit is recorded.
bool ContentEditor::SetField(const EditTarget& target, std::string_view field, const Json& value,
                             std::string& error) {
    const TypeInfo* type = nullptr;
    void* self = nullptr;
    if (!Resolve(target, type, self)) {
        error = "the object is gone or its type is not a content type";
        return false;
    }
    // The old value serves as the undo copy, and fetching it also proves that the field exists
    // before anything is changed.
    Json before;
    if (!GetField(target, field, before)) {
        error = "unknown field \"" + std::string(field) + "\" of " + type->Name();
        return false;
    }
    // Taken before the read below, which may be the very thing that changes the name.
    const std::string nameBefore = target.object->Name();
    Engine& engine = target.object->engine();
    // Wraps the value in an object with just this one field and reads it the way content is read.
    // The trees are registered first and references resolved last, since a path can only be
    // resolved against objects already known.
    auto read = [&](const Json& v) {
        ReadContext ctx("inspector", _assets->Registry(), _assets);
        for (GameObject* root : engine.AllRoots()) RegisterTree(ctx, root, root->Name());
        Json object = Json::object();
        object[std::string(field)] = v;
        ctx.ReadFields(type->Type(), self, object);
        ctx.ResolveReferences();
        return ctx.TakeErrors();
    };
    std::vector<ContentError> errors = read(value);
    if (!errors.empty()) {
        error = errors.front().path + ": " + errors.front().reason;
        read(before);  // a reference read half-way has let go of its target
        return false;
    }
    // Only the first name is kept: after renames from A to B to C the file still says A, and that
    // is the name its entry must be looked up by.
    if (!target.component && !target.transform && field == "name") {
        auto known = std::find_if(_namesBefore.begin(), _namesBefore.end(),
                                  [&](const auto& n) { return n.first == target.object->Id(); });
        if (known == _namesBefore.end()) _namesBefore.emplace_back(target.object->Id(), nameBefore);
    }
    Edit edit;
    edit.object = target.object;
    edit.component = target.component;
    edit.onComponent = target.component != nullptr;
    edit.transform = target.transform;
    edit.field = std::string(field);
    // One note per field is enough however often it is changed, because saving reads the value
    // from the object at that time. The component is part of the comparison, so equal field names
    // on two components stay separate edits.
    auto same = std::find_if(_edits.begin(), _edits.end(), [&](const Edit& e) {
        return e.object == edit.object && e.component == edit.component && e.transform == edit.transform &&
               e.field == edit.field;
    });
    if (same == _edits.end()) _edits.push_back(std::move(edit));
    return true;
}

// The name by which the object's entry is found in the file, which differs from its live name
// while a rename is unsaved.
const std::string& ContentEditor::FileName(const GameObject& object) const {
    for (const auto& [id, name] : _namesBefore)
        if (id == object.Id()) return name;
    return object.Name();
}

// Climbs from the object towards its root until it knows the file. `chain` then runs from the
// outermost object down to the edited one, for example House, Room, Lamp. The climb ends at the
// nearest standalone prefab copy, whose file is the prefab's; otherwise it ends at the root, whose
// file is the scene's.
bool ContentEditor::FindSource(const GameObject& object, Source& source, std::string& error) const {
    source = Source{};
    for (const GameObject* g = &object; g; g = g->ParentObject()) {
        source.chain.insert(source.chain.begin(), g);
        bool standalone = false;
        // A copy made by a "prefab" entry is passed by: its changes belong as overrides in the
        // file holding that entry, not in the prefab that other copies share.
        if (const Prefab* prefab = _assets->CopyOf(*g, &standalone); prefab && standalone) {
            source.file = prefab->File();
            source.root = g;
            return true;
        }
        if (!g->ParentObject()) {
            Scene* scene = g->scene();
            // Objects in the persistent scene have left the scene they were loaded in, so there is
            // no file to map them to.
            if (!scene || scene == &g->engine().PersistentScene()) {
                error = "\"" + g->Name() + "\" is kept across scene loads: no file holds it any more";
                return false;
            }
            source.file = "scenes/" + scene->Name() + ".json";
            source.scene = scene;
            if (!_assets->Exists(source.file)) {
                error = "the scene \"" + scene->Name() + "\" was made in code: no file holds it";
                return false;
            }
            return true;
        }
    }
    return false;
}

bool ContentEditor::SourceOf(const GameObject& object, std::string& file, std::string& error) const {
    Source source;
    if (!FindSource(object, source, error)) return false;
    file = source.file;
    return true;
}

// The name an entry's object is built with when it was not renamed: its own "name", else the one
// in the prefab it copies, else "GameObject". Matching goes through this, so entries without a
// name can be found too.
std::string ContentEditor::EntryName(const Json& entry) const {
    if (auto n = entry.find("name"); n != entry.end() && n->is_string()) return n->get<std::string>();
    if (auto p = entry.find("prefab"); p != entry.end() && p->is_string())
        if (Prefab* prefab = _assets->LoadPrefab(p->get<std::string>()))
            if (auto n = prefab->Document().find("name"); n != prefab->Document().end() && n->is_string())
                return n->get<std::string>();
    return "GameObject";
}

// Walks `source.chain` down the document and returns the entry of its last object, or nullptr with
// `error` set. `overrides` comes back true when that entry or one above it copies a prefab. The
// pointer leads into `doc` and lasts only until an array holding the entry grows, so look it up
// again for each edit.
Json* ContentEditor::EntryOf(Json& doc, const Source& source, bool& overrides, std::string& error) const {
    auto fileName = [this](const GameObject& g) -> const std::string& { return FileName(g); };
    // The n-th entry of `list` named `name`, or nullptr.
    auto nth = [this](Json& list, const std::string& name, size_t n) -> Json* {
        if (!list.is_array()) return nullptr;
        // `n` only drops on entries with the right name, so others in between do not count.
        for (Json& e : list)
            if (e.is_object() && EntryName(e) == name && n-- == 0) return &e;
        return nullptr;
    };
    Json* entry = nullptr;
    size_t from = 0;
    // A prefab file is itself the entry of its root object, whereas a scene lists its roots under
    // "objects". Either way the first link of the chain is settled here and the loop below starts
    // at the second.
    if (source.root) {
        entry = &doc;
        from = 1;
    } else {
        const GameObject* root = source.chain.front();
        auto objects = doc.find("objects");
        size_t n = Occurrence(source.scene->Roots(), root, fileName);
        entry = objects == doc.end() ? nullptr : nth(*objects, FileName(*root), n);
        if (!entry) {
            error = "\"" + root->Name() + "\" is not in " + source.file + ": it was made while the game ran";
            return nullptr;
        }
        from = 1;
    }
    // Below a prefab copy a missing entry is normal, as the file only lists what differs.
    // Elsewhere a missing entry means that the object did not come from this file.
    overrides = entry->contains("prefab");
    for (size_t i = from; i < source.chain.size(); ++i) {
        const GameObject* g = source.chain[i];
        std::vector<const GameObject*> siblings;
        for (Transform* t : g->ParentObject()->transform().Children()) siblings.push_back(&t->gameObject());
        size_t n = Occurrence(siblings, g, fileName);
        Json* child = entry->contains("children") ? nth((*entry)["children"], FileName(*g), n) : nullptr;
        if (!child && overrides) {
            // A child of a prefab copy: its entry is an override naming it. Same-named children before it
            // get theirs first, since entries match the copy's children in order.
            Json& children = (*entry)["children"];
            if (!children.is_array()) children = Json::array();
            // Fills up to the wanted position. For the third Coin (n = 2) with one Coin entry
            // present, `have` goes from 1 to 3 and two entries holding only a name are added; the
            // second of them is the one returned.
            size_t have = 0;
            for (const Json& e : children)
                if (e.is_object() && EntryName(e) == FileName(*g)) ++have;
            for (; have <= n; ++have) children.push_back(Json{{"name", FileName(*g)}});
            child = nth(children, FileName(*g), n);
        }
        if (!child) {
            error = "\"" + g->Path() + "\" is not in " + source.file + ": it was made while the game ran";
            return nullptr;
        }
        entry = child;
        // Once inside a prefab copy, everything further down is an override as well, so the flag
        // is never reset.
        overrides = overrides || entry->contains("prefab");
    }
    return entry;
}

// Finds the entry for a component by its type name and its position among the object's living
// components of exactly that type. Without `overrides` a missing entry is an error; with it,
// entries are added as needed.
Json* ContentEditor::ComponentEntry(Json& entry, bool overrides, const Component& component,
                                    std::string& error) const {
    const TypeInfo* type = _assets->Registry().TypeOf(component);
    if (!type) {
        error = "the component is not a content type";
        return nullptr;
    }
    size_t n = 0;
    for (auto& c : component.gameObject().Components()) {
        if (c.get() == &component) break;
        const Component& other = *c;  // typeid on a reference: clang warns of one on a dereferencing call
        if (other.IsAlive() && typeid(other) == typeid(component)) ++n;
    }
    // Indexing creates the key when it is absent, which is why the refusal below removes an empty
    // list again.
    Json& list = entry["components"];
    if (list.is_null()) list = Json::array();
    auto count = [&] {
        size_t have = 0;
        for (const Json& c : list)
            if (c.is_object() && c.value("type", std::string()) == type->Name()) ++have;
        return have;
    };
    size_t have = count();
    // `n` counts from zero, so entry n exists only when there are more than n. For a second
    // component of its type, n is 1 and two entries are needed.
    if (have <= n && !overrides) {
        error = type->Name() + " on \"" + component.gameObject().Path() +
                "\" is not in the file: it was added while the game ran";
        if (list.empty()) entry.erase("components");
        return nullptr;
    }
    // A prefab copy's components are changed by the entries of their type, in order.
    for (; have <= n; ++have) list.push_back(Json{{"type", type->Name()}});
    for (Json& c : list)
        if (c.is_object() && c.value("type", std::string()) == type->Name() && n-- == 0) return &c;
    return nullptr;
}

// Applies all edits of one file to a copy of its document and writes it in one go. If one edit
// cannot be placed, the function returns before writing and the file stays as it was.
bool ContentEditor::SaveFile(const std::string& file, const std::vector<const Edit*>& edits,
                             std::string& error) {
    // The file is needed in two forms: the raw text to patch and the parsed document to find
    // entries in.
    std::string text;
    if (!ReadText(_assets->FullPath(file), text)) {
        error = file + ": cannot be read";
        return false;
    }
    Json doc;
    std::vector<ContentError> problems;
    if (!_assets->ReadJson(file, doc, problems)) {
        error = problems.empty() ? file + ": cannot be read" : problems.front().ToString();
        return false;
    }
    Json edited = doc;
    // The edits share `edited`, so override entries added for one are found by the next instead of
    // being added twice.
    for (const Edit* e : edits) {
        GameObject* object = e->object.Get();
        Source source;
        if (!object || !FindSource(*object, source, error)) return false;
        bool overrides = false;
        Json* entry = EntryOf(edited, source, overrides, error);
        if (!entry) return false;
        Json* fields = entry;
        if (e->onComponent) {
            Component* c = e->component.Get();
            if (!c) {
                error = "an edited component is gone";
                return false;
            }
            fields = ComponentEntry(*entry, overrides, *c, error);
            if (!fields) return false;
        } else if (e->transform) {
            fields = &(*entry)["transform"];
            // An entry may leave out its transform; an object is put there so the field has
            // somewhere to go.
            if (!fields->is_object()) *fields = Json::object();
        }
        // The value as the file writes it: references are paths from the file's own roots.
        EditTarget target{object, e->component.Get(), e->transform};
        const TypeInfo* type = nullptr;
        void* self = nullptr;
        if (!Resolve(target, type, self)) return false;
        const void* at = self;
        const FieldInfo* info = type->FindField(e->field, at);
        if (!info) return false;
        WriteContext ctx(_assets->Registry());
        // Content names its layers: an edited layer or mask is written the same way.
        ctx.SetLayerNames(&_assets->Layers());
        if (source.root)
            ctx.AddRoot(source.root);
        else
            for (GameObject* root : source.scene->Roots()) ctx.AddRoot(root);
        Json value;
        // Writes what the object holds now, which may differ from the value given to SetField if
        // the field has changed since.
        info->write(at, value, ctx);
        (*fields)[e->field] = std::move(value);
    }
    std::string out;
    // The patch works from the original text towards the edited document, rather than printing the
    // document anew.
    if (!JsonTextPatch::Apply(text, edited, out, error)) {
        error = file + ": " + error;
        return false;
    }
    // Edits that end up at the values already in the file count as saved without the file being
    // rewritten.
    if (out == text) return true;
    return WriteText(_assets->FullPath(file), out, error);
}

// Saves file by file: a failure in one does not hold back the others, and its edits stay pending
// for the next call. Names of written files are appended to `saved`, which is not cleared first.
// Returns true only when nothing failed.
bool ContentEditor::Save(std::vector<std::string>& saved, std::string& error) {
    // Edits of objects destroyed since cannot be written any more.
    std::erase_if(_edits, [](const Edit& e) { return !e.object || (e.onComponent && !e.component); });
    // Holds positions in `_edits` rather than copies, so `done` can mark the same positions below.
    std::map<std::string, std::vector<size_t>> byFile;
    std::vector<std::string> failures;
    for (size_t i = 0; i < _edits.size(); ++i) {
        Source source;
        std::string why;
        // An object without a file, such as one made in code, is noted as a failure and its edit
        // stays pending.
        if (!FindSource(*_edits[i].object.Get(), source, why)) {
            failures.push_back(why);
            continue;
        }
        byFile[source.file].push_back(i);
    }
    std::vector<bool> done(_edits.size(), false);
    for (auto& [file, indexes] : byFile) {
        std::vector<const Edit*> edits;
        for (size_t i : indexes) edits.push_back(&_edits[i]);
        std::string why;
        if (!SaveFile(file, edits, why)) {
            failures.push_back(why);
            continue;
        }
        saved.push_back(file);
        for (size_t i : indexes) done[i] = true;
    }
    // Keeps the unsaved edits in their original order.
    std::vector<Edit> pending;
    for (size_t i = 0; i < _edits.size(); ++i)
        if (!done[i]) pending.push_back(std::move(_edits[i]));
    _edits = std::move(pending);
    // Saved renames are the files' names now.
    std::erase_if(_namesBefore, [&](const auto& n) {
        // An old name is kept as long as its object has an unsaved edit, because the lookup in the
        // file still depends on it.
        return std::none_of(_edits.begin(), _edits.end(),
                            [&](const Edit& e) { return e.object.Id() == n.first; });
    });
    // Several failures are joined into one line, as in "first; second".
    error.clear();
    for (const std::string& f : failures) error += (error.empty() ? "" : "; ") + f;
    return failures.empty();
}

}  // namespace engine
