/*
 * Plans at most one action per call, trying in a fixed order: a hint on show, a button learnt
 * earlier, then corners, gates and walls. Following a hint also unlocks the later steps:
 * _knowsCorners, _knowsGates and _knowsWalls open their loops, and _learntButtons lists what to
 * buy again. _touchedInChunk holds the keys of pieces already handled, which those loops pass
 * over, and is emptied when the chunk changes. Course gestures only go into the finger queue here;
 * later frames play them.
 */
#include "game/autoplay/NewcomerStrategy.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/autoplay/AutoplayContext.h"
#include "game/core/Level.h"
#include "game/core/UpgradeableValue.h"
#include "game/cornersystem/BounceCorner.h"
#include "game/creatives/BounceWall.h"
#include "game/gatesystem/FlexibleGate.h"
#include "game/gatesystem/FlexibleGateHandle.h"
#include "game/gatesystem/GatesManager.h"
#include "game/ui/ButtonHint.h"
#include "game/ui/BuyGateButton.h"
#include "game/ui/CourseHint.h"
#include "game/ui/SpawnBallButton.h"
#include "game/ui/UpgradeValueButton.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/ui/Hint.h"

namespace game {

namespace {

using engine::Vector2;
using engine::Vector3;

// Seconds a newcomer watches a hint before doing what it shows.
constexpr float kNewcomerWatches = 1.0f;

}  // namespace

// Does what a hint shows once the newcomer has watched it for a moment; later, each gate, corner and wall of
// a chunk once, as the hint showed it.
void NewcomerStrategy::Play() {
    Level* level = _context.CurrentLevel();
    if (!level) return;
    // Has to run before any insert below, or the new chunk's first key would be wiped. Only the
    // touched pieces are forgotten here, not what the hints taught.
    if (_context.chunk.Enter(*level, _context.Now())) _touchedInChunk.clear();
    for (kit::Hint* hint : _context.engine->FindObjectsOfType<kit::Hint>()) {
        // A hint that has shown for 0.6 s is left for a later call; from 1 s on it is followed.
        if (!hint->IsShowing() || hint->ShowingSeconds() < kNewcomerWatches) continue;
        if (auto* course = dynamic_cast<CourseHint*>(hint)) {
            Vector2 from, to;
            engine::Component* target = course->Target();
            // Both ends need a screen point before anything is learnt or marked, even for a tap,
            // which uses only the first.
            if (!target || !_context.view.ScreenPoint(course->GestureFrom(), from) ||
                !_context.view.ScreenPoint(course->GestureTo(), to))
                continue;
            engine::Log::Info("Bot => as the hint \"" + hint->gameObject().Name() + "\" shows");
            if (course->lesson == CourseLesson::TapCorner) {
                _knowsCorners = true;
                // Marked so that the corner loop below does not tap the hinted corner again in
                // this chunk.
                _touchedInChunk.insert(ObjectKey(*target));
                _context.fingers.Tap(from);
            } else {
                if (course->lesson == CourseLesson::DragHandle) {
                    _knowsGates = true;
                    _handleTravel = course->travel;
                    // The hint targets a handle but the gate loop below goes by gate, so the
                    // gate's key is the one stored.
                    if (auto* handle = dynamic_cast<FlexibleGateHandle*>(target))
                        if (handle->flexibleGate) _touchedInChunk.insert(ObjectKey(*handle->flexibleGate));
                }
                if (course->lesson == CourseLesson::SlideWall) {
                    _knowsWalls = true;
                    // Kept as the distance for sliding the other walls later.
                    _wallSlide = course->travel;
                    _touchedInChunk.insert(ObjectKey(*target));
                }
                _context.fingers.Drag(from, to);
            }
            return;
        }
        // When the button cannot be tapped, the search goes on to the next hint and nothing is
        // learnt from this one.
        if (dynamic_cast<ButtonHint*>(hint) &&
            _context.TapButton(hint->gameObject().Name().c_str(), &hint->gameObject())) {
            if (hint->GetComponent<SpawnBallButton>()) _context.tally.CountExtraBall();
            // The path identifies the button, so a pulse seen again does not list it twice.
            const std::string path = hint->gameObject().Path();
            if (std::none_of(_learntButtons.begin(), _learntButtons.end(),
                             [&](const LearntButton& b) { return b.path == path; }))
                _learntButtons.push_back({path, &hint->gameObject()});
            return;
        }
    }
    // A button a pulse once showed is bought again whenever there is money for it, a second apart.
    if (_context.wallet && _context.Now() - _lastRepeatBuy >= 1.0f)
        for (LearntButton& learnt : _learntButtons) {
            // The next level reloads the scene: the same button is then another object.
            if (!learnt.button) learnt.button = _context.engine->Find(learnt.path);
            engine::GameObject* button = learnt.button.Get();
            // Not found in the scene now: the entry stays listed, and its path is looked up again
            // on a later call.
            if (!button) continue;
            const float money = _context.wallet->CurrentAmount();
            // Stays false for a button with none of the three components below, so such a button
            // is not tapped again.
            bool affordable = false;
            if (auto* u = button->GetComponent<UpgradeValueButton>()) {
                const UpgradeableValue* value = u->upgradeableValue;
                affordable =
                    value && value->CanUpgrade() && money >= static_cast<float>(value->CurrentUpgradePrice());
            } else if (auto* b = button->GetComponent<SpawnBallButton>()) {
                affordable = money >= static_cast<float>(b->cost);
            } else if (button->GetComponent<BuyGateButton>()) {
                GatesManager* gates = _context.gatesManager.Get();
                affordable = gates && !gates->HasReachedMaxGates() &&
                             money >= static_cast<float>(gates->GetNextGatePrice());
            }
            // A button that is too dear or cannot be tapped does not end the search; the next
            // learnt one gets its chance.
            if (!affordable || !_context.TapButton((button->Name() + " again").c_str(), button)) continue;
            if (button->GetComponent<SpawnBallButton>()) _context.tally.CountExtraBall();
            // Set only after a tap went through, so a failed try does not start the one-second
            // pause.
            _lastRepeatBuy = _context.Now();
            return;
        }
    if (_knowsCorners)
        for (BounceCorner* corner : _context.engine->FindObjectsOfType<BounceCorner>()) {
            Vector2 at;
            // A corner passed over here is not marked, so a later call can still tap it once it is
            // clickable and clear of the UI.
            if (_touchedInChunk.contains(ObjectKey(*corner)) || !corner->control || !corner->CanClick() ||
                !_context.view.ScreenPoint(corner->transform().Position(), at) || _context.view.IsOverUI(at))
                continue;
            _touchedInChunk.insert(ObjectKey(*corner));
            engine::Log::Info("Bot => tap corner \"" + corner->gameObject().Name() + "\" as once shown");
            _context.fingers.Tap(at);
            return;
        }
    // Shown once how a shorter gate multiplies more, a player pulls in a handle of every gate of a
    // chunk as the finger did, once each, and leaves the finer tuning to the bot.
    if (_knowsGates)
        for (FlexibleGate* gate : _context.engine->FindObjectsOfType<FlexibleGate>()) {
            if (_touchedInChunk.contains(ObjectKey(*gate)) || !gate->IsInitialized() || gate->IsDragging() ||
                !gate->rightHandle || !gate->leftHandle)
                continue;
            const Vector3 from = gate->rightHandle->transform().Position();
            const Vector3 toOther = gate->leftHandle->transform().Position() - from;
            const float length = glm::length(toOther);
            // Handles that lie almost on each other give no direction to pull in, and the division
            // by length below needs a length above zero.
            if (length < 1e-3f) continue;
            // The pull is capped at 45% of the distance between the handles, short of the middle:
            // with a travel of 3, a gate 4 long is pulled in by 1.8 and a gate 10 long by the full
            // 3.
            const Vector3 to3 = from + toOther * (std::min(_handleTravel, length * 0.45f) / length);
            Vector2 at, to;
            if (!_context.view.ScreenPoint(from, at) || _context.view.IsOverUI(at) ||
                !_context.view.ScreenPoint(to3, to) || _context.view.IsOverUI(to))
                continue;
            // Marked only once both ends of the pull are known to be usable; until then the gate
            // stays a candidate.
            _touchedInChunk.insert(ObjectKey(*gate));
            engine::Log::Info("Bot => pull in gate \"" + gate->gameObject().Name() + "\" as once shown");
            _context.fingers.Drag(at, to);
            return;
        }
    // Reached only when no hint, button, corner or gate above took this call.
    if (_knowsWalls)
        for (BounceWall* wall : _context.engine->FindObjectsOfType<BounceWall>()) {
            Vector2 at, to;
            // The slide ends at this point moved by _wallSlide along x: from x 2 with a travel of
            // 1.5 it ends at 3.5, and a negative travel goes the other way.
            const Vector3 p = wall->transform().Position();
            if (_touchedInChunk.contains(ObjectKey(*wall)) || !_context.view.ScreenPoint(p, at) ||
                _context.view.IsOverUI(at) ||
                !_context.view.ScreenPoint(p + Vector3{_wallSlide, 0.0f, 0.0f}, to) ||
                _context.view.IsOverUI(to))
                continue;
            _touchedInChunk.insert(ObjectKey(*wall));
            engine::Log::Info("Bot => slide wall \"" + wall->gameObject().Name() + "\" as once shown");
            _context.fingers.Drag(at, to);
            return;
        }
}

}  // namespace game
