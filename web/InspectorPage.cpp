/*
 * Connects the page to the in-game inspector: canvas input is forwarded to it, files it saves
 * become browser downloads, and three C functions let JavaScript read its state, edit a field and
 * save. Those functions have no object to work on, so the InspectorPage constructor publishes the
 * inspector, engine and registry in file-level pointers and the destructor clears them.
 * Replacement global operators new and delete count heap allocations, which the main loop compares
 * before and after an engine step.
 */
#include "web/InspectorPage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>

#include "engine/backends/inspector/Inspector.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

// The page is single-threaded: a plain counter is enough. Only this build of the page counts.
namespace {
// Counts calls, not bytes, and frees never lower it, so only differences mean something: 1200
// before a step and 1215 after it is 15 allocations.
long g_allocations = 0;
engine::Inspector* g_inspector = nullptr;
engine::Engine* g_engine = nullptr;
const engine::TypeRegistry* g_registry = nullptr;
// Owns the text behind the pointers the exported functions return, so a caller must copy a reply
// before the next call overwrites it.
std::string g_reply;

// Takes the first living component whose registered name equals `type`; one whose type is not
// registered yields no info and is skipped. Needs g_registry set, which holds whenever g_inspector
// is.
engine::Component* ComponentOfType(engine::GameObject& g, const std::string& type) {
    for (auto& c : g.Components()) {
        const engine::TypeInfo* info = g_registry->TypeOf(*c);
        if (c->IsAlive() && info && info->Name() == type) return c.get();
    }
    return nullptr;
}

// The first object (depth first, scene by scene) with a component of `type`.
engine::GameObject* FirstWith(engine::GameObject& g, const std::string& type) {
    // A dead object hides its whole subtree from the search.
    if (!g.IsAlive()) return nullptr;
    if (ComponentOfType(g, type)) return &g;
    for (engine::Transform* child : g.transform().Children())
        if (engine::GameObject* found = FirstWith(child->gameObject(), type)) return found;
    return nullptr;
}

void* Allocate(std::size_t size) {
    ++g_allocations;
    // malloc may return null for zero bytes, but operator new must not, so at least one byte is
    // asked for.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// clang-format off
EM_JS(void, web_offer_download, (const char* name, const char* data, int size), {
    var blob = new Blob([HEAPU8.slice(data, data + size)], { type: "application/json" });
    var a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = UTF8ToString(name);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
});
// clang-format on

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The nothrow forms report exhaustion by returning null, so they cannot go through Allocate, which
// throws.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
// Every form of delete must end in free, because every form of new above takes its memory from
// malloc.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace web {

InspectorPage::InspectorPage(engine::Inspector& inspector, engine::Engine& engine,
                             const engine::TypeRegistry& registry)
    : _inspector(&inspector) {
    g_inspector = &inspector;
    g_engine = &engine;
    g_registry = &registry;
    // The file goes to the browser's downloads under its own name; the panel says where it belongs.
    inspector.SetSavedFileHandler(
        [](const std::string& file, const std::string& text) {
            // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, keeping the whole
            // name; "a/b.json" gives "b.json".
            const std::string name = file.substr(file.find_last_of('/') + 1);
            web_offer_download(name.c_str(), text.data(), static_cast<int>(text.size()));
            return "downloaded as " + name;
        },
        "A page cannot write the source tree: each saved file downloads; put it over content/ at its "
        "path.");
}

InspectorPage::~InspectorPage() {
    g_inspector = nullptr;
    g_engine = nullptr;
    g_registry = nullptr;
}

bool InspectorPage::Pointer(int phase, int finger, float cssX, float cssY) {
    using P = engine::Inspector::PointerPhase;
    // Any phase other than Down or Move counts as Up.
    const P p = phase == Down ? P::Down : phase == Move ? P::Move : P::Up;
    return _inspector->HandlePointer(p, finger, cssX, cssY);
}

bool InspectorPage::Key(const std::string& engineName, bool down) {
    return _inspector->HandleKey(engineName, down);
}

void InspectorPage::Text(const char* utf8) {
    _inspector->HandleText(utf8);
}

long InspectorPage::Allocations() {
    return g_allocations;
}

}  // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ballstream_inspector_state() {
    nlohmann::json s;
    if (g_inspector) {
        s["open"] = g_inspector->IsOpen();
        s["paused"] = g_inspector->Paused();
        s["speed"] = g_inspector->Speed();
        s["selected"] = g_inspector->Selected() ? g_inspector->Selected()->Path() : std::string();
        s["pending"] = g_inspector->Editor().PendingCount();
    }
    // With no inspector nothing was assigned, so the reply is the JSON text null.
    g_reply = s.dump();
    return g_reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* ballstream_inspector_edit(const char* path, const char* type,
                                                           const char* field, const char* value) {
    // An empty reply means the edit succeeded, so the last call's text must go first.
    g_reply.clear();
    if (!g_inspector || !g_engine) return "no inspector";
    engine::GameObject* object = nullptr;
    if (*path) {
        object = g_engine->Find(path);
    } else {
        for (engine::Scene* scene : g_engine->Scenes())
            for (engine::GameObject* root : scene->Roots())
                if (!object) object = FirstWith(*root, type);
    }
    if (!object) return (g_reply = std::string("no object ") + (*path ? path : type)).c_str();
    engine::EditTarget target{object};
    const std::string t = type;
    // "Transform" is handled before the component lookup, and an empty type sets neither member of
    // the target.
    if (t == "Transform") {
        target.transform = true;
    } else if (!t.empty()) {
        target.component = ComponentOfType(*object, t);
        if (!target.component) return (g_reply = std::string(path) + " has no " + t).c_str();
    }
    // With exceptions off, bad JSON comes back as a discarded value. Text needs its own quotes: 3
    // parses, a bare red does not.
    const nlohmann::json parsed = nlohmann::json::parse(value, nullptr, false);
    if (parsed.is_discarded()) return (g_reply = std::string("not JSON: ") + value).c_str();
    // Selected only once the target and value have passed, so those earlier refusals leave the
    // selection alone.
    g_inspector->Select(object);
    std::string error;
    if (!g_inspector->Editor().SetField(target, field, parsed, error)) g_reply = error;
    return g_reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* ballstream_inspector_save() {
    g_reply = g_inspector ? g_inspector->SaveToContent() : "no inspector";
    return g_reply.c_str();
}
}
