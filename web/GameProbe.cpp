/*
 * Collects figures about the running game and hands them to the web page as JSON through exported
 * C functions. The host attaches its objects and reports the start and each frame; these calls
 * only store pointers and numbers in the statics below. The JSON is put together when the page
 * asks, by querying the attached objects and sorting the stored frame times. Both functions that
 * return text share one buffer, so a call to either replaces what the other returned.
 */
#include "web/GameProbe.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/backends/ResolutionGovernor.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/web/WebCanvas.h"
#include "engine/backends/web/WebStorage.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/ballsystem/BallManager.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/gameloop/GamePauseManager.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/ui/ActionButton.h"

namespace web {

namespace {

// Borrowed pointers, null until attached. Each must stay valid for as long as the page can call
// in, or be replaced by attaching again.
engine::Engine* s_engine = nullptr;
const engine::WebStorage* s_storage = nullptr;
const engine::WebCanvas* s_canvas = nullptr;
const engine::GLRenderer* s_renderer = nullptr;
const engine::ResolutionGovernor* s_resolution = nullptr;
// Counts frames for the whole run; unlike s_count, it is not set back by
// ballstream_reset_frame_times.
int64_t s_frames = 0;
// The -1 in these times means that nothing has been recorded yet.
double s_firstFrameMs = -1.0;
double s_mainMs = -1.0, s_startBeginMs = -1.0, s_startEndMs = -1.0;
// The last frames' times, a fixed ring so recording never allocates.
constexpr size_t kWindow = 600;
// The three rings are written together at the same slot, so one index describes the same frame in
// each.
std::array<double, kWindow> s_stepMs{}, s_cpuMs{}, s_intervalMs{};
// Frames recorded since the last reset. It keeps growing past kWindow: modulo kWindow it is the
// next slot, and capped at kWindow the number of filled ones.
size_t s_count = 0;
// Owns the text behind the returned pointers, which would dangle if the string were local to the
// function.
std::string s_text;

// Sums up the filled part of a ring, or gives JSON null when there is none. With 20 samples the
// median is sorted[10], the upper of the two middle ones, and p95 is sorted[19], here the same as
// the maximum.
nlohmann::json Stats(const std::array<double, kWindow>& ring) {
    size_t n = std::min(s_count, kWindow);
    if (n == 0) return nullptr;
    // Sorting a copy leaves the ring in recording order, which RecordFrame relies on to overwrite
    // the oldest frame. Until the ring has wrapped only the first n slots hold samples, so the
    // rest stay out of the sort.
    std::array<double, kWindow> sorted = ring;
    std::sort(sorted.begin(), sorted.begin() + static_cast<long>(n));
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) sum += sorted[i];
    return {{"mean", sum / static_cast<double>(n)},
            {"median", sorted[n / 2]},
            {"p95", sorted[std::min(n - 1, n * 95 / 100)]},
            {"max", sorted[n - 1]},
            {"count", n}};
}

}  // namespace

void GameProbe::Attach(engine::Engine* engine, const engine::WebStorage* storage) {
    s_engine = engine;
    s_storage = storage;
}

void GameProbe::AttachDisplay(const engine::WebCanvas* canvas, const engine::GLRenderer* renderer,
                              const engine::ResolutionGovernor* resolution) {
    s_canvas = canvas;
    s_renderer = renderer;
    s_resolution = resolution;
}

void GameProbe::RecordStart(double mainMs, double beginMs, double endMs) {
    s_mainMs = mainMs;
    s_startBeginMs = beginMs;
    s_startEndMs = endMs;
}

void GameProbe::RecordFrame(double stepMs, double cpuMs, double intervalMs) {
    // Taken when the first frame is reported, not when it begins, and kept for the rest of the
    // run.
    if (s_frames++ == 0) s_firstFrameMs = emscripten_get_now();
    // Once 600 frames are in, the newest replaces the oldest: frame 600, counting from 0, goes to
    // slot 0.
    s_stepMs[s_count % kWindow] = stepMs;
    s_cpuMs[s_count % kWindow] = cpuMs;
    s_intervalMs[s_count % kWindow] = intervalMs;
    ++s_count;
}

}  // namespace web

extern "C" {

/// The game's state as JSON (see GameProbe.h). The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ballstream_state() {
    using namespace web;
    // Parts that are not there yet leave their keys out, so a reader has to test for a key before
    // using it. The frame statistics are the exception: their keys are always set, to null when no
    // frame has been recorded.
    nlohmann::json j;
    j["frames"] = s_frames;
    j["firstFrameMs"] = s_firstFrameMs;
    j["startMs"] = {{"main", s_mainMs}, {"begin", s_startBeginMs}, {"end", s_startEndMs}};
    j["started"] = s_engine != nullptr;
    if (s_engine) {
        j["scene"] = s_engine->ActiveScene().Name();
        j["building"] = s_engine->FrameSuspended();
        if (auto* input = s_engine->GetSystem<engine::TouchInput>()) {
            // Starting from an explicit array makes "no fingers" come out as []; a default json
            // value would be written as null.
            nlohmann::json fingers = nlohmann::json::array();
            for (engine::Finger* f : input->Fingers()) fingers.push_back(f->Index());
            j["fingers"] = fingers;
            // Two plain numbers in braces become a JSON array, [width, height], while the braced
            // pairs led by a string elsewhere become objects.
            j["screen"] = {input->ScreenSize().x, input->ScreenSize().y};
        }
        if (kit::GameManager* gm = kit::GameManager::Instance()) {
            j["gameState"] = kit::ToString(gm->CurrentGameState().Value());
            j["isGameOn"] = gm->IsGameOn().Value();
            if (gm->PauseManager()) j["isPaused"] = gm->PauseManager()->IsPaused().Value();
            j["gameTime"] = gm->GameElapsedTime();
        }
        if (game::BallManager* balls = game::BallManager::Instance())
            j["balls"] = {{"inPlay", balls->AllBalls().size()}, {"spawned", balls->SpawnedCount()}};
        if (kit::LevelsManager* levels = kit::LevelsManager::Instance())
            j["levelIndex"] = levels->CurrentLevelIndex();
        // Each manager found overwrites the key, so with several the last one is reported.
        for (game::AdsManager* ads : s_engine->FindObjectsOfType<game::AdsManager>())
            j["ads"] = {{"interstitial", ads->InterstitialAdUnitId()}, {"banner", ads->BannerAdUnitId()}};
        j["haptics"] = s_engine->platform().HapticPulses().size();
    }
    // The display block mixes figures from all three objects, so it is left out until every one is
    // attached.
    if (s_canvas && s_renderer && s_resolution) {
        j["display"] = {{"width", s_canvas->DrawableSize().x},
                        {"height", s_canvas->DrawableSize().y},
                        {"pixelRatio", s_canvas->PixelRatio()},
                        {"devicePixelRatio", engine::WebCanvas::DevicePixelRatio()},
                        {"drawCalls", s_renderer->Stats().drawCalls},
                        {"contextLost", s_canvas->ContextLost()},
                        {"contextLosses", s_canvas->ContextLosses()},
                        {"contextRestores", s_canvas->ContextRestores()},
                        {"resolutionLowered", s_resolution->Lowered()},
                        {"resolutionRaised", s_resolution->Raised()}};
    }
    if (s_storage)
        j["storage"] = {{"loaded", s_storage->Loaded()},
                        {"writes", s_storage->CompletedWrites()},
                        {"settled", s_storage->Settled()},
                        {"error", s_storage->LastError()}};
    j["stepMs"] = Stats(s_stepMs);
    j["cpuMs"] = Stats(s_cpuMs);
    j["intervalMs"] = Stats(s_intervalMs);
    s_text = j.dump();
    return s_text.c_str();
}

/// Forgets the frame times so far, to measure one stretch of play.
EMSCRIPTEN_KEEPALIVE void ballstream_reset_frame_times() {
    // The rings need no clearing: Stats looks only at the first s_count slots, and those are
    // rewritten from slot 0. After a reset and 30 frames it sees just those 30.
    web::s_count = 0;
}

/// Where the first active action button of `type` ("StartGame") is, or else the first active UI
/// object named `type` ("Buy Gate"), as JSON {x, y, width, height} in canvas pixels from the top-left,
/// or "null" when there is none.
EMSCRIPTEN_KEEPALIVE const char* ballstream_find_button(const char* type) {
    using namespace web;
    // Set first, so that each way out without a match returns "null" and not the text of an
    // earlier call.
    s_text = "null";
    // A scene still being built (the frame suspended part-way) has nothing to tap yet.
    if (!s_engine || s_engine->FrameSuspended()) return s_text.c_str();
    auto* input = s_engine->GetSystem<engine::TouchInput>();
    float screenH = input ? input->ScreenSize().y : 0.0f;
    // Writes the rectangle and returns true only for an active object with a RectTransform.
    // Otherwise s_text stays as it was and the searches below go on to the next match.
    auto place = [&](engine::GameObject& g) {
        auto* rt = g.GetComponent<engine::RectTransform>();
        if (!rt || !g.ActiveInHierarchy()) return false;
        engine::Rect r = rt->ScreenRect();
        // Turns a bottom-left origin into a top-left one: on a screen 1000 high, a rectangle at y
        // 100 with height 50 gets y 850.
        s_text =
            nlohmann::json{
                {"x", r.x}, {"y", screenH - r.y - r.height}, {"width", r.width}, {"height", r.height}}
                .dump();
        return true;
    };
    // Buttons come first, so an object that merely has the same name cannot hide one. The type is
    // compared before place runs, which keeps other buttons from writing s_text.
    for (kit::ActionButton* b : s_engine->FindObjectsOfType<kit::ActionButton>())
        if (std::string(kit::ToString(b->type)) == type && place(b->gameObject())) return s_text.c_str();
    // Reached only when no active button matched. The name must match exactly, including case and
    // spaces.
    for (engine::RectTransform* rt : s_engine->FindObjectsOfType<engine::RectTransform>())
        if (rt->gameObject().Name() == type && place(rt->gameObject())) break;
    return s_text.c_str();
}

}  // extern "C"
