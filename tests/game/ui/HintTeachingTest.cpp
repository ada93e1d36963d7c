// Every lesson of the Game scene as a newcomer meets it, on the real content: each hint is drawn when
// its moment comes, is drawn again after a restart while it has only been shown, and once the player
// has done what it shows (with real touches) it is gone, for the rest of that game and after a
// restart: a new engine on the same save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/save/SaveFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "game/ballsystem/BallAutoSpawner.h"
#include "game/ballsystem/BallManager.h"
#include "game/ballsystem/Goal.h"
#include "game/core/Level.h"
#include "game/core/LevelChunk.h"
#include "game/core/LevelManager.h"
#include "game/cornersystem/BounceCorner.h"
#include "game/creatives/BounceWall.h"
#include "game/gatesystem/FlexibleGate.h"
#include "game/gatesystem/FlexibleGateHandle.h"
#include "game/ui/CourseHint.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/gameloop/GamePauseManager.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/ui/Hint.h"
#include "support/GameRuntime.h"
#include "support/ScratchFolderTest.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kFinger = 1;

class HintTeachingTest : public ScratchFolderTest {
protected:
    HintTeachingTest() : ScratchFolderTest("hints") {}
    void TearDown() override {
        engine.reset();
        ScratchFolderTest::TearDown();
    }

    /// A new engine on the test's save file, the Game scene loaded on `level` and a game started; the
    /// lessons named in `learnt` are marked learnt in the save first (the save keeps what earlier
    /// runs wrote).
    void Boot(int level, const std::vector<std::string>& learnt) {
        engine.reset();
        engine::RuntimeOptions options;
        options.savePath = Path("save.db");
        engine = StartGameRuntime(options);
        auto* save = engine->GetSystem<engine::SaveFile>();
        ASSERT_NE(save, nullptr);
        save->SetInt(kit::LevelsManager::CurrentLevelIndexStoreKey, level);
        save->SetInt(kit::LevelsManager::CurrentContinuesLevelIndexStoreKey, level);
        for (const std::string& id : learnt) save->SetBool("SaveItemKeyBoolHint" + id, false);
        save->Commit();
        ASSERT_NE(engine->GetSystem<engine::SceneManager>()->LoadScene("Game"), nullptr);
        Frames(2);
        ASSERT_NE(kit::GameManager::Instance(), nullptr);
        ASSERT_TRUE(kit::GameManager::Instance()->StartGame());
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kStep);
    }
    kit::Hint* HintAt(const std::string& path) const {
        for (kit::Hint* h : engine->FindObjectsOfType<kit::Hint>(true))
            if (h->gameObject().Path() == path) return h;
        return nullptr;
    }
    /// Whether the UI draws `sprite` at all this frame (alpha above nothing), somewhere inside the
    /// object at `under`.
    bool Draws(const std::string& sprite, const engine::GameObject& under) const {
        engine::UIDrawList list;
        engine->GetSystem<engine::UISystem>()->BuildDrawList(list);
        for (const engine::UIDrawItem& item : list.items)
            if (item.kind == engine::UIDrawItem::Kind::Sprite && item.sprite == sprite &&
                item.color.a > 0.02f && item.source && item.source->transform().IsChildOf(under.transform()))
                return true;
        return false;
    }
    /// Steps up to `seconds` until `hint` is drawn; false if it never is.
    bool DrawnWithin(const std::string& path, const std::string& sprite, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            Frames(1);
            kit::Hint* hint = HintAt(path);
            if (hint && hint->IsShowing() && Draws(sprite, hint->gameObject())) return true;
        }
        return false;
    }
    Vector2 Screen(const Vector3& world) const {
        const Vector3 p = engine::Camera::Main(*engine)->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    engine::TouchInput& Input() const { return *engine->GetSystem<engine::TouchInput>(); }
    void Tap(const Vector2& at) {
        Input().InjectFingerDown(kFinger, at);
        Frames(1);
        Input().InjectFingerUp(kFinger, at);
        Frames(1);
    }
    void Drag(const Vector2& from, const Vector2& to) {
        Input().InjectFingerDown(kFinger, from);
        Frames(1);
        for (int i = 1; i <= 8; ++i) {
            Input().InjectFingerMove(kFinger, from + (to - from) * (static_cast<float>(i) / 8.0f));
            Frames(1);
        }
        Input().InjectFingerUp(kFinger, to);
        Frames(1);
    }
    /// Does what a course hint shows: drags from where its gesture starts to where it ends, or taps.
    void FollowCourse(const std::string& path) {
        auto* hint = dynamic_cast<game::CourseHint*>(HintAt(path));
        ASSERT_NE(hint, nullptr);
        ASSERT_NE(hint->Target(), nullptr);
        if (hint->lesson == game::CourseLesson::TapCorner)
            Tap(Screen(hint->GestureFrom()));
        else
            Drag(Screen(hint->GestureFrom()), Screen(hint->GestureTo()));
    }
    /// Taps the HUD button the hint sits on, where a finger would.
    void TapButton(const std::string& path) {
        engine::GameObject* button = engine->Find(path);
        ASSERT_NE(button, nullptr) << path;
        Tap(button->GetComponent<engine::RectTransform>()->ScreenRect().Center());
    }

    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
};

struct Lesson {
    const char* hint;                 // path of the hint's object
    const char* id;                   // its saved value's identifier, after "Hint"
    int level;                        // the level it first comes up on
    std::vector<std::string> before;  // lessons a newcomer has learnt by then
    const char* sprite;
};

const Lesson kLessons[] = {
    {"UI/Game/Hints/Drag", "DragHandle", 1, {}, "sprites/hint_hand.png"},
    {"UI/Game/Hints/Corner", "TapCorner", 3, {"DragHandle"}, "sprites/hint_hand.png"},
    {"UI/Game/Hints/Wall", "SlideWall", 7, {"DragHandle"}, "sprites/hint_hand.png"},
    {"UI/Game/HUD/Buttons/Buy Gate", "BuyGate", 1, {"DragHandle"}, "sprites/hint_frame.png"},
    {"UI/Game/HUD/Buttons/Spawn Rate", "Speed", 1, {"DragHandle", "BuyGate"}, "sprites/hint_frame.png"},
    {"UI/Game/HUD/Buttons/Income", "Income", 1, {"DragHandle", "BuyGate", "Speed"}, "sprites/hint_frame.png"},
    {"UI/Game/HUD/Buttons/Extra Ball",
     "Ball",
     1,
     {"DragHandle", "BuyGate", "Speed", "Income"},
     "sprites/hint_frame.png"},
};

TEST_F(HintTeachingTest, EachLessonShowsUntilFollowedAndNeverAfterAcrossARestart) {
    for (const Lesson& lesson : kLessons) {
        SCOPED_TRACE(lesson.hint);
        std::filesystem::remove(Path("save.db"));
        const std::string path = lesson.hint;
        const bool onCourse = path.find("/Hints/") != std::string::npos;

        ASSERT_NO_FATAL_FAILURE(Boot(lesson.level, lesson.before));
        ASSERT_TRUE(DrawnWithin(path, lesson.sprite, 6.0f)) << "shown when its moment comes";

        // Shown is not learnt: a restart shows it again.
        ASSERT_NO_FATAL_FAILURE(Boot(lesson.level, {}));
        ASSERT_TRUE(DrawnWithin(path, lesson.sprite, 6.0f)) << "shown again after a restart";
        if (onCourse)
            ASSERT_NO_FATAL_FAILURE(FollowCourse(path));
        else
            ASSERT_NO_FATAL_FAILURE(TapButton(path));
        EXPECT_FALSE(HintAt(path)->IsToTeach()) << "followed";
        EXPECT_FALSE(DrawnWithin(path, lesson.sprite, 2.0f)) << "gone for the rest of the game";

        ASSERT_NO_FATAL_FAILURE(Boot(lesson.level, {}));
        EXPECT_FALSE(DrawnWithin(path, lesson.sprite, 6.0f)) << "not shown after a restart";
        EXPECT_FALSE(HintAt(path)->IsToTeach());
    }
}

TEST_F(HintTeachingTest, ACourseHintsLineStandsClearOfTheTubesAndAboveTheGoal) {
    for (const Lesson& lesson : kLessons) {
        const std::string path = lesson.hint;
        if (path.find("/Hints/") == std::string::npos) continue;
        SCOPED_TRACE(path);
        std::filesystem::remove(Path("save.db"));
        ASSERT_NO_FATAL_FAILURE(Boot(lesson.level, lesson.before));
        ASSERT_TRUE(DrawnWithin(path, lesson.sprite, 6.0f));
        Frames(1);
        engine::GameObject* line = engine->Find(path + "/View/Line");
        ASSERT_NE(line, nullptr);
        const engine::Rect rect = line->GetComponent<engine::RectTransform>()->ScreenRect();
        game::LevelChunk* chunk = game::LevelManager::Instance()->CurrentLevel()->CurrentChunk();
        ASSERT_TRUE(chunk && chunk->ChunkGoal());

        // Screen y grows upward: the line's bottom edge stays above the goal's rim.
        const Vector3 goal = chunk->ChunkGoal()->transform().Position();
        EXPECT_GT(rect.y, Screen({goal.x, chunk->ChunkGoal()->RimHeight(), goal.z}).y);
        int tubes = 0;
        for (game::BallAutoSpawner* tube :
             chunk->gameObject().GetComponentsInChildren<game::BallAutoSpawner>()) {
            ++tubes;
            // The tube's body: 0.85 wide and 1 high about its object.
            const Vector3 at = tube->transform().Position();
            const Vector2 low = Screen(at + Vector3(-0.43f, -0.5f, 0.0f)),
                          high = Screen(at + Vector3(0.43f, 0.5f, 0.0f));
            const bool apart = rect.x + rect.width < low.x || rect.x > high.x ||
                               rect.y + rect.height < low.y || rect.y > high.y;
            EXPECT_TRUE(apart) << "the line covers the tube at (" << at.x << ", " << at.y << ")";
        }
        EXPECT_GT(tubes, 0);
    }
}

TEST_F(HintTeachingTest, TheFingerPullsTheHandleInwardAndOnlyADragThatMovesItTeaches) {
    ASSERT_NO_FATAL_FAILURE(Boot(1, {}));
    const std::string path = "UI/Game/Hints/Drag";
    ASSERT_TRUE(DrawnWithin(path, "sprites/hint_hand.png", 3.0f));
    auto* hint = dynamic_cast<game::CourseHint*>(HintAt(path));
    auto* handle = dynamic_cast<game::FlexibleGateHandle*>(hint->Target());
    ASSERT_NE(handle, nullptr) << "it points at a handle";
    const Vector2 at = Screen(handle->transform().Position());
    const Vector2 other = Screen(handle->nextHandle->transform().Position());
    EXPECT_LT(glm::length(Screen(hint->GestureFrom()) - at), 1.0f);

    // Over one gesture the fingertip lands on the handle and ends nearer the other handle.
    engine::RectTransform* finger = hint->finger;
    float nearestToHandle = 1e9f, nearestToOther = 1e9f;
    for (int i = 0; i < static_cast<int>(hint->cycleSeconds / kStep); ++i) {
        Frames(1);
        if (!Draws("sprites/hint_hand.png", hint->gameObject())) continue;
        nearestToHandle = std::min(nearestToHandle, glm::length(finger->ScreenPosition() - at));
        nearestToOther = std::min(nearestToOther, glm::length(finger->ScreenPosition() - other));
    }
    EXPECT_LT(nearestToHandle, 3.0f);
    EXPECT_LT(nearestToOther, glm::length(other - at) - 20.0f) << "pulled inward, toward the other handle";

    // A touch that moves nothing is not the lesson; a paused game hides the hint until it runs again.
    Tap(at);
    EXPECT_TRUE(hint->IsToTeach());
    auto* game = kit::GameManager::Instance();
    ASSERT_TRUE(engine->FindObjectOfType<kit::GamePauseManager>()->Pause());
    EXPECT_FALSE(DrawnWithin(path, "sprites/hint_hand.png", 1.0f));
    ASSERT_TRUE(engine->FindObjectOfType<kit::GamePauseManager>()->UnPause());
    EXPECT_TRUE(DrawnWithin(path, "sprites/hint_hand.png", 1.0f));
    EXPECT_TRUE(game->IsGameOn().Value());

    Drag(at, other);
    EXPECT_FALSE(hint->IsToTeach());
}

TEST_F(HintTeachingTest, TheFingerPullsTheHandleTheBallsMissAndSlidesAWallUnderThem) {
    // Balls crossing near one end of the gate: the finger moves to the other end's handle, so that the
    // shortened gate still catches them.
    ASSERT_NO_FATAL_FAILURE(Boot(1, {}));
    ASSERT_TRUE(DrawnWithin("UI/Game/Hints/Drag", "sprites/hint_hand.png", 3.0f));
    auto* drag = dynamic_cast<game::CourseHint*>(HintAt("UI/Game/Hints/Drag"));
    auto* handle = dynamic_cast<game::FlexibleGateHandle*>(drag->Target());
    ASSERT_TRUE(handle && handle->flexibleGate);
    const game::FlexibleGate& gate = *handle->flexibleGate;
    EXPECT_EQ(handle, gate.rightHandle) << "the stream from the tube above crosses the middle";
    const Vector3 right = gate.rightHandle->transform().Position();
    const Vector3 left = gate.leftHandle->transform().Position();
    for (int i = 0; i < 6; ++i)
        game::BallManager::Instance()->SpawnBall(
            right + (left - right) * 0.15f + Vector3(0.0f, 0.5f - 0.2f * i, 0.0f),
            engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(drag->Target(), gate.leftHandle);
    EXPECT_LT(glm::length(drag->GestureFrom() - left), 0.01f);

    // Before any ball reaches the gate the finger goes by the tube: level 10's first tube is right of
    // the gate, over a corner that throws its balls away until it is turned.
    ASSERT_NO_FATAL_FAILURE(Boot(10, {}));
    ASSERT_TRUE(DrawnWithin("UI/Game/Hints/Drag", "sprites/hint_hand.png", 3.0f));
    drag = dynamic_cast<game::CourseHint*>(HintAt("UI/Game/Hints/Drag"));
    handle = dynamic_cast<game::FlexibleGateHandle*>(drag->Target());
    ASSERT_TRUE(handle && handle->flexibleGate);
    EXPECT_EQ(handle, handle->flexibleGate->leftHandle);

    // A wall beside the stream is slid under the nearest tube's balls.
    ASSERT_NO_FATAL_FAILURE(Boot(7, {"DragHandle"}));
    ASSERT_TRUE(DrawnWithin("UI/Game/Hints/Wall", "sprites/hint_hand.png", 6.0f));
    auto* slide = dynamic_cast<game::CourseHint*>(HintAt("UI/Game/Hints/Wall"));
    auto* wall = dynamic_cast<game::BounceWall*>(slide->Target());
    ASSERT_NE(wall, nullptr);
    game::LevelChunk* chunk = game::LevelManager::Instance()->CurrentLevel()->CurrentChunk();
    auto* tube = chunk->GetComponentInChildren<game::BallAutoSpawner>();
    ASSERT_TRUE(tube && tube->spawnPoint);
    const float stream = tube->spawnPoint->transform().Position().x;
    ASSERT_GT(std::abs(wall->transform().Position().x - stream), 1.0f)
        << "the level puts it beside the stream";
    EXPECT_NEAR(slide->GestureTo().x, stream, 0.01f);
    EXPECT_NEAR(slide->GestureTo().y, wall->transform().Position().y, 0.01f);
    ASSERT_NO_FATAL_FAILURE(FollowCourse("UI/Game/Hints/Wall"));
    EXPECT_NEAR(wall->transform().Position().x, stream, 0.1f);
    Vector3 to;
    EXPECT_FALSE(game::CourseHint::SlideIntoStream(*chunk, *wall, to)) << "under the stream now";
}

}  // namespace
