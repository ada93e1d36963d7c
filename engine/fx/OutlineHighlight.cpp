#include "engine/fx/OutlineHighlight.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void OutlineHighlight::OnEnable() {
    RenderWorld::Of(engine()).Add(this);
}

void OutlineHighlight::OnDisable() {
    if (RenderWorld* w = engine().GetSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace engine
