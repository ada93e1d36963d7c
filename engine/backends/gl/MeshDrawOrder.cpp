#include "engine/backends/gl/MeshDrawOrder.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace engine {

void SortOpaque(std::vector<MeshItem>& items) {
    // Nearest first, so what lies behind (the full-screen background last of all) fails the depth test
    // instead of being shaded and then painted over. Two plain sorts rather than a stable one: a stable
    // sort takes a fresh buffer every frame.
    auto sameDraw = [](const MeshItem& a, const MeshItem& b) {
        return a.material->renderQueue == b.material->renderQueue && a.material == b.material &&
               a.mesh == b.mesh;
    };
    std::sort(items.begin(), items.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.depth < b.depth;
    });
    for (size_t i = 0; i < items.size(); ++i)
        items[i].groupDepth =
            i > 0 && sameDraw(items[i - 1], items[i]) ? items[i - 1].groupDepth : items[i].depth;
    std::sort(items.begin(), items.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        if (a.groupDepth != b.groupDepth) return a.groupDepth < b.groupDepth;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.depth < b.depth;
    });
}

void SortTransparent(std::vector<MeshItem>& items) {
    std::sort(items.begin(), items.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        return a.depth > b.depth;
    });
}

}  // namespace engine
