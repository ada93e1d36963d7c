/*
 * Turns taps and drags into one entry per frame, stored backwards: PlayNext takes from the back,
 * and new gestures go in at the front so that they play after those already planned.
 */
#include "game/autoplay/FingerQueue.h"

#include <iterator>

namespace game {

bool FingerQueue::PlayNext(engine::InputScript::Sink& input) {
    if (_frames.empty()) return false;
    const Touch t = _frames.back();
    _frames.pop_back();
    if (t.kind == Touch::Kind::Down) input.Finger(kFinger, engine::FingerPhase::Down, t.at);
    if (t.kind == Touch::Kind::Move) input.Finger(kFinger, engine::FingerPhase::Move, t.at);
    if (t.kind == Touch::Kind::Up) input.Finger(kFinger, engine::FingerPhase::Up, t.at);
    // A Hold sends nothing but still uses up the frame.
    return true;
}

void FingerQueue::Tap(const engine::Vector2& at) {
    // Gestures play from the back.
    const Touch tap[] = {{Touch::Kind::Up, at}, {Touch::Kind::Hold, at}, {Touch::Kind::Down, at}};
    _frames.insert(_frames.begin(), std::begin(tap), std::end(tap));
}

void FingerQueue::Drag(const engine::Vector2& from, const engine::Vector2& to) {
    std::vector<Touch> drag;
    drag.push_back({Touch::Kind::Up, to});
    drag.push_back({Touch::Kind::Hold, to});
    // Pushed from the last step to the first, so a drag from x 100 to 180 plays as 110, 120 and so
    // on up to 180.
    for (int i = kDragFrames; i >= 1; --i)
        drag.push_back({Touch::Kind::Move, from + (to - from) * (static_cast<float>(i) / kDragFrames)});
    drag.push_back({Touch::Kind::Down, from});
    _frames.insert(_frames.begin(), drag.begin(), drag.end());
}

}  // namespace game
