#pragma once
// The inspector on the page (its own build of the page, loaded for ?inspect=1): the canvas's input
// goes to the inspector first, a file saved to content is offered as a download (a page cannot write
// the source tree), and heap allocations are counted for its stats. Exported to JavaScript for the
// browser test: ballstream_inspector_state() (a JSON text: open, paused, speed, the selected object,
// the pending edits), ballstream_inspector_edit(object path, type, field, JSON value), which selects
// the object and edits a field as the fields panel does ("" for the object's own fields, "Transform"
// for its transform, else a component's registered type name; an empty path takes the first object
// with a component of that type), and ballstream_inspector_save(), the panel's save.
#include <string>

#include "engine/backends/web/WebCanvas.h"

namespace engine {
class Engine;
class Inspector;
class TypeRegistry;
}  // namespace engine

namespace web {

class InspectorPage final : public engine::CanvasInputFilter {
public:
    /// Takes the input for `inspector`, which inspects `engine` with the types of `registry`.
    InspectorPage(engine::Inspector& inspector, engine::Engine& engine, const engine::TypeRegistry& registry);
    ~InspectorPage() override;
    InspectorPage(const InspectorPage&) = delete;
    InspectorPage& operator=(const InspectorPage&) = delete;

    bool Pointer(int phase, int finger, float cssX, float cssY) override;
    bool Key(const std::string& engineName, bool down) override;
    void Text(const char* utf8) override;

    /// Heap allocations (operator new) since the page started.
    static long Allocations();

private:
    engine::Inspector* _inspector;
};

}  // namespace web
