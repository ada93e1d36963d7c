/*
 * While developer tools are on and Left Shift is held, turns an Up or Down Arrow press into one
 * Step added to or removed from the ScoreManager's main score.
 */
#include "kit/modules/gameloop/GameDebugManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "kit/modules/score/ScoreData.h"
#include "kit/modules/score/ScoreManager.h"

namespace kit {

void GameDebugManager::OnUpdate() {
    if (!engine().DeveloperTools()) return;
    const auto* input = engine().GetSystem<engine::TouchInput>();
    if (!input || !input->GetKey(engine::Key::LeftShift)) return;
    // Looked up each time the shortcut keys are read, so without a manager or a main score the
    // arrows do nothing.
    ScoreManager* scores = ScoreManager::Instance();
    ScoreData* main = scores ? scores->MainScore() : nullptr;
    if (!main) return;
    if (input->GetKeyDown(engine::Key::UpArrow)) main->Add(Step);
    if (input->GetKeyDown(engine::Key::DownArrow)) main->Remove(Step);
}

void GameDebugManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<GameDebugManager>(
        "GameDebugManager",
        "Development keys for the main score: Left Shift with Up adds 10, with Down removes 10.");
}

}  // namespace kit
