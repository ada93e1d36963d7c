/*
 * Remembers the slot index of each tagged ball that enters the trigger and rewrites the label only
 * when that set grows.
 */
#include "demo/DemoCounter.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/ui/WorldText.h"

namespace demo {

void DemoCounter::OnStart() {
    Show();
}

void DemoCounter::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& ball = other.gameObject();
    if (!ball.CompareTag("Ball")) return;
    // insert() reports false for a ball already in the set, so one that bounces out and back in
    // neither counts twice nor rebuilds the text.
    if (_seen.insert(ball.Id().index).second) Show();
}

void DemoCounter::Show() {
    if (label) label->SetText(prefix + std::to_string(Count()));
}

void DemoCounter::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<DemoCounter>(
         "DemoCounter",
         "The demo's box: counts each ball that drops into its trigger, once, on a world label.")
        .BS_FIELD(label, "The world label the count is written on.")
        .BS_FIELD(prefix, "Written before the count.");
}

}  // namespace demo
