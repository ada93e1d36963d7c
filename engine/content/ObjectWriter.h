#pragma once
// Writes scene objects back as the JSON entries ObjectReader builds from, through the registry; a
// whole engine can be dumped the same way (tests, the headless run's --dump, a debug overlay).
#include <vector>

#include "engine/content/Json.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class TypeRegistry;
class WriteContext;

class ObjectWriter {
public:
    /// One object with its components and children; references are paths from the context's roots.
    static void WriteObject(const GameObject& object, Json& out, WriteContext& ctx);
    /// A scene file: {"name": ..., "objects": [...]}.
    static void WriteScene(const Scene& scene, Json& out, const TypeRegistry& registry);
    /// Every object of the engine: {"scenes": [{"name", "buildIndex", "active", "objects"}], "persistent":
    /// [...]}.
    static void DumpEngine(Engine& engine, Json& out, const TypeRegistry& registry);
};

}  // namespace engine
