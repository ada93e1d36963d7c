#pragma once
// A scene: a named set of root objects. Objects marked to survive scene loads live in the engine's
// persistent scene instead.
#include <string>
#include <vector>

#include "engine/core/SiblingList.h"

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    /// Index in the build list, -1 when the scene is not part of it.
    int BuildIndex() const { return _buildIndex; }
    /// Root objects in sibling order.
    const std::vector<GameObject*>& Roots() const { return _roots.Items(); }
    bool IsLoaded() const { return _loaded; }

private:
    friend class Engine;
    friend class Transform;
    std::string _name;
    int _buildIndex;
    bool _loaded = true;
    SiblingList<GameObject> _roots;
};

}  // namespace engine
