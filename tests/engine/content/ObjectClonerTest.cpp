/*
 * Copies a small object tree and checks where each reference in the copy leads. BuildTemplate
 * makes a tree whose fields point at itself, at its two same-named children and at an object
 * outside. The tests then clone it and compare by address: inside references must move to the
 * copy, outside ones must stay. The journal shows that creation hooks ran after the references
 * were set.
 */
#include "engine/content/ObjectCloner.h"

#include "ContentFixture.h"
#include "engine/ui/Button.h"

using namespace engine;
using namespace contenttest;

namespace {

class ObjectClonerTest : public ContentTest {
protected:
    // Template/Twin(a), Template/Twin(b): two children of one name, which paths cannot tell apart.
    GameObject* BuildTemplate(GameObject* outsider) {
        GameObject* root = engine->CreateObject("Template");
        GameObject* first = engine->CreateObject("Twin", &root->transform());
        GameObject* second = engine->CreateObject("Twin", &root->transform());
        second->transform().SetLocalPosition({0, 2, 0});
        auto* m = root->AddComponent<Mover>();
        m->label = "answer";
        m->count = 3;
        m->mode = Mode::Fast;
        // The pointer goes to the second Twin and the Ref below to the first, so a copy that
        // looked children up by name would get one of them wrong.
        m->target = second;
        m->targetRef = first;
        m->other = m;
        // One list holds both an inside and an outside reference, so the choice has to be made per
        // element.
        m->others = {second->AddComponent<Mover>(), outsider->GetComponent<Mover>()};
        m->otherRef = outsider->GetComponent<Mover>();
        m->onHit.AddCall(m, "Ping", Registry());
        auto* p1 = first->AddComponent<Probe>();
        auto* p2 = second->AddComponent<Probe>();
        p1->id = "first";
        // The two probes refer to each other. Whichever is copied first, its peer does not exist
        // yet, so references can only be set once both copies are made.
        p1->peer = p2;
        p2->id = "second";
        p2->peer = p1;
        root->SetActive(false);
        return root;
    }
};

TEST_F(ObjectClonerTest, ReferencesInsideTheCopyPointIntoItAndOutsideOnesStay) {
    GameObject* outsider = engine->CreateObject("Outsider");
    outsider->AddComponent<Mover>();
    GameObject* parent = engine->CreateObject("Layout");
    GameObject* original = BuildTemplate(outsider);
    original->transform().SetParent(&parent->transform(), false);
    // Gives the original a later sibling. Template is 0 and After is 1, so a copy added at the end
    // is 2, while one placed next to its original would be 1.
    engine->CreateObject("After", &parent->transform());
    // Drops what the original's probes wrote, leaving room for the copy's entries alone.
    journal.clear();

    GameObject* copy = ObjectCloner::Clone(*original, &parent->transform(), Registry(), assets);
    ASSERT_NE(copy, nullptr);
    // A reference that could not be carried over must not be passed off with a warning.
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Warning) << line.text;
    EXPECT_EQ(copy->transform().Parent(), &parent->transform());
    EXPECT_EQ(copy->transform().SiblingIndex(), 2) << "appended after every sibling";
    EXPECT_FALSE(copy->ActiveSelf()) << "the copy keeps the original's active flag";
    ASSERT_EQ(copy->transform().ChildCount(), 2);
    GameObject* first = &copy->transform().GetChild(0)->gameObject();
    GameObject* second = &copy->transform().GetChild(1)->gameObject();
    EXPECT_NEAR(second->transform().LocalPosition().y, 2.0f, 1e-6f);

    auto* m = copy->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->label, "answer");
    EXPECT_EQ(m->count, 3);
    EXPECT_EQ(m->mode, Mode::Fast);
    EXPECT_EQ(m->target, second) << "the second of two same-named children, in the copy";
    EXPECT_EQ(m->targetRef.Get(), first);
    EXPECT_EQ(m->other, m);
    ASSERT_EQ(m->others.size(), 2u);
    EXPECT_EQ(m->others[0], second->GetComponent<Mover>());
    EXPECT_EQ(m->others[1], outsider->GetComponent<Mover>()) << "an outside reference stays";
    EXPECT_EQ(m->otherRef.Get(), outsider->GetComponent<Mover>());
    // One call on the copy has to raise the copy's count to 1 and leave the original's at 0.
    m->onHit.Invoke();
    EXPECT_EQ(m->pings, 1);
    EXPECT_EQ(original->GetComponent<Mover>()->pings, 0) << "the copy's event calls the copy";

    // The crossed pair must be crossed again between the copies, with no link back to the
    // original's probes.
    EXPECT_EQ(first->GetComponent<Probe>()->peer, second->GetComponent<Probe>());
    EXPECT_EQ(second->GetComponent<Probe>()->peer, first->GetComponent<Probe>());
    // Creation hooks ran once the copy was whole (inactive objects are created too).
    EXPECT_EQ(journal, (std::vector<std::string>{"first:create(peer=second)", "second:create(peer=first)"}));
    // The original is untouched.
    EXPECT_EQ(original->GetComponent<Mover>()->target, &original->transform().GetChild(1)->gameObject());
}

TEST_F(ObjectClonerTest, HandlersAddedInCodeAreNotCopiedAndARootCopyJoinsTheScene) {
    GameObject* original = engine->CreateObject("Button");
    auto* button = original->AddComponent<Button>();
    auto* m = original->AddComponent<Mover>();
    int codeCalls = 0;
    // OnClick and onClick differ only in their first letter. The first takes handlers from code,
    // the second holds authored calls made of a component and a method name.
    button->OnClick.Add([&] { ++codeCalls; });
    button->onClick.AddCall(m, "Ping", Registry());

    // With no parent given, the copy becomes a root object in the scene of its original.
    GameObject* copy = ObjectCloner::Clone(*original, nullptr, Registry(), assets);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().Parent(), nullptr);
    EXPECT_EQ(copy->scene(), original->scene());
    // One Mover on the original and one on the copy, both found by the engine's search.
    EXPECT_EQ(engine->FindObjectsOfType<Mover>().size(), 2u);
    copy->GetComponent<Button>()->Click();
    EXPECT_EQ(codeCalls, 0) << "a handler added in code belongs to the original only";
    EXPECT_EQ(copy->GetComponent<Mover>()->pings, 1) << "the authored call is copied, aimed at the copy";
    EXPECT_EQ(m->pings, 0);
}

}  // namespace
