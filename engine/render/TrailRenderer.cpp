/*
 * Keeps a trail as a ring of dropped points plus a live head that follows the object. OnLateUpdate
 * expires old points, moves the head and drops a new point once the object has travelled far
 * enough. AppendGeometry then turns the points into a ribbon, fading width and colour by age. It
 * measures age against the time stored by the last OnLateUpdate.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/DynamicVertex.h"
#include "engine/render/Ribbon.h"

namespace engine {

void TrailRenderer::OnCreate() {
    Renderer::OnCreate();
    _ring.resize(static_cast<size_t>(std::max(2, maxPoints)));
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // An object switched back on (a pooled ball) starts a fresh trail where it is.
    Clear();
}

// The ring keeps its storage; resetting the indices is enough, as slots outside _first and _count
// are not read.
void TrailRenderer::Clear() {
    _first = 0;
    _count = 0;
    _hasHead = false;
}

size_t TrailRenderer::PositionCount() const {
    return _count + (_hasHead ? 1 : 0);
}

Vector3 TrailRenderer::GetPosition(size_t i) const {
    if (i < _count) return At(i).position;
    return _head;
}

void TrailRenderer::Drop(double now) {
    // Covers a drop before OnCreate has sized the ring; the modulo below needs a size above zero.
    if (_ring.empty()) _ring.resize(static_cast<size_t>(std::max(2, maxPoints)));
    // A full ring gives up its oldest point. With 64 slots and _first = 63, _first wraps to 0 and
    // the new point goes into slot 63.
    if (_count == _ring.size()) {
        _first = (_first + 1) % _ring.size();
        --_count;
    }
    _ring[(_first + _count) % _ring.size()] = Point{_head, now};
    ++_count;
}

void TrailRenderer::OnLateUpdate() {
    _now = engine().time().Elapsed();
    // Points older than `time` fade off the far end.
    while (_count > 0 && _now - At(0).born > time) {
        // Points are stored in order of birth, so expiry can stop at the first one young enough.
        _first = (_first + 1) % _ring.size();
        --_count;
    }
    Vector3 p = transform().Position();
    if (!emitting) {
        // The head stays where emission stopped until the last dropped point has expired. Emitting
        // again before then continues the same trail.
        _hasHead = _hasHead && _count > 0;
        return;
    }
    // The first point is dropped at once, so the strip has a fixed end to stretch from.
    if (!_hasHead) {
        _head = p;
        _hasHead = true;
        Drop(_now);
        return;
    }
    _head = p;
    if (_count == 0 || glm::length(p - At(_count - 1).position) >= minVertexDistance) Drop(_now);
}

void TrailRenderer::AppendGeometry(const Vector3& viewPosition, std::vector<RibbonPoint>& scratch,
                                   std::vector<DynamicVertex>& vertices,
                                   std::vector<uint32_t>& indices) const {
    scratch.clear();
    size_t n = PositionCount();
    if (n < 2) return;
    // Keeps the division below valid when time is zero or negative.
    float life = time > 1e-4f ? time : 1e-4f;
    for (size_t i = 0; i < n; ++i) {
        bool live = i >= _count;
        double born = live ? _now : At(i).born;
        // Age as a share of the lifetime: 0.15 s of 0.3 s gives 0.5, so a width running from 0.2
        // to 0 is 0.1 there. The live end has age 0.
        float t = static_cast<float>((_now - born) / life);
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        RibbonPoint rp;
        rp.position = live ? _head : At(i).position;
        rp.width = Lerp(startWidth, endWidth, t);
        rp.color = engine::Lerp(startColor, endColor, t);
        scratch.push_back(rp);
    }
    // The live end sits on the newest dropped point right after a drop; skip the duplicate.
    if (scratch.size() >= 2 && glm::length(scratch[n - 1].position - scratch[n - 2].position) < 1e-6f)
        scratch.pop_back();
    AppendRibbon(scratch.data(), scratch.size(), viewPosition, false, vertices, indices);
}

void TrailRenderer::Register(TypeRegistry& r) {
    r.RegisterComponent<TrailRenderer, Renderer>(
         "TrailRenderer", "Draws a fading ribbon behind its object as it moves (a ball's trail).")
        .BS_FIELD(time, "How long a point of the trail lives.", "s")
        .BS_FIELD(minVertexDistance, "How far the object travels before a new point is dropped.", "units")
        .BS_FIELD(startWidth, "Width at the object.", "units")
        .BS_FIELD(endWidth, "Width at the oldest end.", "units")
        .BS_FIELD(startColor, "Colour at the object, blended to the end colour at the oldest end.")
        .BS_FIELD(endColor, "Colour at the oldest end (a clear alpha fades the trail out).")
        .BS_FIELD(emitting,
                  "Drop new points; when false the trail stops growing and the existing points fade.")
        .BS_FIELD(maxPoints, "Most points kept, oldest dropped first; read when the trail is created.",
                  "points")
        .Range(2, 4096);
}

}  // namespace engine
