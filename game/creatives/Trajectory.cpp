/*
 * Lays a preview path over a fixed set of dot objects, pairing dot i with point i. Points beyond
 * the last dot are not shown, and empty dot slots are skipped.
 */
#include "game/creatives/Trajectory.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {
void Show(engine::GameObject* dot, bool active) {
    // Only a real change of state reaches SetActive, as the preview is refreshed repeatedly during
    // one pull.
    if (dot && dot->ActiveSelf() != active) dot->SetActive(active);
}
}  // namespace

void Trajectory::UpdatePoints(const std::vector<engine::Vector3>& path) {
    const size_t n = path.size();
    for (size_t i = 0; i < points.size(); ++i) {
        engine::GameObject* dot = points[i];
        if (!dot) continue;
        if (i >= n) {
            Show(dot, false);
            continue;
        }
        dot->transform().SetPosition(path[i]);
        Show(dot, true);
        // Since i stays below n, the far size is approached but not reached: 0.25 to 0.1 over 50
        // points ends at 0.103.
        const float scale = size.x + (size.y - size.x) * static_cast<float>(i) / static_cast<float>(n);
        dot->transform().SetLocalScale(engine::Vector3(scale));
    }
}

void Trajectory::SetActive(bool active) {
    for (engine::GameObject* dot : points) Show(dot, active);
}

void Trajectory::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Trajectory>("Trajectory", "A dotted preview of a shot's path.")
        .BS_FIELD(points, "The dot objects, nearest first.")
        .BS_FIELD(size, "Dot scale at the start (x) and the end (y) of the path.", "x");
}

}  // namespace game
