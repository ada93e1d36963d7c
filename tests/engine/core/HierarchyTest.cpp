/*
 * Covers the object tree of an Engine: component lookup, transforms through parents, sibling
 * order, destruction and scene unloading. Tests build small trees with CreateObject and
 * AddComponent, then read them back through lookups, world poses or Ref handles. Component tags
 * are plain numbers, so a result shows which component was found and in what order. Destroy takes
 * effect in a later Step, whereas DestroyImmediate and UnloadScene have emptied the references by
 * the time they return, and the tests rely on that difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Not derived from Component, so a lookup by this type has to find components through an interface
// they implement beside their Component base.
class ISetupLike {
public:
    virtual ~ISetupLike() = default;
    virtual int Tag() const = 0;
};

class Module : public Component, public ISetupLike {
public:
    explicit Module(int tag) : _tag(tag) {}
    int Tag() const override { return _tag; }

private:
    int _tag;
};

// Carries no interface, so lookups by ISetupLike must pass over it, and it serves as a second type
// to search for.
class Other : public Component {};

// A component whose Object part does not start the object, so a pointer to it and to its Object differ.
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {};
};
class Shifted : public Padding, public Component {
public:
    explicit Shifted(int t) : tag(t) {}
    int tag;
};

// GoogleTest builds a new fixture for each test, so every test starts with an engine of its own.
struct HierarchyTest : ::testing::Test {
    Engine engine;
};

TEST_F(HierarchyTest, InterfaceLookupsFollowHierarchyOrderAndInactiveOnRequest) {
    // root(1, other, 2) -> a(3) -> a1(4) ; root -> b[inactive](5)
    GameObject* root = engine.CreateObject("Root");
    root->AddComponent<Module>(1);
    root->AddComponent<Other>();
    root->AddComponent<Module>(2);
    GameObject* a = engine.CreateObject("A", &root->transform());
    a->AddComponent<Module>(3);
    GameObject* a1 = engine.CreateObject("A1", &a->transform());
    a1->AddComponent<Module>(4);
    GameObject* b = engine.CreateObject("B", &root->transform());
    b->AddComponent<Module>(5);
    b->SetActive(false);

    auto tags = [](const std::vector<ISetupLike*>& v) {
        std::vector<int> out;
        for (auto* m : v) out.push_back(m->Tag());
        return out;
    };
    // The order is depth first: Root's own components as added, then A, then A's child A1, and
    // only then A's sibling B.
    EXPECT_EQ(tags(root->GetComponentsInChildren<ISetupLike>(true)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(tags(root->GetComponentsInChildren<ISetupLike>(false)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(root->GetComponent<ISetupLike>()->Tag(), 1);
    // The search climbs from A1 through A, neither of which has an Other, and finds the one on
    // Root.
    EXPECT_EQ(a1->GetComponentInParent<Other>(), root->GetComponent<Other>());
    // Inactive objects are left out by default even when the search starts on one, so B does not
    // find its own Module unless asked to.
    EXPECT_EQ(b->GetComponentInChildren<ISetupLike>(), nullptr);
    EXPECT_EQ(b->GetComponentInChildren<ISetupLike>(true)->Tag(), 5);
    EXPECT_EQ(engine.FindObjectsOfType<Module>(true).size(), 5u);
    // A path is followed down from a root, while a bare name also finds an object deeper in the
    // tree.
    EXPECT_EQ(engine.Find("Root/A/A1"), a1);
    EXPECT_EQ(engine.Find("A1"), a1);
    EXPECT_EQ(engine.Find("B"), nullptr) << "inactive objects are not found by name";
}

TEST_F(HierarchyTest, WorldAndLocalPosesThroughParents) {
    GameObject* parent = engine.CreateObject("P");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = engine.CreateObject("C", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    // The parent's scale, rotation and position apply in that order: (1, 0, 0) doubles to (2, 0,
    // 0), a quarter turn about z makes it (0, 2, 0), and adding (10, 0, 0) gives (10, 2, 0).
    Vector3 p = child->transform().Position();
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    // Right of a child turned 90 degrees about z points up.
    Vector3 r = child->transform().Right();
    EXPECT_NEAR(r.y, 1.0f, 1e-5f);

    // A world position has to be carried back through the parent's pose into a local one, so
    // reading it again checks both directions.
    child->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(glm::length(child->transform().Position()), 0.0f, 1e-5f);

    // Re-parenting to the root keeps the world pose.
    child->transform().SetPosition({3, 4, 0});
    // Without a parent, local and world values coincide, so the scale of 2 and the 90 degrees
    // inherited until now must move into the child's own local values.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().LocalPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(child->transform().LocalScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(child->transform().EulerAngles().z, 90.0f, 1e-3f);
}

TEST(EulerTest, RoundTripsAndAxisConventions) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {45, 0, 0}, {0, 270, 0}, {300, 45, 120}, {0, 0, 359}};
    for (const Vector3& e : cases) {
        Vector3 back = ToEuler(FromEuler(e));
        // Rotations are compared instead of angles because different Euler triples can describe
        // the same turn. A quaternion and its negative are also the same rotation, hence the
        // absolute value of the dot product.
        Quaternion a = FromEuler(e), b = FromEuler(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // A quarter turn about z takes right to up; about y takes forward to right.
    Vector3 v = FromEuler({0, 0, 90}) * Vec3::Right;
    EXPECT_NEAR(v.y, 1.0f, 1e-5f);
    v = FromEuler({0, 90, 0}) * Vec3::Forward;
    EXPECT_NEAR(v.x, 1.0f, 1e-5f);
    // The difference takes the short way round: from 350 to 10 is 20, not -340, and the sign gives
    // the direction.
    EXPECT_NEAR(DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(DeltaAngle(10.0f, 350.0f), -20.0f, 1e-4f);
}

TEST_F(HierarchyTest, DirectionSettersPointTheAxisWhateverTheRotationWas) {
    GameObject* parent = engine.CreateObject("Parent");
    // The setters take world directions, so the parent's turn must be cancelled out for the axis
    // to land where asked.
    parent->transform().SetEulerAngles({0, 0, 30});
    GameObject* g = engine.CreateObject("G", &parent->transform());
    g->transform().SetLocalEulerAngles({10, 20, 40});
    // The list holds a vector that is not of unit length and both vertical directions, which leave
    // SetForward no sideways hint from the world's up. Each call starts from the rotation the
    // previous one left.
    const Vector3 directions[] = {{1, 1, 0}, {0, -3, 0}, {0, 1, 0}, {-1, 0, 0.5f}};
    auto near = [](const Vector3& a, const Vector3& b) { return glm::length(a - b) < 1e-4f; };
    for (const Vector3& d : directions) {
        Vector3 n = glm::normalize(d);
        g->transform().SetUp(d);
        EXPECT_TRUE(near(g->transform().Up(), n)) << "up " << d.x << "," << d.y << "," << d.z;
        g->transform().SetRight(d);
        EXPECT_TRUE(near(g->transform().Right(), n)) << "right " << d.x << "," << d.y << "," << d.z;
        g->transform().SetForward(d);
        EXPECT_TRUE(near(g->transform().Forward(), n)) << "forward " << d.x << "," << d.y << "," << d.z;
    }
    // The shortest turn: pointing up sideways in the play plane leaves forward where it was.
    g->transform().SetUp({1, 0, 0});
    // The loop left forward along (-1, 0, 0.5), so getting Vec3::Forward here shows the turn is
    // measured from no rotation, not from the current one.
    EXPECT_TRUE(near(g->transform().Forward(), Vec3::Forward));
    // Forward keeps up as close to the world's up as it can.
    g->transform().SetForward({1, 0, 0});
    // This forward is at right angles to the world's up, so up can match it exactly.
    EXPECT_TRUE(near(g->transform().Up(), Vec3::Up));
    // A zero direction leaves no rotation.
    g->transform().SetUp({0, 0, 0});
    // These are world axes, so the result is no rotation in the world, even under a parent turned
    // by 30 degrees.
    EXPECT_TRUE(near(g->transform().Up(), Vec3::Up));
    EXPECT_TRUE(near(g->transform().Right(), Vec3::Right));
}

TEST_F(HierarchyTest, SiblingOrderAndVersionTracksParentMoves) {
    GameObject* p = engine.CreateObject("P");
    GameObject* a = engine.CreateObject("A", &p->transform());
    GameObject* b = engine.CreateObject("B", &p->transform());
    GameObject* c = engine.CreateObject("C", &p->transform());
    // The order A, B, C becomes B, C, A, and moving C to index 0 below makes it C, B, A.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(p->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().SiblingIndex(), 2);
    c->transform().SetSiblingIndex(0);
    EXPECT_EQ(p->transform().GetChild(0), &c->transform());

    // Only inequality is tested: the child's version must change when a parent moves, although the
    // child's local values stay the same.
    uint64_t before = a->transform().Version();
    p->transform().SetPosition({1, 2, 3});
    EXPECT_NE(a->transform().Version(), before);

    // Roots have a sibling order of their own.
    GameObject* r2 = engine.CreateObject("R2");
    // R2 was created after P, so it reaches the front of the root list only through this call.
    r2->transform().SetAsFirstSibling();
    EXPECT_EQ(engine.ActiveScene().Roots().front(), r2);
}

TEST_F(HierarchyTest, DestroyingAParentTakesTheSubtreeAndRefsSeeIt) {
    GameObject* p = engine.CreateObject("P");
    GameObject* c = engine.CreateObject("C", &p->transform());
    Other* comp = c->AddComponent<Other>();
    Ref<GameObject> cref(c);
    Ref<Other> compRef(comp);
    size_t before = engine.ObjectCount();
    engine.Destroy(p);
    EXPECT_TRUE(cref) << "deferred";
    // The mark reaches the child as soon as its parent is destroyed, while the references stay
    // valid until the Step below.
    EXPECT_TRUE(c->IsBeingDestroyed());
    engine.Step(0.016f);
    EXPECT_FALSE(cref);
    EXPECT_FALSE(compRef);
    // The two are P and C; the component on C is not counted as an object.
    EXPECT_EQ(engine.ObjectCount(), before - 2);
}

TEST_F(HierarchyTest, RefsIntoAForwardedTreeReadAsTheCounterpartsOnceItIsDestroyed) {
    // Dup(Shifted 1, Other, Module 2) -> A(Module 3), A(Module 4), Extra(Other)
    // Orig(Module 20, Other, Shifted 10) -> A(Module 30), A(Module 40)
    auto tree = [&](const char* name, int scale, bool extra) {
        GameObject* root = engine.CreateObject(name);
        // The two trees hold the same component types in opposite order, so matching components by
        // position would pair a Shifted with a Module.
        if (scale == 1) {
            root->AddComponent<Shifted>(1);
            root->AddComponent<Other>();
            root->AddComponent<Module>(2);
        } else {
            root->AddComponent<Module>(20);
            root->AddComponent<Other>();
            root->AddComponent<Shifted>(10);
        }
        // Both children are named "A", so the name alone cannot pair them. Their tags are 3 and 4
        // in one tree, 30 and 40 in the other.
        for (int i = 3; i <= 4; ++i)
            engine.CreateObject("A", &root->transform())->AddComponent<Module>(i * scale);
        if (extra) engine.CreateObject("Extra", &root->transform())->AddComponent<Other>();
        return root;
    };
    GameObject* dup = tree("Dup", 1, true);
    GameObject* orig = tree("Orig", 10, false);
    GameObject* secondA = &dup->transform().GetChild(1)->gameObject();
    Ref<GameObject> dupRef(dup), secondARef(secondA);
    Ref<Shifted> shiftedRef(dup->GetComponent<Shifted>());
    Ref<Module> moduleRef(dup->GetComponent<Module>()), secondModuleRef(secondA->GetComponent<Module>());
    Ref<Other> extraRef(dup->transform().GetChild(2)->gameObject().GetComponent<Other>());
    // Never part of a forwarded tree, so its reference must simply become empty when the object is
    // destroyed.
    Ref<GameObject> plainRef(engine.CreateObject("Plain"));

    // Returns the paths in the first tree that have no counterpart in the second; forwarding still
    // goes ahead for the rest.
    EXPECT_EQ(engine.ForwardReferences(*dup, *orig), std::vector<std::string>{"Dup/Extra"});
    EXPECT_EQ(secondModuleRef->Tag(), 4) << "a live target is read as itself";
    engine.DestroyImmediate(dup);
    engine.DestroyImmediate(plainRef.Get());
    EXPECT_EQ(dupRef.Get(), orig);
    EXPECT_EQ(secondARef.Get(), &orig->transform().GetChild(1)->gameObject())
        << "same-named siblings by rank";
    EXPECT_EQ(moduleRef->Tag(), 20) << "components by type, wherever they stand";
    EXPECT_EQ(secondModuleRef->Tag(), 40);
    // Stops the test if the reference is empty, because it is dereferenced below.
    ASSERT_TRUE(shiftedRef);
    EXPECT_EQ(shiftedRef.Get(), orig->GetComponent<Shifted>());
    EXPECT_EQ(shiftedRef->tag, 10);
    EXPECT_FALSE(extraRef) << "nothing stands in for what the original lacks";
    EXPECT_FALSE(plainRef);

    engine.DestroyImmediate(orig);
    EXPECT_FALSE(dupRef) << "gone with its successor";
    EXPECT_FALSE(moduleRef);
}

TEST_F(HierarchyTest, UnloadSceneKeepsPersistentObjects) {
    Scene& s = engine.CreateScene("Level", 1);
    // The objects created from here on belong to this scene, which is what makes "Drop" go when it
    // is unloaded.
    engine.SetActiveScene(s);
    GameObject* keep = engine.CreateObject("Keep");
    // Moves the object into the persistent scene, so it no longer belongs to the scene being
    // unloaded.
    engine.DontDestroyOnLoad(keep);
    GameObject* drop = engine.CreateObject("Drop");
    Ref<GameObject> dropRef(drop);
    engine.UnloadScene(s);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(engine.Find("Keep"), keep);
    EXPECT_EQ(keep->scene(), &engine.PersistentScene());
}

}  // namespace
