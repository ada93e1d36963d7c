/*
 * Turns JSON into field values and back, with one ReadValue and one WriteValue overload per kind
 * of value. A reader that meets bad input reports it through the ReadContext, which knows the
 * current place in the file, and returns false; Scope objects extend that place while elements are
 * read. References to scene objects and the calls of events cannot be settled at once, so their
 * readers leave callbacks with the context that fill the field later. Those callbacks hold the
 * field by reference, so it must stay at its address until the context has resolved them. The
 * writers produce the forms the readers take.
 */
#include "engine/content/FieldCodec.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/content/AssetStore.h"
#include "engine/content/AuthoredEvent.h"
#include "engine/content/ContentPath.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Gradient.h"

namespace engine {

namespace {

// Floats are written with the shortest decimal text that reads back as the same float, so files stay
// readable ("0.1", not "0.10000000149011612") and a load-dump-load round trip is exact.
Json FloatJson(float v) {
    // JSON has no infinity or NaN, so such a value is written as 0.
    if (!std::isfinite(v)) return 0.0;
    char buf[32];
    // to_chars adds no terminating zero, so the text is cut at r.ptr before it is parsed. Parsing
    // as a double keeps the short decimal; widening the float directly would bring the long digits
    // back.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

// A double past the float range converts to no float at all (undefined, in practice infinity).
bool FitsFloat(double v) {
    // Infinity fails this test, and so does NaN, since comparisons with it are false.
    return std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

void ReportPastFloat(ReadContext& ctx, double v) {
    ctx.Error(ReadContext::NumberText(v) + " is beyond the float range (about 3.4e38)");
}

// Checks the whole array before storing anything, so a failed read leaves `out` untouched. It
// writes as many floats as the array has: `out` needs room for maxCount, and places past the
// array's end keep what the caller put there.
bool ReadFloats(const Json& j, ReadContext& ctx, float* out, size_t minCount, size_t maxCount,
                const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.Error(std::string("expected ") + what + ", got " + ReadContext::Describe(j));
        return false;
    }
    for (const Json& e : j) {
        if (!e.is_number()) {
            ctx.Error(std::string("expected ") + what + " (numbers only)");
            return false;
        }
        // Tested as a double, before the narrowing below, where 1e39 would no longer be a usable
        // float.
        if (!FitsFloat(e.get<double>())) {
            ReportPastFloat(ctx, e.get<double>());
            return false;
        }
    }
    for (size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
    return true;
}

// Reads n floats in a row from `v`. Callers pass the address of a first member such as &v.x, so
// the members of those types must lie next to each other in the order they are written.
void WriteFloats(const float* v, size_t n, Json& out) {
    out = Json::array();
    for (size_t i = 0; i < n; ++i) out.push_back(FloatJson(v[i]));
}

}  // namespace

bool ReadValue(bool& out, const Json& j, ReadContext& ctx) {
    if (!j.is_boolean()) {
        ctx.Error("expected a boolean, got " + ReadContext::Describe(j));
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool ReadValue(int& out, const Json& j, ReadContext& ctx) {
    double d = 0;
    // Floats without a fraction count as whole, so 3.0 reads as 3 while 3.5 is refused.
    if (j.is_number_integer() || j.is_number_unsigned() ||
        (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()))
        d = j.get<double>();
    else {
        ctx.Error("expected a whole number, got " + ReadContext::Describe(j));
        return false;
    }
    // A double holds every 32-bit integer exactly, so this test loses nothing. It has to come
    // before the cast, which is undefined for a value that does not fit.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
        ctx.Error("number out of range for a 32-bit integer");
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

namespace {
// Shared by both unsigned widths, with `max` as the largest value the caller's type holds. `out`
// may already be overwritten when the limit refuses a number, so a caller with a narrower type
// passes a local.
bool ReadUnsigned(uint64_t& out, uint64_t max, const Json& j, ReadContext& ctx) {
    if (j.is_number_unsigned()) {
        out = j.get<uint64_t>();
    } else if (j.is_number_integer()) {  // negative: nlohmann keeps non-negative integers unsigned
        ctx.Error("expected a whole number of 0 or more, got " + std::to_string(j.get<long long>()));
        return false;
    } else if (j.is_number_float() && j.get<double>() >= 0 &&
               std::floor(j.get<double>()) == j.get<double>() && j.get<double>() < 18446744073709551616.0) {
        // The bound tested above is 2 to the 64th, the first double too large for uint64_t. The
        // largest uint64_t has no exact double, which is why the test is a strict "less than"
        // against the next power.
        out = static_cast<uint64_t>(j.get<double>());
    } else {
        ctx.Error("expected a whole number of 0 or more, got " + ReadContext::Describe(j));
        return false;
    }
    if (out > max) {
        ctx.Error("number out of range (at most " + std::to_string(max) + ")");
        return false;
    }
    return true;
}
}  // namespace

bool ReadValue(uint32_t& out, const Json& j, ReadContext& ctx) {
    // Read into a wide local first: 4294967296 is refused here instead of being cut to 0 by the
    // cast.
    uint64_t v = 0;
    if (!ReadUnsigned(v, std::numeric_limits<uint32_t>::max(), j, ctx)) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool ReadValue(uint64_t& out, const Json& j, ReadContext& ctx) {
    return ReadUnsigned(out, std::numeric_limits<uint64_t>::max(), j, ctx);
}

bool ReadValue(LayerMask& out, const Json& j, ReadContext& ctx) {
    // Has to come before the array test, since "All" is the one string a mask accepts.
    if (j == "All") {
        out = LayerMask::All();
        return true;
    }
    // Written as a plain integer before masks had a list form; a negative one is the 32 bits read as
    // a signed number (-1 is every layer).
    if (j.is_number_integer()) {
        long long bits = j.get<long long>();
        if (bits < std::numeric_limits<int32_t>::min() || bits > std::numeric_limits<uint32_t>::max()) {
            ctx.Error("number out of range for a layer mask (32 bits)");
            return false;
        }
        // Each bit is one layer, counted from the lowest: 5 has bits 0 and 2 set and selects
        // layers 0 and 2.
        out = LayerMask{static_cast<uint32_t>(bits)};
        return true;
    }
    if (!j.is_array()) {
        ctx.Error("expected a list of layers (names or numbers 0..31) or \"All\", got " +
                  ReadContext::Describe(j));
        return false;
    }
    // Collected in a local, so `out` changes only if every element was read. The loop goes on
    // after a bad element to report the others too. [0, 3] gives 1 | 8 = 9, a repeated layer
    // changes nothing, and an empty list gives a mask of no layers.
    uint32_t bits = 0;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        // Adds the index to the error path, so a message points at the element and not at the
        // whole list.
        ReadContext::Scope scope(ctx, i);
        int layer = 0;
        if (ctx.ReadLayer(j[i], layer))
            bits |= 1u << layer;
        else
            ok = false;
    }
    if (ok) out = LayerMask{bits};
    return ok;
}

bool ReadValue(ObjectLayer& out, const Json& j, ReadContext& ctx) {
    // -1 stands for no layer where a field's limits allow it (a layer pair not set yet); the limits of
    // every other layer field start at 0.
    if (j == -1) {
        out.value = -1;
        return true;
    }
    // Read into a local so that a refused layer leaves the field's value as it was.
    int layer = 0;
    if (!ctx.ReadLayer(j, layer)) return false;
    out.value = layer;
    return true;
}

bool ReadValue(float& out, const Json& j, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number, got " + ReadContext::Describe(j));
        return false;
    }
    // Checked on the double, since converting a number past the float range is undefined. Smaller
    // numbers simply round to the nearest float.
    if (!FitsFloat(j.get<double>())) {
        ReportPastFloat(ctx, j.get<double>());
        return false;
    }
    out = j.get<float>();
    return true;
}

bool ReadValue(double& out, const Json& j, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number, got " + ReadContext::Describe(j));
        return false;
    }
    out = j.get<double>();
    return true;
}

bool ReadValue(std::string& out, const Json& j, ReadContext& ctx) {
    if (!j.is_string()) {
        ctx.Error("expected a string, got " + ReadContext::Describe(j));
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool ReadValue(Vector2& out, const Json& j, ReadContext& ctx) {
    float v[2];
    if (!ReadFloats(j, ctx, v, 2, 2, "a 2D vector [x, y]")) return false;
    out = {v[0], v[1]};
    return true;
}

bool ReadValue(Vector3& out, const Json& j, ReadContext& ctx) {
    float v[3];
    if (!ReadFloats(j, ctx, v, 3, 3, "a 3D vector [x, y, z]")) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool ReadValue(Vector4& out, const Json& j, ReadContext& ctx) {
    float v[4];
    if (!ReadFloats(j, ctx, v, 4, 4, "a 4D vector [x, y, z, w]")) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadValue(Quaternion& out, const Json& j, ReadContext& ctx) {
    float v[3];
    if (!ReadFloats(j, ctx, v, 3, 3, "a rotation as Euler degrees [x, y, z]")) return false;
    // Content holds three angles in degrees and the field holds a quaternion. The writer goes back
    // through ToEuler, so the angles written may differ from those read while meaning the same
    // rotation.
    out = FromEuler({v[0], v[1], v[2]});
    return true;
}

bool ReadValue(Color& out, const Json& j, ReadContext& ctx) {
    if (j.is_string()) {
        if (Color::TryParseHex(j.get<std::string>(), out)) return true;
        ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + j.get<std::string>() + "\"");
        return false;
    }
    // Alpha starts at 1 because a list of three leaves the fourth place alone: [1, 0, 0] becomes
    // opaque red.
    float v[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, ctx, v, 3, 4, "a colour [r, g, b, a] in 0..1 or \"#RRGGBBAA\"")) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadValue(Gradient& out, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}, got " +
                  ReadContext::Describe(j));
        return false;
    }
    // Starts from the current gradient, so a key missing from the JSON keeps its present value:
    // {"mode": "Fixed"} changes the mode and leaves both key lists alone.
    Gradient g = out;
    std::vector<GradientColorKey> colors = g.colorKeys;
    std::vector<GradientAlphaKey> alphas = g.alphaKeys;
    bool ok = true;
    auto readTime = [&](const Json& key, float& t) {
        auto it = key.find("time");
        // A missing time is reported at the key itself, as there is no "time" entry to point at.
        // The scope for "time" opens only once the entry is found.
        if (it == key.end()) {
            ctx.Error("a gradient key needs \"time\"");
            return false;
        }
        ReadContext::Scope s(ctx, "time");
        if (!ReadValue(t, *it, ctx)) return false;
        // Both ends are allowed, so keys at exactly 0 and 1 pass.
        if (t < 0.0f || t > 1.0f) {
            ctx.Error("a gradient key time must be in 0..1");
            return false;
        }
        return true;
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope scope(ctx, it.key());
        const Json& v = it.value();
        if (it.key() == "mode") {
            if (v == "Blend")
                g.mode = Gradient::Mode::Blend;
            else if (v == "Fixed")
                g.mode = Gradient::Mode::Fixed;
            else {
                ctx.Error("expected a gradient mode \"Blend\" or \"Fixed\"");
                ok = false;
            }
        } else if (it.key() == "colorKeys" || it.key() == "alphaKeys") {
            bool isColor = it.key() == "colorKeys";
            if (!v.is_array()) {
                ctx.Error("expected an array of keys, got " + ReadContext::Describe(v));
                ok = false;
                continue;
            }
            // Cleared only once the value is known to be an array, so a value of the wrong kind
            // keeps the keys there were. An array replaces the whole list; it is not merged with
            // it.
            if (isColor)
                colors.clear();
            else
                alphas.clear();
            for (size_t i = 0; i < v.size(); ++i) {
                ReadContext::Scope s(ctx, i);
                const Json& key = v[i];
                if (!key.is_object()) {
                    ctx.Error("expected a key object");
                    ok = false;
                    continue;
                }
                float t = 0;
                // A key without a usable time is dropped, as it has no place on the gradient. The
                // loop still goes on to check the keys after it.
                if (!readTime(key, t)) {
                    ok = false;
                    continue;
                }
                // An unknown field makes the read fail, but the key is still added with the parts
                // that could be read.
                for (auto k = key.begin(); k != key.end(); ++k)
                    if (k.key() != "time" && k.key() != (isColor ? "color" : "alpha")) {
                        ReadContext::Scope ks(ctx, k.key());
                        ctx.Error("unknown field \"" + k.key() + "\" of a gradient key");
                        ok = false;
                    }
                if (isColor) {
                    // A key that gives only a time gets white here, and an alpha key gets 1.
                    GradientColorKey c{Color::White(), t};
                    if (auto f = key.find("color"); f != key.end()) {
                        ReadContext::Scope ks(ctx, "color");
                        // ReadValue stands left of && so it runs even after an earlier error. The
                        // other way round, `ok` being false would skip it and this key's colour
                        // would go unread.
                        ok = ReadValue(c.color, *f, ctx) && ok;
                    }
                    colors.push_back(c);
                } else {
                    GradientAlphaKey a{1.0f, t};
                    if (auto f = key.find("alpha"); f != key.end()) {
                        ReadContext::Scope ks(ctx, "alpha");
                        ok = ReadValue(a.alpha, *f, ctx) && ok;
                    }
                    alphas.push_back(a);
                }
            }
        } else {
            ctx.Error("unknown field \"" + it.key() + "\" of a gradient");
            ok = false;
        }
    }
    // Both lists are handed over together after the loop, because either may come first in the
    // JSON or be missing.
    g.SetKeys(std::move(colors), std::move(alphas));
    // Stored even when `ok` is false: the caller learns of the errors, and the gradient holds
    // whatever could be read.
    out = std::move(g);
    return ok;
}

bool ReadValue(AuthoredEvent& out, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error("expected a list of calls [{\"target\": ..., \"method\": ...}], got " +
                  ReadContext::Describe(j));
        return false;
    }
    // The old calls go as soon as the value is known to be a list. New ones are added only after
    // references resolve, so the event stays empty until then.
    out.Clear();
    // Carries the resolved target from one callback to the next. It is held by a shared_ptr
    // because the callbacks can run after this function has returned.
    struct Target {
        GameObject* object = nullptr;
        Component* component = nullptr;
    };
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope scope(ctx, i);
        const Json& call = j[i];
        // A value that is not an object has nothing to find, so both iterators become its end. The
        // test below checks is_object first and stops there.
        auto target = call.is_object() ? call.find("target") : call.end();
        auto method = call.is_object() ? call.find("method") : call.end();
        // Exactly two keys are accepted, so a misspelled or extra key is an error instead of being
        // ignored.
        if (!call.is_object() || target == call.end() || method == call.end() || !target->is_string() ||
            !method->is_string() || call.size() != 2) {
            ctx.Error("expected a call {\"target\": \"Object/Path[#Type]\", \"method\": \"Name\"}");
            ok = false;
            continue;
        }
        auto slot = std::make_shared<Target>();
        const std::string& text = target->get_ref<const std::string&>();
        {
            ReadContext::Scope s(ctx, "target");
            // A "#" means the text names a component: "Menu/Panel#Button" looks for a Button on
            // the object Menu/Panel, while "Menu/Panel" alone means the object.
            if (text.find('#') != std::string::npos)
                ctx.DeferComponent(
                    *target, [slot](Component* c) { return (slot->component = c) != nullptr; }, "component");
            else
                ctx.DeferObject(*target, [slot](GameObject* g) { slot->object = g; });
        }
        std::string name = method->get<std::string>();
        // Saved now because the scopes that make up the path are closed by the time the callback
        // runs. For the same reason the callback reports with ErrorAt and this path.
        std::string path = ctx.Path() + "/method";
        ReadContext* context = &ctx;
        // The method can be looked up only once the target is known, so the call is added after
        // the references are resolved. The callback holds both the event and the context by
        // address, and both must still be there when it runs.
        ctx.AfterResolve([&out, slot, name, path, context, text] {
            if (!slot->object && !slot->component) return;  // the dangling target is reported already
            bool added = slot->component ? out.AddCall(slot->component, name, context->Registry())
                                         : out.AddCall(slot->object, name, context->Registry());
            if (!added) context->ErrorAt(path, "\"" + text + "\" has no method \"" + name + "\"");
        });
    }
    // True means only that each call has the right shape. A missing target or method shows up
    // later, as an error in the context.
    return ok;
}

bool ReadValue(Prefab*& out, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        ctx.Error("expected a prefab identifier (string) or null, got " + ReadContext::Describe(j));
        return false;
    }
    // A context may come without an asset store; null is still readable then, but no identifier
    // is.
    if (!ctx.Assets()) {
        ctx.Error("prefabs cannot be loaded here");
        return false;
    }
    // Unlike a reference to a scene object, a prefab is loaded at once, because it has its own
    // file and does not wait for the objects of this one.
    Prefab* p = ctx.Assets()->LoadPrefab(j.get<std::string>());
    if (!p) {
        ctx.Error("unknown prefab \"" + j.get<std::string>() + "\" (no file prefabs/" + j.get<std::string>() +
                  ".json, or it could not be read)");
        return false;
    }
    out = p;
    return true;
}

bool ReadValue(GameObject*& out, const Json& j, ReadContext& ctx) {
    // Cleared first, so a reference that finds no object leaves null and not the old target. The
    // callback writes through the reference to the field, which must not move before then.
    out = nullptr;
    return ctx.DeferObject(j, [&out](GameObject* g) { out = g; });
}

bool ReadValue(Ref<GameObject>& out, const Json& j, ReadContext& ctx) {
    out.Reset();
    return ctx.DeferObject(j, [&out](GameObject* g) { out = Ref<GameObject>(g); });
}

// Shared by the content path kinds; `kind` is the word used in the messages and also tells
// CheckFile what the file should hold. `out` is set only after the checks pass, and null gives an
// empty path.
bool ReadContentPath(std::string& out, const Json& j, ReadContext& ctx, const char* kind) {
    if (j.is_null()) {
        out.clear();
        return true;
    }
    if (!j.is_string()) {
        ctx.Error(std::string("expected a ") + kind +
                  " path under the content folder (string) or null, got " + ReadContext::Describe(j));
        return false;
    }
    const std::string& path = j.get_ref<const std::string&>();
    // Judged on the text before Exists or CheckFile is asked, so a path such as "../notes.txt" is
    // refused without looking at the disk.
    if (std::string escape = ContentPathEscape(path); !escape.empty()) {
        ctx.Error(std::string("the ") + kind + " path \"" + path + "\" is refused: " + escape);
        return false;
    }
    // Without an asset store the path is accepted on its text alone, as nothing can say whether
    // the file exists.
    if (ctx.Assets() && !ctx.Assets()->Exists(path)) {
        ctx.Error(std::string("no ") + kind + " file \"" + path + "\" under the content folder");
        return false;
    }
    std::string unusable;
    if (ctx.Assets() && !ctx.Assets()->CheckFile(kind, path, unusable)) {
        ctx.Error(std::string("the ") + kind + " file \"" + path + "\" cannot be decoded: " + unusable);
        return false;
    }
    out = path;
    return true;
}

void WriteValue(const bool& v, Json& out, WriteContext&) {
    out = v;
}
void WriteValue(const int& v, Json& out, WriteContext&) {
    out = v;
}
void WriteValue(const uint32_t& v, Json& out, WriteContext&) {
    out = v;
}
void WriteValue(const uint64_t& v, Json& out, WriteContext&) {
    out = v;
}
void WriteValue(const LayerMask& v, Json& out, WriteContext& ctx) {
    // Tested first, so a full mask stays the word "All" and not a list of 32 layers.
    if (v == LayerMask::All()) {
        out = "All";
        return;
    }
    out = Json::array();
    // Layers come out in rising order whatever order they were read in: a mask of 9 writes layers
    // 0 and 3. An empty mask writes [], which reads back as no layers.
    for (int layer = 0; layer < 32; ++layer)
        if (v.Contains(layer)) ctx.WriteLayer(layer, out.emplace_back());
}
void WriteValue(const ObjectLayer& v, Json& out, WriteContext& ctx) {
    ctx.WriteLayer(v.value, out);
}
void WriteValue(const float& v, Json& out, WriteContext&) {
    out = FloatJson(v);
}
void WriteValue(const double& v, Json& out, WriteContext&) {
    // Infinity and NaN have no JSON form and become 0, as they do for floats.
    out = std::isfinite(v) ? v : 0.0;
}
void WriteValue(const std::string& v, Json& out, WriteContext&) {
    out = v;
}
void WriteString(const std::string& v, Json& out) {
    out = v;
}
void WriteValue(const Vector2& v, Json& out, WriteContext&) {
    WriteFloats(&v.x, 2, out);
}
void WriteValue(const Vector3& v, Json& out, WriteContext&) {
    WriteFloats(&v.x, 3, out);
}
void WriteValue(const Vector4& v, Json& out, WriteContext&) {
    WriteFloats(&v.x, 4, out);
}
void WriteValue(const Quaternion& v, Json& out, WriteContext&) {
    // Rounded to 1e-4 degrees: Euler angles recomputed from a quaternion wobble in the last bits, and
    // the rounding makes writing what was read give the same text again.
    Vector3 e = ToEuler(v);
    for (int i = 0; i < 3; ++i) {
        float a = std::round(e[i] * 1e4f) / 1e4f;
        // Rounding can lift an angle just below a full turn to 360: 359.99997 becomes 360 and then
        // 0, so the same angle does not get two texts.
        if (a >= 360.0f) a -= 360.0f;
        // A tiny negative angle rounds to minus zero, which equals 0 but would be written with a
        // sign. This replaces it with plain zero.
        e[i] = a == 0.0f ? 0.0f : a;
    }
    WriteFloats(&e.x, 3, out);
}
void WriteValue(const Color& v, Json& out, WriteContext&) {
    // Alpha is written even when it is 1, so a colour read from three numbers or from hex text
    // comes back as a list of four.
    WriteFloats(&v.r, 4, out);
}

void WriteValue(const Gradient& v, Json& out, WriteContext&) {
    // Mode and both lists are always written, so reading the result replaces the whole gradient
    // and keeps nothing of the one it is read into.
    out = Json::object();
    out["mode"] = v.mode == Gradient::Mode::Fixed ? "Fixed" : "Blend";
    Json& colors = out["colorKeys"] = Json::array();
    for (auto& k : v.colorKeys) {
        Json c;
        WriteFloats(&k.color.r, 4, c["color"]);
        c["time"] = FloatJson(k.time);
        colors.push_back(std::move(c));
    }
    Json& alphas = out["alphaKeys"] = Json::array();
    for (auto& k : v.alphaKeys)
        alphas.push_back({{"alpha", FloatJson(k.alpha)}, {"time", FloatJson(k.time)}});
}

void WriteValue(const AuthoredEvent& v, Json& out, WriteContext& ctx) {
    out = Json::array();
    for (auto& call : v.Calls()) {
        Json c = Json::object();
        // The id and not the pointer decides the form: an index of 0 marks a call that names no
        // component and is written as a plain object path.
        if (call.component.Id().index != 0)
            ctx.WriteComponentRef(call.component.Get(), c["target"]);
        else
            ctx.WriteObjectRef(call.object.Get(), c["target"]);
        c["method"] = call.method;
        out.push_back(std::move(c));
    }
}

void WriteValue(Prefab* const& v, Json& out, WriteContext&) {
    // No prefab becomes JSON null, which the reader turns back into a null pointer; an empty
    // string would be looked up as an identifier.
    if (v)
        out = v->Id();
    else
        out = nullptr;
}

void WriteValue(GameObject* const& v, Json& out, WriteContext& ctx) {
    ctx.WriteObjectRef(v, out);
}

void WriteValue(const Ref<GameObject>& v, Json& out, WriteContext& ctx) {
    // Goes through the plain pointer, so a field gives the same text whether it holds a Ref or a
    // raw pointer.
    ctx.WriteObjectRef(v.Get(), out);
}

}  // namespace engine
