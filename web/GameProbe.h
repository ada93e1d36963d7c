#pragma once
// What the page (and the browser test) can ask the running game, through functions exported to
// JavaScript: ballstream_state() returns a JSON text with the frame count, the time of the first
// frame, the active scene, the game state and level, the balls in play, the fingers down, the storage's
// writes and the frame times (the engine step, the step with the drawing, the interval);
// ballstream_find_button(type) returns where an action button of that type ("StartGame") is on the
// canvas. Reading state from the game, not from pixels, keeps the test working as the screens change.
#include <cstdint>

namespace engine {
class Engine;
class WebStorage;
}  // namespace engine

namespace web {

class GameProbe {
public:
    /// The game the exported functions read; nullptr before it starts.
    static void Attach(engine::Engine* engine, const engine::WebStorage* storage);
    /// One frame done: `stepMs` spent in the engine step, `cpuMs` in the step and drawing, `intervalMs`
    /// since the last one.
    static void RecordFrame(double stepMs, double cpuMs, double intervalMs);
};

}  // namespace web
