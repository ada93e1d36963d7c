#pragma once
// A scene object: name, tag, layer, active state, a transform and its components in order.
// Created and destroyed through the Engine; owns its components.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ComponentHooks.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Engine;
class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    /// Physics and camera layer, 0..31.
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

    /// The object's own active flag.
    bool ActiveSelf() const { return _activeSelf; }
    /// Active itself and every parent active.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activating runs enable hooks; deactivating runs disable hooks at once and stops the routines of
    /// every component below.
    void SetActive(bool active);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Engine& engine() const { return *_engine; }
    /// The scene the object belongs to (its root's scene).
    Scene* scene() const;

    /// True once Destroy has been asked for (the object may still exist until the end of the frame).
    bool IsBeingDestroyed() const { return _destroyRequested; }
    /// The path from the root, "Root/Child/Leaf".
    std::string Path() const;

    /// Adds a component of type T built from `args`; its hooks run as the Engine describes.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned), HooksOverriddenBy<T>());
        return raw;
    }

    /// The first component of type T (a class or an interface) on this object, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && ComponentUsable(c.get())) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    /// Every component of type T on this object, in order.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && ComponentUsable(c.get())) out.push_back(t);
        return out;
    }
    /// First T on this object or below it, depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) {
                found = t;
                return false;
            }
            return true;
        });
        return found;
    }
    /// Every T on this object and below it in hierarchy order: an object's own components in order,
    /// then each child in turn. Inactive objects only when asked.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
            return true;
        });
        return out;
    }
    /// First T on this object or one of its parents, nearest first; inactive objects only when asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->ParentObject()) {
            if (!includeInactive && !g->ActiveInHierarchy()) continue;
            if (T* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    /// True if a live component here overrides OnCollisionEnter or OnTriggerEnter.
    bool HearsContacts() const;

    /// All components, in order.
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    GameObject* ParentObject() const;

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    template <class>
    friend class SiblingList;
    GameObject(Engine& engine, std::string name);

    void Attach(std::unique_ptr<Component> component, uint8_t hooks);
    static bool ComponentUsable(const Component* c);
    // Calls fn(component) depth first; fn returns false to stop. Returns false if stopped.
    template <class F>
    bool VisitHierarchy(bool includeInactive, F&& fn) const {
        if (!includeInactive && !_activeInHierarchy) return true;
        for (auto& c : _components)
            if (ComponentUsable(c.get()) && !fn(c.get())) return false;
        for (Transform* child : _transform.Children())
            if (!child->gameObject().VisitHierarchy(includeInactive, fn)) return false;
        return true;
    }
    void RefreshActiveInHierarchy(bool parentActive);

    Engine* _engine;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    bool _inBuild = false;    // created inside an open build; hooks wait for the build's end
    Scene* _scene = nullptr;  // meaningful on roots; children follow their root
    size_t _slot = 0;         // index in the engine's object table
    size_t _siblingSlot = 0;  // in the scene's roots, kept by SiblingList
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine
