/*
 * Keeps the state of turning one JSON content file into live values: the current position, the
 * problems found and the references that must wait. Problems are collected rather than thrown, so
 * one pass can report many. ReadFields walks an object key by key, entering each key on the shared
 * path so that messages point at the right place. References to other objects are parked while
 * reading. ResolveReferences must therefore come after the objects are registered; it fills the
 * references in, runs the deferred calls and last the checks of whole values.
 */
#include "engine/content/ReadContext.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/content/AssetStore.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Escapes a key for use as one JSON pointer segment: "a/b~c" becomes "a~1b~0c". A single pass over
// the input means the '~' written by an escape is not escaped again.
std::string EscapePointer(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// The article is part of the text, so messages can append it straight after "got ". The default
// covers the library's remaining kinds, binary and discarded.
const char* KindName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

}  // namespace

// Only the addresses of the registry and the asset store are kept, so both must outlive the
// context.
ReadContext::ReadContext(std::string file, const TypeRegistry& registry, AssetStore* assets)
    : _file(std::move(file)), _registry(&registry), _assets(assets) {}

// The path is turned into text at once, so a later Pop does not move a problem already recorded.
void ReadContext::Error(std::string reason) {
    _errors.push_back({_file, Path(), std::move(reason)});
}

// ResolveReferences needs this form: by then the current position is no longer where the reference
// was written.
void ReadContext::ErrorAt(std::string path, std::string reason) {
    _errors.push_back({_file, std::move(path), std::move(reason)});
}

// Swapping empties the list, so the same problem is not handed out twice. Position and parked
// references stay as they are.
std::vector<ContentError> ReadContext::TakeErrors() {
    std::vector<ContentError> out;
    out.swap(_errors);
    return out;
}

// Each entry keeps its own file and path; the current position is not put in front.
void ReadContext::Absorb(std::vector<ContentError> errors) {
    for (auto& e : errors) _errors.push_back(std::move(e));
}

// Keys are escaped on the way in, so Path can join segments with '/' and a slash inside a key
// cannot look like another level.
void ReadContext::Push(std::string_view key) {
    _path.push_back(EscapePointer(key));
}

void ReadContext::Push(size_t index) {
    _path.push_back(std::to_string(index));
}

void ReadContext::Pop() {
    if (!_path.empty()) _path.pop_back();
}

// Segments "objects", "0", "name" give "/objects/0/name".
std::string ReadContext::Path() const {
    if (_path.empty()) return "/";
    std::string out;
    for (auto& p : _path) out += "/" + p;
    return out;
}

std::string ReadContext::Describe(const Json& value) {
    return KindName(value);
}

std::string ReadContext::TypeName(std::type_index type) const {
    return _registry->NameOf(type);
}

bool ReadContext::IsNull(const Json& value) {
    return value.is_null();
}

// On failure size is left untouched, so callers must test the result before using it.
bool ReadContext::ArraySize(const Json& value, size_t& size) {
    if (!value.is_array()) {
        Error(std::string("expected an array, got ") + KindName(value));
        return false;
    }
    size = value.size();
    return true;
}

// Does no check of its own: the value must be an array and index below the size ArraySize gave.
// The reference points into the array and lives no longer than it.
const Json& ReadContext::Element(const Json& array, size_t index) {
    return array[index];
}

bool ReadContext::ReadEnum(std::type_index type, const Json& value, long long& out) {
    const EnumInfo* info = _registry->FindEnum(type);
    if (!info) {
        Error("enumeration " + std::string(type.name()) + " is not registered");
        return false;
    }
    // A lambda, so the list of names is built only when a message needs it.
    auto names = [info] {
        std::string list;
        for (auto& [n, v] : info->values) list += (list.empty() ? "" : ", ") + n;
        return list;
    };
    // Must come before the string test, which would refuse the lists and numbers that flag sets
    // are written as.
    if (info->flags) return ReadFlags(*info, value, out);
    if (!value.is_string()) {
        Error("expected a name of " + info->name + " (string), got " + KindName(value));
        return false;
    }
    const std::string& text = value.get_ref<const std::string&>();
    if (info->TryParse(text, out)) return true;
    Error("unknown " + info->name + " \"" + text + "\" (expected one of: " + names() + ")");
    return false;
}

// Numbers work without an asset store; names need one, because the layer table comes from it.
bool ReadContext::ReadLayer(const Json& value, int& out) {
    // True for signed and unsigned integers. A value written as 3.0 is stored as a float, so it
    // falls through to the message below, which quotes it.
    if (value.is_number_integer()) {
        long long v = value.get<long long>();
        if (v < 0 || v > 31) {
            Error("expected a layer number 0..31, got " + value.dump());
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    if (!value.is_string()) {
        Error("expected a layer name or a number 0..31, got " +
              (value.is_number() ? value.dump() : KindName(value)));
        return false;
    }
    const std::string& name = value.get_ref<const std::string&>();
    if (!_assets) {
        Error("layer \"" + name + "\" cannot be looked up here (no content folder): write its number 0..31");
        return false;
    }
    const LayerTable& layers = _assets->Layers();
    if (layers.TryParse(name, out)) return true;
    // An empty table gets its own message, since a list of its names would be blank.
    if (layers.Empty())
        Error("unknown layer \"" + name + "\": the content has no layer table (" + LayerTable::kFile + ")");
    else
        Error("unknown layer \"" + name + "\" (" + LayerTable::kFile + " names: " + layers.NameList() + ")");
    return false;
}

bool ReadContext::ReadFlags(const EnumInfo& info, const Json& value, long long& out) {
    // The union of all registered values serves as a mask. With flags 1, 2 and 4 it is 7: the
    // number 5 passes because 5 & ~7 is 0, while 8 leaves a bit over and is refused.
    long long known = 0;
    for (auto& [n, v] : info.values) known |= v;
    // Files written before flags had names hold the bit value as a number; they keep loading.
    if (value.is_number_integer() || value.is_number_unsigned()) {
        long long bits = value.get<long long>();
        if (bits < 0 || (bits & ~known) != 0) {
            Error("the number " + std::to_string(bits) + " holds bits that are no " + info.name +
                  " flag (write a list of names instead)");
            return false;
        }
        out = bits;
        return true;
    }
    if (!value.is_array()) {
        Error("expected a list of " + info.name + " names, got " + KindName(value));
        return false;
    }
    // Bits are gathered in a local so that a half-good list never reaches out. An empty list
    // succeeds with 0, and a repeated name changes nothing because values are OR-ed.
    long long bits = 0;
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
        Scope scope(*this, i);
        const Json& e = value[i];
        long long v = 0;
        if (!e.is_string()) {
            Error("expected a name of " + info.name + " (string), got " + KindName(e));
            ok = false;
        } else if (!info.TryParse(e.get_ref<const std::string&>(), v)) {
            // Values of zero are left out of the hint, as naming one would set no bit.
            std::string list;
            for (auto& [n, x] : info.values)
                if (x != 0) list += (list.empty() ? "" : ", ") + n;
            Error("unknown " + info.name + " flag \"" + e.get<std::string>() +
                  "\" (expected any of: " + list + ")");
            ok = false;
        } else {
            bits |= v;
        }
    }
    // The loop carries on past bad entries so each gets its own message, but one bad entry is
    // enough to leave out unchanged.
    if (ok) out = bits;
    return ok;
}

// Stricter entry to ReadFields, which returns silently on an unregistered type or a non-object.
// True means the record was walked; problems in single fields are reported but do not turn it into
// false.
bool ReadContext::ReadRecord(std::type_index type, void* self, const Json& value) {
    const TypeInfo* info = _registry->Find(type);
    if (!info) {
        Error("type " + std::string(type.name()) + " is not registered");
        return false;
    }
    if (!value.is_object()) {
        Error("expected an object (" + info->Name() + "), got " + KindName(value));
        return false;
    }
    ReadFields(type, self, value);
    return true;
}

// A bad field is reported and passed over, and the remaining keys are still read. Fields the
// object does not mention are not touched.
void ReadContext::ReadFields(std::type_index type, void* self, const Json& object,
                             std::initializer_list<std::string_view> skip) {
    const TypeInfo* info = _registry->Find(type);
    if (!info || !object.is_object()) return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        bool skipped = false;
        for (std::string_view s : skip) skipped = skipped || s == key;
        if (skipped) continue;
        Scope scope(*this, key);
        // The value is read through target, not self, so the address FindField leaves there is the
        // one written to.
        const void* target = self;
        const FieldInfo* field = info->FindField(key, target);
        if (!field) {
            Error("unknown field \"" + key + "\" of " + info->Name());
            continue;
        }
        // Limits are tested before the read, so a number out of range is never stored and the
        // field keeps the value it had.
        if (field->HasLimits() && !WithinLimits(*field, it.value())) continue;
        field->read(const_cast<void*>(target), it.value(), *this);
        // Runs after the read and only reports: the field keeps the name even when the build list
        // lacks it.
        if (field->sceneName) CheckSceneName(it.value());
    }
    // Checks of whole values run once the file is resolved; a prefab copy read again by an override
    // is checked once, where it was read last.
    if (info->HasChecks()) {
        // Entries are matched by address, and RunChecks uses that address later, so self must stay
        // alive and in place until then.
        auto same =
            std::find_if(_checks.begin(), _checks.end(), [&](const Checked& c) { return c.self == self; });
        if (same != _checks.end())
            same->path = _path;
        else
            _checks.push_back({info, self, _path});
    }
}

// out is cleared first, so it is null after any failure. A JSON null also gives null but counts as
// success.
bool ReadContext::ReadAsset(const Json& value, DataAsset*& out) {
    out = nullptr;
    if (value.is_null()) return true;
    if (!value.is_string()) {
        Error(std::string("expected an asset identifier (string) or null, got ") + KindName(value));
        return false;
    }
    if (!_assets) {
        Error("data assets cannot be loaded here");
        return false;
    }
    const std::string& id = value.get_ref<const std::string&>();
    out = _assets->LoadAsset(id);
    if (!out) {
        Error("unknown asset \"" + id + "\" (no file assets/" + id + ".json, or it could not be read)");
        return false;
    }
    return true;
}

void ReadContext::ReportWrongAssetType(const DataAsset& asset, std::type_index expected) {
    const TypeInfo* actual = _registry->TypeOf(asset);
    Error("asset \"" + asset.AssetId() + "\" is a " + (actual ? actual->Name() : std::string("?")) +
          ", expected a " + _registry->NameOf(expected));
}

void ReadContext::RegisterObject(std::string path, GameObject* object) {
    _objects.emplace(std::move(path), object);
}

// The map is keyed by std::string without lookup by view, hence the temporary string.
GameObject* ReadContext::FindObject(std::string_view path) const {
    auto it = _objects.find(std::string(path));
    return it == _objects.end() ? nullptr : it->second;
}

// Null needs no lookup and is assigned at once. For a string, true only means that it was parked;
// whether the object exists shows in ResolveReferences.
bool ReadContext::DeferObject(const Json& value, std::function<void(GameObject*)> assign) {
    if (value.is_null()) {
        assign(nullptr);
        return true;
    }
    if (!value.is_string()) {
        Error(std::string("expected an object path (string) or null, got ") + KindName(value));
        return false;
    }
    Pending p;
    p.path = Path();
    p.target = value.get<std::string>();
    p.assignObject = std::move(assign);
    p.expected = "GameObject";
    _pending.push_back(std::move(p));
    return true;
}

bool ReadContext::DeferComponent(const Json& value, std::function<bool(Component*)> assign,
                                 std::string expected) {
    if (value.is_null()) return true;
    if (!value.is_string()) {
        Error("expected a path to a " + expected + " (\"Object/Path#Type\") or null, got " + KindName(value));
        return false;
    }
    const std::string& text = value.get_ref<const std::string&>();
    Pending p;
    p.path = Path();
    // Splits at the last '#': "Root/Arm#Light" gives target "Root/Arm" and component "Light".
    // Without a '#', rfind returns npos, substr takes the whole text and component stays empty,
    // meaning any type.
    size_t hash = text.rfind('#');
    p.target = text.substr(0, hash);
    if (hash != std::string::npos) p.component = text.substr(hash + 1);
    p.assignComponent = std::move(assign);
    p.expected = std::move(expected);
    _pending.push_back(std::move(p));
    return true;
}

void ReadContext::AfterResolve(std::function<void()> fn) {
    _after.push_back(std::move(fn));
}

// Runs in three stages: references, then the AfterResolve calls in the order they were added, then
// the checks. Later stages can thus rely on references already filled in. A reference that fails
// is reported and the rest still go on.
void ReadContext::ResolveReferences() {
    std::vector<Pending> pending;
    // Swapped out first, so a callback that defers something new does not change the list being
    // walked; the new entry waits for the next call.
    pending.swap(_pending);
    for (Pending& p : pending) {
        GameObject* g = FindObject(p.target);
        if (!g) {
            ErrorAt(p.path, "dangling reference: no object \"" + p.target + "\" in this file");
            continue;
        }
        // Set by DeferObject alone, so it also tells the two kinds of reference apart.
        if (p.assignObject) {
            p.assignObject(g);
            continue;
        }
        const TypeInfo* named = nullptr;
        if (!p.component.empty()) {
            named = _registry->Find(p.component);
            if (!named || named->Kind() != TypeKind::Component) {
                ErrorAt(p.path, "unknown component type \"" + p.component + "\"");
                continue;
            }
        }
        bool found = false, wrongType = false;
        // The first component that assign accepts wins. With a type named, those whose type is not
        // that one by IsA are passed over before assign is asked.
        for (auto& c : g->Components()) {
            if (named) {
                const TypeInfo* t = _registry->TypeOf(*c);
                if (!t || !t->IsA(*named)) continue;
            }
            if (p.assignComponent(c.get())) {
                found = true;
                break;
            }
            // Separates "there, but of the wrong type" from "not there" for the message. Without a
            // named type a refusal just means trying the next component.
            if (named) wrongType = true;
        }
        if (found) continue;
        if (wrongType)
            ErrorAt(p.path, "\"" + p.target + "#" + p.component + "\" is not a " + p.expected);
        else
            ErrorAt(p.path, "dangling reference: object \"" + p.target + "\" has no " +
                                (named ? p.component : p.expected) + " component");
    }
    std::vector<std::function<void()>> after;
    after.swap(_after);
    for (auto& fn : after) fn();
    RunChecks();
}

// Each check runs with the path put back to where its value was read, so a plain Error call inside
// it reports that place. The caller's position is set aside and restored afterwards.
void ReadContext::RunChecks() {
    std::vector<Checked> checks;
    checks.swap(_checks);
    std::vector<std::string> saved;
    saved.swap(_path);
    for (const Checked& c : checks) {
        _path = c.path;
        c.type->RunChecks(c.self, *this);
    }
    _path = std::move(saved);
}

// Both limits are inclusive. With limits 0..10 the array [3, 12] gets one message, at index 1, and
// the false result makes ReadFields skip the whole field.
bool ReadContext::WithinLimits(const FieldInfo& field, const Json& value) {
    if (value.is_array()) {
        bool ok = true;
        for (size_t i = 0; i < value.size(); ++i) {
            Scope scope(*this, i);
            // The recursive call stands left of && so that it still runs, and reports, after an
            // earlier element failed.
            ok = WithinLimits(field, value[i]) && ok;
        }
        return ok;
    }
    if (!value.is_number()) return true;  // the field's own reader says what it expected
    double v = value.get<double>();
    if (v > field.max) {
        Error(NumberText(v) + " is above the limit of " + NumberText(field.max));
        return false;
    }
    if (v < field.min) {
        Error(NumberText(v) + " is below the limit of " + NumberText(field.min));
        return false;
    }
    return true;
}

// Leaves non-strings to the field's reader and accepts an empty name. Without an asset store or an
// engine there is no list to ask, so nothing is reported.
void ReadContext::CheckSceneName(const Json& value) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return;
    Engine* engine = _assets ? _assets->engine() : nullptr;
    const SceneManager* scenes = engine ? engine->GetSystem<SceneManager>() : nullptr;
    // Without a build list there is nothing to check against (a scene loaded on its own in a test).
    if (!scenes || scenes->SceneCountInBuild() == 0) return;
    const std::string& name = value.get_ref<const std::string&>();
    if (scenes->BuildIndexOf(name) < 0) Error("scene \"" + name + "\" is not in the build list (build.json)");
}

// Whole numbers avoid %g because it keeps six significant digits: 1234567 would print as
// 1.23457e+06. Below 1e15 there are at most 15 digits and a sign, which fit the buffer.
std::string ReadContext::NumberText(double v) {
    char buf[32];
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace engine
