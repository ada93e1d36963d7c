/*
 * Keeps an object's components and active flag, and hands each change to the engine, which runs
 * the hooks. Scene, path and activity depend on the parent chain, so they are worked out by
 * walking up the transforms or by asking the engine to refresh.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : _engine(&engine), _name(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    _components.clear();
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->_transform.Parent()) g = &g->_transform.Parent()->gameObject();
    return g->_scene;
}

GameObject* GameObject::ParentObject() const {
    return _transform.Parent() ? &_transform.Parent()->gameObject() : nullptr;
}

std::string GameObject::Path() const {
    std::string path = _name;
    for (GameObject* p = ParentObject(); p; p = p->ParentObject()) path = p->_name + "/" + path;
    return path;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    GameObject* parent = ParentObject();
    // A root has no parent to hold it back, so it counts as having an active one.
    _engine->RefreshActive(this, parent ? parent->_activeInHierarchy : true);
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
    Component* c = component.get();
    // Owner and hook mask must be set before the engine is told, because outside a build it
    // creates and enables the component at once.
    c->_owner = this;
    c->_hooks = hooks;
    _components.push_back(std::move(component));
    _engine->OnComponentAttached(c);
}

bool GameObject::HearsContacts() const {
    for (auto& c : _components)
        if (c->IsAlive() && c->HearsContacts()) return true;
    return false;
}

bool GameObject::ComponentUsable(const Component* c) {
    return c->IsAlive();
}

}  // namespace engine
