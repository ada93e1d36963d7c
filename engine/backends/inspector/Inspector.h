#pragma once
// The live inspector: an overlay over the running game, drawn with Dear ImGui on the window's own GL
// context, opened and closed with F1. Panels: the scene tree (objects and their active flags; a tap in
// the world selects the object under the finger), the selected object's components with every
// registered field edited live through the content editor and "Save to content" writing the edits
// into their prefab or scene, time controls (pause, one frame, 0.25x to 4x), frame statistics (time
// split into simulation, UI and drawing as a graph, live balls, allocations per frame, memory) and
// physics drawing (colliders, triggers, contact points, body velocities).
//
// While open, the game's input goes to the overlay only where the overlay is under the finger. Closed,
// it draws nothing and makes no ImGui frame: HandleEvent looks for F1 and Draw returns at once. ImGui
// starts the first time the inspector opens.
//
// Two ways in: an SDL window (Attach, HandleEvent: the desktop) or a surface of its own that passes
// pointers, keys and text in (AttachSurface, HandlePointer, HandleKey, HandleText: the web page's
// canvas, whose WebGL context and input are not SDL's). Both route input the same way.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backends/gl/GLRenderer.h"
#include "engine/content/ContentEditor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class AssetStore;
class Component;
class Engine;
class GameObject;
struct FieldInfo;

class Inspector final : public RenderOverlay {
public:
    /// Inspects `engine`, whose content folder Save writes into.
    Inspector(Engine& engine, AssetStore& assets);
    ~Inspector() override;
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    /// The window and GL context ImGui draws into, used from the first opening on; `gles` for an
    /// OpenGL ES context.
    void Attach(SDL_Window* window, void* glContext, bool gles);
    /// A surface that is no SDL window, whose GL context is current while the inspector draws:
    /// `points` gives its size in the units pointers come in (CSS pixels on the page); `gles` for an
    /// OpenGL ES (WebGL 2) context.
    void AttachSurface(std::function<Vector2()> points, bool gles);
    /// Frees ImGui and its GL objects (the context must still be current).
    void Shutdown();
    /// The GL context was taken away (a browser short of memory): ImGui goes with it (calls on a lost
    /// WebGL context do nothing) and starts again on the next context at the next Draw while open.
    void ContextLost() { Shutdown(); }

    bool IsOpen() const { return _open; }
    /// Opens or closes; false when ImGui could not start (the reason is logged once).
    bool SetOpen(bool open);

    /// Takes the window's events: F1 opens and closes the inspector; while open, events over the
    /// overlay (and keys typed into it) go to it alone. True when the game must not see the event.
    bool HandleEvent(const SDL_Event& e);

    enum class PointerPhase { Down, Move, Up };
    /// A pointer on an attached surface, in points from its top-left; `finger` 0 is the mouse, 1 and
    /// up are touches. True when the game must not see it: a press that lands on the overlay is the
    /// overlay's until it lifts, one that lands in the world stays the game's wherever it goes (and
    /// a tap there selects the object under it).
    bool HandlePointer(PointerPhase phase, int finger, float x, float y);
    /// A key on an attached surface by the engine's name ("F1", "Backspace", "LeftArrow", "A"): F1
    /// opens and closes; while open, keys go to the overlay when a field takes typing. True when the
    /// game must not see it.
    bool HandleKey(std::string_view name, bool down);
    /// Text typed on an attached surface (UTF-8), for the field being typed in.
    void HandleText(const char* utf8);

    /// The game's step for a frame of `realDelta` seconds: scaled by the chosen speed, one frame of
    /// 1/60 s when stepping while paused. False when the game stands still this frame.
    bool GameStep(float realDelta, float& step);
    /// The time controls the Time panel sets: paused, one frame of 1/60 s at the next step while
    /// paused, and the speed (0.25, 0.5, 1, 2 or 4; other values are refused).
    void SetPaused(bool paused) { _paused = paused; }
    bool Paused() const { return _paused; }
    void StepOnce() { _stepOnce = true; }
    bool SetSpeed(float speed);
    float Speed() const;
    /// This frame's times in milliseconds and the heap allocations of its game step; kept only while
    /// open (the inspector's own drawing is taken out of `drawMs`).
    void RecordFrame(double simulationMs, double uiMs, double drawMs, long allocations);
    /// Where live balls come from (the app knows the game).
    void SetLiveBalls(std::function<size_t()> count) { _liveBalls = std::move(count); }

    /// The object shown in the fields panel, or nullptr.
    GameObject* Selected() const { return _selected.Get(); }
    void Select(GameObject* object);
    ContentEditor& Editor() { return _editor; }
    /// Writes the pending edits into their content files, as the panel's "Save to content" does; the
    /// panel shows the returned line. Each written file then goes to the saved-file handler, if any.
    std::string SaveToContent();
    /// Where a saved file goes besides the content folder (the page offers it as a download, since a
    /// browser cannot write the source tree): called with its content path and its new text; returns
    /// what became of it, for the panel. `note` is shown beside the save button to say so.
    void SetSavedFileHandler(std::function<std::string(const std::string&, const std::string&)> handler,
                             std::string note);

    /// The tooltip of a field's row: its description, then its unit on a line of its own; empty when
    /// the field has neither.
    static std::string FieldTooltip(const FieldInfo& field);
    /// The edits the Fields panel's layer widgets make. SetLayer sets a single-layer field to `layer`
    /// (a name of layers.json or a number 0..31); SetMaskLayer turns `layer` on or off in a layer-mask
    /// field, keeping the others. False with the reason in `error`; the field then keeps its value.
    bool SetLayer(const EditTarget& target, const std::string& field, const std::string& layer,
                  std::string& error);
    bool SetMaskLayer(const EditTarget& target, const std::string& field, const std::string& layer, bool on,
                      std::string& error);

    void Draw(GLRenderer& renderer, Engine& engine, int width, int height) override;

private:
    bool StartImGui();
    bool OverOverlay(float x, float y) const;
    void FeedSurface(int width, int height);
    void Pick(float x, float y);
    void DrawTimePanel();
    void DrawTreePanel();
    void DrawTreeNode(GameObject& g);
    void DrawFieldsPanel();
    void DrawTarget(const EditTarget& target, const char* heading);
    bool FieldWidget(const EditTarget& target, const FieldInfo& field, const std::string& key);
    bool LayerWidget(const EditTarget& target, const FieldInfo& field, const Json& value, std::string& error);
    bool LayerMaskWidget(const EditTarget& target, const FieldInfo& field, const Json& value,
                         std::string& error);
    void DrawStatsPanel();
    void DrawPhysics(int width, int height);

    Engine* _engine;
    AssetStore* _assets;
    ContentEditor _editor;
    SDL_Window* _window = nullptr;
    void* _glContext = nullptr;
    bool _gles = false;
    std::function<Vector2()> _surfacePoints;  // set for a surface that is no SDL window
    bool _started = false;
    bool _failed = false;
    bool _open = false;

    // Input routing.
    bool _pressOnOverlay = false;
    bool _gamePress = false;
    float _pressX = 0.0f, _pressY = 0.0f;
    int64_t _overlayFinger = -1;
    // A surface's pointers: the fingers that pressed on the overlay (a bit each), the first of them
    // as ImGui's mouse, a press not shown to ImGui yet (a tap may come and go between two frames),
    // where the pointer is, and the finger of the game's press a tap may select with.
    uint32_t _overlayFingers = 0;
    int _surfaceFinger = -1;
    int _gameFinger = -1;
    bool _surfacePressed = false;
    bool _surfaceHeld = false;
    bool _surfaceHover = false;
    bool _touchLifted = false;  // no pointer hovers where a lifted touch was, once ImGui saw it lift
    float _surfaceX = 0.0f, _surfaceY = 0.0f;
    std::chrono::steady_clock::time_point _lastSurfaceFrame{};
    float _framebufferScale = 1.0f;
    int _height = 0;

    // Time.
    bool _paused = false;
    bool _stepOnce = false;
    int _speedIndex = 2;  // of 0.25, 0.5, 1, 2, 4

    // Selection and editing.
    Ref<GameObject> _selected;
    std::string _selectedPath;
    std::unordered_map<std::string, std::string> _texts;  // text being typed into a field, by field
    std::string _activeText;
    std::string _fieldError, _fieldErrorKey;
    std::string _saveStatus;
    std::function<std::string(const std::string&, const std::string&)> _savedFileHandler;
    std::string _saveNote;

    // Stats: the last frames' times, a ring.
    static constexpr int kFrames = 180;
    std::array<float, kFrames> _sim{}, _ui{}, _draw{};
    int _frame = 0;
    long _allocationsPerFrame = 0;
    double _rssMegabytes = 0.0;
    double _ownMs = 0.0;  // the inspector's own drawing, last frame
    std::function<size_t()> _liveBalls;

    // Physics drawing.
    bool _drawColliders = true, _drawTriggers = true, _drawContacts = true, _drawVelocities = true;
};

}  // namespace engine
