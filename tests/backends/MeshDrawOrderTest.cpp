// The order of a frame's mesh draws: opaque draws nearest first with their instances kept together,
// the background behind everything last; transparent ones back to front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/gl/MeshDrawOrder.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Material.h"

using namespace engine;

namespace {

struct Scene {
    Material background{Shader::Gradient, "Background"}, balls{Shader::Lit, "Balls"},
        boxes{Shader::Lit, "Boxes"}, overlay{Shader::Unlit, "Overlay"};
    Mesh quad, sphere, cube;
    Scene() { overlay.renderQueue = 1; }
    std::string Name(const MeshItem& it) const {
        return it.material->name + "@" + std::to_string(static_cast<int>(it.depth));
    }
    std::vector<std::string> Names(const std::vector<MeshItem>& items) const {
        std::vector<std::string> out;
        for (const MeshItem& it : items) out.push_back(Name(it));
        return out;
    }
};

MeshItem Item(const Material& m, const Mesh& mesh, float depth) {
    return {&m, &mesh, Matrix4(1.0f), depth};
}

TEST(MeshDrawOrderTest, OpaqueDrawsGoNearestFirstWithTheirInstancesTogether) {
    Scene s;
    std::vector<MeshItem> items = {
        Item(s.overlay, s.quad, 1), Item(s.balls, s.sphere, 9), Item(s.background, s.quad, 50),
        Item(s.boxes, s.cube, 4),   Item(s.balls, s.sphere, 3), Item(s.boxes, s.cube, 5),
        Item(s.balls, s.sphere, 6),
    };
    SortOpaque(items);
    // The balls reach nearest (3, listed after a farther one), then the boxes (4); the background at the
    // back comes last of its queue and the later queue after it, near as it is.
    EXPECT_EQ(s.Names(items), (std::vector<std::string>{"Balls@3", "Balls@6", "Balls@9", "Boxes@4", "Boxes@5",
                                                        "Background@50", "Overlay@1"}));
}

TEST(MeshDrawOrderTest, TransparentDrawsGoFarthestFirstWithinTheirQueue) {
    Scene s;
    std::vector<MeshItem> items = {Item(s.overlay, s.quad, 9), Item(s.balls, s.sphere, 3),
                                   Item(s.boxes, s.cube, 7), Item(s.balls, s.sphere, 5)};
    SortTransparent(items);
    EXPECT_EQ(s.Names(items), (std::vector<std::string>{"Boxes@7", "Balls@5", "Balls@3", "Overlay@9"}));
}

}  // namespace
