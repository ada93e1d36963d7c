/*
 * Keeps lists of raw, non-owning pointers to what is enabled, so an entry must be removed before
 * its object dies. At the start of a frame it passes the screen size to the cameras, and in the
 * late update it picks one live rig and moves the following cameras to it.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"

namespace engine {

void RenderWorld::Add(Renderer* r) {
    // Adding twice changes nothing, which keeps one entry per renderer and its slot correct.
    if (r->_world == this) return;
    auto& list = _renderers[static_cast<int>(r->_kind)];
    r->_world = this;
    r->_slot = list.size();
    list.push_back(r);
}

void RenderWorld::Remove(Renderer* r) {
    if (r->_world != this) return;
    auto& list = _renderers[static_cast<int>(r->_kind)];
    // Swap with the last entry: O(1), order does not matter to drawing (it sorts what it needs).
    size_t slot = r->_slot;
    if (slot < list.size() && list[slot] == r) {
        list[slot] = list.back();
        // The moved renderer must learn its new slot, or its own removal would fail the check
        // above. When r is itself the last entry, this writes the same slot back and the pop
        // removes it.
        list[slot]->_slot = slot;
        list.pop_back();
    }
    r->_world = nullptr;
    r->_slot = SIZE_MAX;
}

void RenderWorld::Add(Camera* c) {
    if (std::find(_cameras.begin(), _cameras.end(), c) == _cameras.end()) _cameras.push_back(c);
}
void RenderWorld::Remove(Camera* c) {
    _cameras.erase(std::remove(_cameras.begin(), _cameras.end(), c), _cameras.end());
}
void RenderWorld::Add(CameraRig* r) {
    // Removing first sends a rig that is added again to the back, which keeps the list free of
    // duplicates and ordered by enabling, as LiveRig needs.
    Remove(r);
    r->_enabledSequence = ++_rigSequence;
    _rigs.push_back(r);
}
void RenderWorld::Remove(CameraRig* r) {
    _rigs.erase(std::remove(_rigs.begin(), _rigs.end(), r), _rigs.end());
}
void RenderWorld::Add(const IOutline* o) {
    if (std::find(_outlines.begin(), _outlines.end(), o) == _outlines.end()) _outlines.push_back(o);
}
void RenderWorld::Remove(const IOutline* o) {
    _outlines.erase(std::remove(_outlines.begin(), _outlines.end(), o), _outlines.end());
}

Camera* RenderWorld::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : _cameras) {
        // The first tagged camera wins whatever its depth. Among untagged ones the strict
        // comparison keeps the earlier of two equal depths.
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

CameraRig* RenderWorld::LiveRig() const {
    CameraRig* best = nullptr;
    // The >= lets the later of two equals win: priorities 10, 20, 20 in list order give the third
    // rig.
    for (CameraRig* r : _rigs)
        if (!best || r->priority >= best->priority) best = r;
    return best;
}

void RenderWorld::OnFrameBegin() {
    if (!_engine || _cameras.empty()) return;
    if (TouchInput* input = _engine->GetSystem<TouchInput>())
        for (Camera* c : _cameras) c->SetPixelSize(input->ScreenSize());
}

void RenderWorld::OnLateUpdate() {
    CameraRig* live = LiveRig();
    if (!live) return;
    // Unscaled time keeps the follow motion independent of the game's time scale.
    float dt = _engine ? _engine->time().UnscaledDeltaTime() : 0.0f;
    for (Camera* c : _cameras)
        if (c->followRig) c->FollowRig(*live, dt);
}

}  // namespace engine
