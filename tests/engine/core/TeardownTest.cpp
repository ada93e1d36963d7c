// Removing objects from their parent or scene: the sibling order that remains, and the cost of taking
// many objects away, which must grow in step with their number.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

std::vector<std::string> Names(const std::vector<Transform*>& list) {
    std::vector<std::string> out;
    for (Transform* t : list) out.push_back(t->gameObject().Name());
    return out;
}

std::vector<std::string> Names(const std::vector<GameObject*>& list) {
    std::vector<std::string> out;
    for (GameObject* g : list) out.push_back(g->Name());
    return out;
}

// Destroys a named object when it is destroyed itself.
class TakesAlong : public Component {
public:
    std::string other;
    void OnDestroy() override {
        if (GameObject* g = engine().Find(other)) engine().DestroyImmediate(g);
    }
};

TEST(TeardownTest, SiblingOrderSurvivesRemovalsAnywhere) {
    Engine engine;
    GameObject* p = engine.CreateObject("P");
    std::vector<GameObject*> c;
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        c.push_back(engine.CreateObject(name, &p->transform()));
    Transform& t = p->transform();
    engine.DestroyImmediate(c[1]);
    engine.DestroyImmediate(c[3]);
    EXPECT_EQ(Names(t.Children()), (std::vector<std::string>{"a", "c", "e", "f"}));
    EXPECT_EQ(t.ChildCount(), 4u);
    EXPECT_EQ(t.GetChild(2), &c[4]->transform());
    EXPECT_EQ(c[5]->transform().SiblingIndex(), 3);
    EXPECT_EQ(t.Find("e"), &c[4]->transform());
    EXPECT_EQ(t.Find("b"), nullptr);

    // Moves, re-parenting and new children after removals keep one consistent order.
    engine.DestroyImmediate(c[0]);
    c[5]->transform().SetSiblingIndex(0);
    GameObject* g = engine.CreateObject("g", &t);
    engine.DestroyImmediate(c[2]);
    c[4]->transform().SetParent(nullptr);
    EXPECT_EQ(Names(t.Children()), (std::vector<std::string>{"f", "g"}));
    EXPECT_EQ(g->transform().SiblingIndex(), 1);
    EXPECT_EQ(c[4]->transform().SiblingIndex(), 1) << "the last root after P";

    // The same for roots, with a destroy hook that takes another root along.
    Scene& scene = engine.ActiveScene();
    std::vector<GameObject*> r;
    for (const char* name : {"r0", "r1", "r2", "r3"}) r.push_back(engine.CreateObject(name));
    r[0]->AddComponent<TakesAlong>()->other = "r2";
    engine.DestroyImmediate(r[0]);
    EXPECT_EQ(Names(scene.Roots()), (std::vector<std::string>{"P", "e", "r1", "r3"}));
    r[3]->transform().SetAsFirstSibling();
    EXPECT_EQ(Names(scene.Roots()), (std::vector<std::string>{"r3", "P", "e", "r1"}));
    EXPECT_EQ(r[1]->transform().SiblingIndex(), 3);
}

TEST(TeardownTest, HooksDuringAnUnloadSeeOnlyLiveObjects) {
    Engine engine;
    // Each object's destroy hook looks at the scene: no object destroyed before it is still listed.
    struct Looks : Component {
        std::vector<size_t>* counts;
        void OnDestroy() override { counts->push_back(gameObject().scene()->Roots().size()); }
    };
    Scene& scene = engine.ActiveScene();
    std::vector<size_t> counts;
    for (int i = 0; i < 4; ++i) engine.CreateObject("o")->AddComponent<Looks>()->counts = &counts;
    engine.UnloadScene(scene);
    EXPECT_EQ(counts, (std::vector<size_t>{4, 3, 2, 1}));
}

// Processor seconds `run` takes on this thread, best of three: the machine is shared, and other
// programs only ever make a run slower.
double Seconds(const std::function<void()>& run) {
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        double start = now();
        run();
        best = std::min(best, now() - start);
    }
    return best;
}

TEST(TeardownTest, TakingManyObjectsAwayCostsInStepWithTheirNumber) {
    struct Case {
        const char* name;
        bool children;  // under one parent, or roots of the scene
        std::function<void(Engine&, std::vector<GameObject*>&)> remove;
    };
    const Case cases[] = {
        {"engine end", false, [](Engine&, std::vector<GameObject*>&) {}},
        {"scene unload", false, [](Engine& e, std::vector<GameObject*>&) { e.UnloadScene(e.ActiveScene()); }},
        {"each at once, first first", false,
         [](Engine& e, std::vector<GameObject*>& made) {
             for (GameObject* g : made) e.DestroyImmediate(g);
         }},
        {"children at the frame's end", true,
         [](Engine& e, std::vector<GameObject*>& made) {
             for (GameObject* g : made) e.Destroy(g);
             e.Step(1.0f / 60.0f);
         }},
        {"the parent with its children", true,
         [](Engine& e, std::vector<GameObject*>& made) {
             e.DestroyImmediate(&made[0]->transform().Parent()->gameObject());
         }},
    };
    for (const Case& c : cases) {
        auto time = [&](int n) {
            return Seconds([&] {
                auto e = std::make_unique<Engine>();
                GameObject* parent = c.children ? e->CreateObject("Parent") : nullptr;
                std::vector<GameObject*> made;
                for (int i = 0; i < n; ++i)
                    made.push_back(e->CreateObject("O", parent ? &parent->transform() : nullptr));
                c.remove(*e, made);
                e.reset();
            });
        };
        // 32 times the objects: about 32 times the time when linear (up to four times that as the
        // objects outgrow caches that other programs share), a thousand times when quadratic.
        double small = time(2500), large = time(80000);
        EXPECT_LT(large / small, 400.0)
            << c.name << ": " << small << " s for 2500, " << large << " s for 80000";
    }
}

}  // namespace
