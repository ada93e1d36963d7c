#pragma once
// What the page (and the browser test) can ask the running game, through functions exported to
// JavaScript: ballstream_state() returns a JSON text with the frame count, the time of the first
// frame, the active scene (and whether it is still being built), the game state and level, the balls in play,
// the fingers down, the storage's writes, the frame times (the engine step, the step with the drawing, the
// interval), the drawing (buffer size, pixel ratio, draw calls, context losses and restores), the ad
// placements in use and the haptic pulses asked for; ballstream_find_button(type) returns where an action
// button of that type ("StartGame"), or else a UI object of that name ("Buy Gate"), is on the canvas (nothing
// while a scene is being built). Reading state from the game, not from pixels, keeps the test working as the
// screens change.
#include <cstdint>

namespace engine {
class Engine;
class GLRenderer;
class ResolutionGovernor;
class WebCanvas;
class WebStorage;
}  // namespace engine

namespace web {

class GameProbe {
public:
    /// The game the exported functions read; nullptr before it starts.
    static void Attach(engine::Engine* engine, const engine::WebStorage* storage);
    /// What draws the game, for the drawing's part of the state.
    static void AttachDisplay(const engine::WebCanvas* canvas, const engine::GLRenderer* renderer,
                              const engine::ResolutionGovernor* resolution);
    /// The times (milliseconds since the page's navigation began) the program's entry ran, and the
    /// game's start began and ended.
    static void RecordStart(double mainMs, double beginMs, double endMs);
    /// One frame done: `stepMs` spent in the engine step, `cpuMs` in the step and drawing, `intervalMs`
    /// since the last one.
    static void RecordFrame(double stepMs, double cpuMs, double intervalMs);
};

}  // namespace web
