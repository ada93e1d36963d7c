/*
 * Draws debugging panels over the running game and lets them pause, slow or step it, select
 * objects and edit their fields. Input arrives either as SDL events or, on a surface without an
 * SDL window, through HandlePointer, HandleKey and HandleText; each of the first three returns
 * true when the game should not see the input. Each Draw starts an ImGui frame, builds the panels
 * from the live scene and renders them. Edits pass as JSON through `_editor`, which also does the
 * saving. GameStep gives the game its time step, and RecordFrame fills the timings that the stats
 * panel shows. One of the two attach calls has to come before the first opening.
 */
#include "engine/backends/inspector/Inspector.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/AssetStore.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// SetSpeed, GameStep and the slider in DrawTimePanel share an index into this table, and the names
// below must stay in the same order. Index 2 is normal speed, which SetOpen restores on closing.
constexpr float kSpeeds[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
constexpr const char* kSpeedNames[] = {"0.25x", "0.5x", "1x", "2x", "4x"};

// A tap moves the finger less than this many window points between press and release.
constexpr float kTapSlop = 8.0f;

double ResidentMegabytes() {
#ifdef __EMSCRIPTEN__
    // A page has no process to ask: its memory is the WebAssembly heap, which only grows.
    return static_cast<double>(emscripten_get_heap_size()) / (1024.0 * 1024.0);
#endif
    // The second number in statm is the resident size in pages: 25600 pages of 4096 bytes are 100
    // MB. If the file cannot be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

ImU32 LineColour(PhysicsWorld::DebugLine kind) {
    switch (kind) {
        case PhysicsWorld::DebugLine::Collider:
            return IM_COL32(80, 255, 120, 200);
        case PhysicsWorld::DebugLine::Trigger:
            return IM_COL32(255, 210, 60, 200);
        case PhysicsWorld::DebugLine::Contact:
            return IM_COL32(255, 60, 60, 255);
    }
    return IM_COL32_WHITE;
}

// A layer as content writes it: a name of the table, or a number 0..31 as JSON or as text.
bool ParseLayer(const Json& v, const LayerTable& layers, int& layer) {
    if (v.is_number_integer()) {
        layer = v.get<int>();
        return layer >= 0 && layer < 32;
    }
    if (!v.is_string()) return false;
    const std::string& text = v.get_ref<const std::string&>();
    // Names win over numbers, so a layer whose name is made of digits is found by that name first.
    if (layers.TryParse(text, layer)) return true;
    // At most two characters, all digits, so stoi cannot fail or overflow and a minus sign is
    // refused. Then "31" passes the check below and "32" does not.
    if (text.empty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    layer = std::stoi(text);
    return layer < 32;
}

// Entries that name no layer are skipped, and a value that is neither "All" nor a list gives 0.
// For example, [0, 3] becomes 1 + 8 = 9.
uint32_t MaskBits(const Json& v, const LayerTable& layers) {
    if (v == "All") return 0xffffffffu;
    uint32_t bits = 0;
    if (v.is_array())
        for (const Json& l : v) {
            int layer = 0;
            if (ParseLayer(l, layers, layer)) bits |= 1u << layer;
        }
    return bits;
}

// A mask as the files write it: by name where the table names the layer.
Json MaskJson(uint32_t bits, const LayerTable& layers) {
    // Tested first, or a full mask would be written as a list of 32 layers. MaskBits reads both
    // forms back to the same bits.
    if (bits == 0xffffffffu) return "All";
    Json out = Json::array();
    for (int l = 0; l < 32; ++l)
        if (bits & (1u << l)) {
            const std::string* name = layers.NameOf(l);
            out.push_back(name ? Json(*name) : Json(l));
        }
    return out;
}

// The layer widgets show this text and also hand it to SetLayer or SetMaskLayer, so it has to be
// something ParseLayer can read back.
std::string LayerLabel(int layer, const LayerTable& layers) {
    const std::string* name = layers.NameOf(layer);
    return name ? *name : std::to_string(layer);
}

// Names one field of one target, for the text being typed and for the error shown under a widget.
// The transform of object 12 gives "12:0:1:" before the field name; the flag keeps it apart from
// the object's own fields, which start "12:0:0:".
std::string KeyOf(const EditTarget& t, const std::string& field) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%u:%u:%d:", t.object ? t.object->Id().index : 0u,
                  t.component ? t.component->Id().index : 0u, t.transform ? 1 : 0);
    return buf + field;
}

// Where the panels start: as in a desktop window, or on a phone's narrow page lower panels, the fields
// below the time controls, so the middle of the game stays free to play in.
struct PanelLayout {
    float treeHeight, fieldsY, fieldsHeight, physicsY, statsHeight;
};
// Sizes are in window points. The physics panel starts 6 points below the tree, which begins at
// 58: 58 + 300 + 6 = 364, or 58 + 220 + 6 = 284 on a narrow display. Changing a tree height means
// changing `physicsY` too.
PanelLayout LayoutFor(const ImVec2& display) {
    if (display.x < 500.0f) return {220.0f, 58.0f, 290.0f, 284.0f, 130.0f};
    return {300.0f, 4.0f, 500.0f, 364.0f, 172.0f};
}

// A surface's keys by the engine's names, as ImGui's own key indexes (KeyMap maps each to itself).
int ImGuiKeyOf(std::string_view name) {
    static constexpr std::pair<std::string_view, int> kKeys[] = {{"Tab", ImGuiKey_Tab},
                                                                 {"LeftArrow", ImGuiKey_LeftArrow},
                                                                 {"RightArrow", ImGuiKey_RightArrow},
                                                                 {"UpArrow", ImGuiKey_UpArrow},
                                                                 {"DownArrow", ImGuiKey_DownArrow},
                                                                 {"Backspace", ImGuiKey_Backspace},
                                                                 {"Space", ImGuiKey_Space},
                                                                 {"Enter", ImGuiKey_Enter},
                                                                 {"Return", ImGuiKey_Enter},
                                                                 {"Escape", ImGuiKey_Escape},
                                                                 {"A", ImGuiKey_A},
                                                                 {"C", ImGuiKey_C},
                                                                 {"V", ImGuiKey_V},
                                                                 {"X", ImGuiKey_X},
                                                                 {"Y", ImGuiKey_Y},
                                                                 {"Z", ImGuiKey_Z}};
    for (const auto& [n, k] : kKeys)
        if (n == name) return k;
    // Keys outside the table give -1, and HandleKey then leaves ImGui's key state alone.
    return -1;
}

}  // namespace

// The engine and the asset store are kept as plain pointers, so both must outlive the inspector.
Inspector::Inspector(Engine& engine, AssetStore& assets)
    : _engine(&engine), _assets(&assets), _editor(assets) {}

// If ImGui was started, this frees GL objects, so the context must still be current here.
Inspector::~Inspector() {
    Shutdown();
}

// Only stores the handles. ImGui starts on the first opening, so a run that never opens the
// inspector does not pay for it.
void Inspector::Attach(SDL_Window* window, void* glContext, bool gles) {
    _window = window;
    _glContext = glContext;
    _gles = gles;
}

// `points` is asked again every frame for the surface's size in points, so it must stay callable
// as long as the inspector draws.
void Inspector::AttachSurface(std::function<Vector2()> points, bool gles) {
    _surfacePoints = std::move(points);
    _gles = gles;
}

bool Inspector::StartImGui() {
    if (_started) return true;
    // A failed start is remembered and not tried again, so the error is logged once and not on
    // each key press or frame.
    if (_failed || (!_window && !_surfacePoints)) return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is the same every run; nothing is written beside the game
    ImGui::StyleColorsDark();
    // The game shows through the panels.
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 0.8f;
    if (!_window) {
        // The surface passes its input in (FeedSurface); ImGui's keys are its own indexes.
        io.BackendPlatformName = "ballstream surface";
        // ImGui looks keys up through this map. Mapping each key to itself lets HandleKey write
        // `KeysDown` with ImGui's own key numbers.
        for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;
    }
    // The platform half starts first and the GL half only if that worked. A surface has no
    // platform half, so just the GL half can fail there.
    if ((_window && !ImGui_ImplSDL2_InitForOpenGL(_window, _glContext)) ||
        !ImGui_ImplOpenGL3_Init(_gles ? "#version 300 es" : "#version 330 core")) {
        // The user data is set once the SDL half has started, so it tells which half failed. That
        // half must be shut down before its context is destroyed.
        if (_window && ImGui::GetIO().BackendPlatformUserData) ImGui_ImplSDL2_Shutdown();
        Log::Error("The inspector cannot start: Dear ImGui did not take the window's GL context");
        ImGui::DestroyContext();
        _failed = true;
        return false;
    }
    _started = true;
    return true;
}

// Ends in the reverse order of the start: both backends keep data in the ImGui context, so the
// context goes last. Calling it twice does nothing the second time.
void Inspector::Shutdown() {
    if (!_started) return;
    ImGui_ImplOpenGL3_Shutdown();
    if (_window) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    _started = false;
}

// Opening returns false when ImGui cannot start, and the open state then stays as it was. Closing
// keeps ImGui running and also keeps the selection, so both are there on the next opening.
bool Inspector::SetOpen(bool open) {
    if (open && !StartImGui()) return false;
    _open = open;
    if (!open) {
        // Closed, the game runs as it would without the inspector.
        _paused = false;
        _stepOnce = false;
        _speedIndex = 2;
        _pressOnOverlay = false;
        _overlayFinger = -1;
        // A finger still down on the overlay stays its own until it lifts (HandlePointer); ImGui only
        // forgets its mouse.
        _surfaceFinger = -1;
        _surfacePressed = _surfaceHeld = _surfaceHover = false;
        _gameFinger = -1;
    }
    return true;
}

// Takes window points from the top-left, the space in which ImGui keeps its window rectangles. It
// tests the panels as the last frame left them, so before the first frame there is nothing to hit.
bool Inspector::OverOverlay(float x, float y) const {
    if (!_started) return false;
    // The SDL window's mouse hovers where ImGui saw it last; a surface's touch has no such place.
    if (_window && ImGui::GetIO().WantCaptureMouse) return true;
    // Every window the last frame drew that takes the mouse: the panels, and the lists a combo opens
    // beyond its panel.
    const ImVec2 p(x, y);
    for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->Active && !w->Hidden && !(w->Flags & ImGuiWindowFlags_NoMouseInputs) && w->Rect().Contains(p))
            return true;
    return false;
}

bool Inspector::HandleEvent(const SDL_Event& e) {
    // Both the press and the release of F1 are kept from the game, open or closed. Repeats are
    // ignored, so holding the key does not flicker the panels.
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F1) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat) SetOpen(!_open);
        return true;
    }
    if (!_open) return false;
    // ImGui is told of each event while open, even those that go on to the game, so its picture of
    // the mouse and keys stays right.
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // SDL also sends mouse events made from touches. They are left out here because the
            // finger cases below decide whose touch it is.
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            const float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
            // The press decides the owner for the whole drag: a slider pulled off its panel stays
            // with the inspector until the button lifts.
            _pressOnOverlay = OverOverlay(x, y);
            _gamePress = !_pressOnOverlay;
            _pressX = x;
            _pressY = y;
            return _pressOnOverlay;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            if (_pressOnOverlay) {
                _pressOnOverlay = false;
                return true;
            }
            const float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
            // Each axis is tested on its own: pressed at (100, 100) and released at (107, 93) is a
            // tap, at (108, 100) it is not. The game still receives the release of a tap, because
            // the case returns false.
            if (_gamePress && e.button.button == SDL_BUTTON_LEFT && std::fabs(x - _pressX) < kTapSlop &&
                std::fabs(y - _pressY) < kTapSlop)
                Pick(x, y);
            _gamePress = false;
            return false;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            // A drag that began in the world stays the game's wherever it goes.
            if (_gamePress) return false;
            return _pressOnOverlay ||
                   OverOverlay(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        case SDL_MOUSEWHEEL:
            return ImGui::GetIO().WantCaptureMouse;
        case SDL_FINGERDOWN: {
            int w = 0, h = 0;
            SDL_GetWindowSize(_window, &w, &h);
            // SDL gives finger positions as fractions of the window, so 0.5 on an 800 wide window
            // is 400 points.
            if (OverOverlay(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h))) {
                _overlayFinger = static_cast<int64_t>(e.tfinger.fingerId);
                return true;
            }
            return false;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Worked out before the id is cleared, so the lift itself is also kept from the game.
            const bool ours = static_cast<int64_t>(e.tfinger.fingerId) == _overlayFinger;
            if (ours && e.type == SDL_FINGERUP) _overlayFinger = -1;
            return ours;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            // True while ImGui wants the keyboard, such as when a text field is being typed in.
            // Otherwise the keys go on to the game.
            return ImGui::GetIO().WantCaptureKeyboard;
        default:
            return false;
    }
}

// The surface's counterpart of the mouse and finger cases in HandleEvent, in the same window
// points. Finger 0 is the mouse. A true result means the game must not see the call.
bool Inspector::HandlePointer(PointerPhase phase, int finger, float x, float y) {
    // Finger n is bit n of `_overlayFingers`, so finger 3 is 8. Ids outside 0..31 get no bit,
    // because shifting by them would be undefined.
    const uint32_t bit = finger >= 0 && finger < 32 ? 1u << finger : 0u;
    // A press the overlay took is its own until it lifts, even past a close.
    if ((_overlayFingers & bit) && phase != PointerPhase::Down) {
        if (finger == _surfaceFinger) {
            _surfaceX = x;
            _surfaceY = y;
        }
        if (phase == PointerPhase::Up) {
            _overlayFingers &= ~bit;
            if (finger == _surfaceFinger) {
                _surfaceFinger = -1;
                _surfaceHeld = false;
                // A lifted touch is nowhere, so its hover must end after the next frame. The mouse
                // is still there after its button lifts and goes on hovering.
                _touchLifted = finger != 0;
            }
        }
        return true;
    }
    if (!_open) return false;
    switch (phase) {
        case PointerPhase::Down:
            if (!OverOverlay(x, y)) {
                // Only one press in the game is followed as a possible tap. More fingers go to the
                // game without moving the start point.
                if (_gameFinger < 0) {
                    _gameFinger = finger;
                    _pressX = x;
                    _pressY = y;
                }
                return false;
            }
            _overlayFingers |= bit;
            // ImGui has one mouse: the first finger on the overlay drives it, others only stay away
            // from the game.
            if (_surfaceFinger < 0) {
                _surfaceFinger = finger;
                // The pressed flag lasts until a frame has shown it, so a tap that begins and ends
                // between two frames still reaches ImGui as a click.
                _surfacePressed = _surfaceHeld = _surfaceHover = true;
                _touchLifted = false;
                _surfaceX = x;
                _surfaceY = y;
            }
            return true;
        case PointerPhase::Move:
            // The mouse moving with no button down shows ImGui where it hovers.
            if (finger == 0 && _gameFinger != 0 && _surfaceFinger < 0) {
                _surfaceX = x;
                _surfaceY = y;
                _surfaceHover = true;
                return OverOverlay(x, y);
            }
            return false;
        case PointerPhase::Up:
            // Any other finger that lifts is ignored here, so it cannot end the tap being followed
            // or cause a pick.
            if (finger == _gameFinger) {
                _gameFinger = -1;
                if (std::fabs(x - _pressX) < kTapSlop && std::fabs(y - _pressY) < kTapSlop) Pick(x, y);
            }
            return false;
    }
    return false;
}

// F1 works while closed, since it is what opens the inspector. For other keys the result says
// whether ImGui wants the keyboard.
bool Inspector::HandleKey(std::string_view name, bool down) {
    if (name == "F1") {
        if (down) SetOpen(!_open);
        return true;
    }
    if (!_open) return false;
    ImGuiIO& io = ImGui::GetIO();
    if (name == "LeftShift" || name == "RightShift") io.KeyShift = down;
    if (name == "LeftControl" || name == "RightControl") io.KeyCtrl = down;
    if (name == "LeftAlt" || name == "RightAlt") io.KeyAlt = down;
    const int key = ImGuiKeyOf(name);
    if (key >= 0) io.KeysDown[key] = down;
    return io.WantCaptureKeyboard;
}

void Inspector::HandleText(const char* utf8) {
    if (_open && utf8) ImGui::GetIO().AddInputCharactersUTF8(utf8);
}

// Does for a surface what the SDL backend does for a window: size, time and mouse. It must run
// before ImGui::NewFrame, which reads these values.
void Inspector::FeedSurface(int width, int height) {
    ImGuiIO& io = ImGui::GetIO();
    const Vector2 points = _surfacePoints();
    // A size of zero or less falls back to pixels, which gives a scale of 1 and avoids dividing by
    // zero below.
    const float w = points.x > 0.0f ? points.x : static_cast<float>(width);
    const float h = points.y > 0.0f ? points.y : static_cast<float>(height);
    io.DisplaySize = ImVec2(w, h);
    // Pixels per point: a drawing 1200 pixels wide on a page 400 points wide gives 3.
    io.DisplayFramebufferScale = ImVec2(static_cast<float>(width) / w, static_cast<float>(height) / h);
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(now - _lastSurfaceFrame).count();
    // ImGui needs a step above zero, so the first frame and a clock that has not moved use 1/60 s.
    // A long pause counts as a quarter of a second at most.
    io.DeltaTime =
        _lastSurfaceFrame.time_since_epoch().count() != 0 && dt > 0.0f ? std::min(dt, 0.25f) : 1.0f / 60.0f;
    _lastSurfaceFrame = now;
    // The largest negative position is ImGui's way of saying that there is no mouse.
    io.MousePos = _surfaceHover ? ImVec2(_surfaceX, _surfaceY) : ImVec2(-FLT_MAX, -FLT_MAX);
    // A touch that came and went between frames is shown as down in this frame. The next frame
    // shows it up at the same place, which completes the click, and the one after has no mouse.
    io.MouseDown[0] = _surfaceHeld || _surfacePressed;
    _surfacePressed = false;
    // This frame shows the lift; from the next one the touch hovers nowhere.
    if (_touchLifted && !io.MouseDown[0]) {
        _surfaceHover = false;
        _touchLifted = false;
    }
}

// Returns false when the game must not advance this frame; `step` is then left unset. While the
// inspector is closed, real time passes through unchanged.
bool Inspector::GameStep(float realDelta, float& step) {
    if (!_open) {
        step = realDelta;
        return true;
    }
    if (_paused) {
        // A requested step is used up at once and has a fixed length of 1/60 s, whatever the speed
        // setting or the real frame time.
        if (!_stepOnce) return false;
        _stepOnce = false;
        step = 1.0f / 60.0f;
        return true;
    }
    step = realDelta * kSpeeds[_speedIndex];
    return true;
}

// Accepts just the speeds of the table, compared exactly, which is sound because all five are
// powers of two. Asking for 3 returns false and keeps the current speed.
bool Inspector::SetSpeed(float speed) {
    for (int i = 0; i < 5; ++i)
        if (kSpeeds[i] == speed) {
            _speedIndex = i;
            return true;
        }
    return false;
}

float Inspector::Speed() const {
    return kSpeeds[_speedIndex];
}

void Inspector::RecordFrame(double simulationMs, double uiMs, double drawMs, long allocations) {
    if (!_open) return;
    // The rings are advanced before writing, so `_frame` is the newest slot and the one after it
    // the oldest. DrawStatsPanel relies on both.
    _frame = (_frame + 1) % kFrames;
    _sim[static_cast<size_t>(_frame)] = static_cast<float>(simulationMs);
    _ui[static_cast<size_t>(_frame)] = static_cast<float>(uiMs);
    // The game's drawing, without the inspector's own.
    _draw[static_cast<size_t>(_frame)] = static_cast<float>(std::max(0.0, drawMs - _ownMs));
    _allocationsPerFrame = allocations;
    // Reading the memory size opens a file on Linux, so it is done once in 30 frames.
    if (_frame % 30 == 0) _rssMegabytes = ResidentMegabytes();
}

// Passing nullptr clears the selection. The path is kept beside the handle so that Draw can find
// the object again after a reload. Half-typed texts and errors belong to the old selection and are
// dropped.
void Inspector::Select(GameObject* object) {
    _selected = object;
    _selectedPath = object ? object->Path() : std::string();
    _fieldError.clear();
    _texts.clear();
    _activeText.clear();
}

// Uses the height and scale stored by the last Draw, so it is right only once a frame has been
// drawn. A tap that hits nothing keeps the selection.
void Inspector::Pick(float x, float y) {
    Camera* camera = Camera::Main(*_engine);
    PhysicsWorld* physics = _engine->GetSystem<PhysicsWorld>();
    if (!camera || !physics) return;
    // Window points from the top-left to drawable pixels from the bottom-left.
    Vector2 pixels(x * _framebufferScale, static_cast<float>(_height) - y * _framebufferScale);
    Vector3 origin, direction;
    camera->ScreenPointToRay(pixels, origin, direction);
    RaycastHit hit;
    if (!physics->Raycast(origin, direction, hit, 1e6f, LayerMask::All(), true) || !hit.gameObject()) return;
    // Tapping the selection again (or something inside it) walks up to its parent: a tap finds the
    // collider, the next ones the object that owns the part (a gate's trigger, then the gate).
    GameObject* selected = _selected.Get();
    // Climbs from the hit object towards the root, looking for the selection. With nothing
    // selected the loop ends at once and the hit itself is selected; a selected root has no parent
    // and stays selected.
    for (GameObject* g = hit.gameObject(); g && selected; g = g->ParentObject())
        if (g == selected) {
            if (GameObject* parent = selected->ParentObject()) Select(parent);
            return;
        }
    Select(hit.gameObject());
}

void Inspector::Draw(GLRenderer&, Engine& engine, int width, int height) {
    // Tries to start ImGui here as well, for the case where it was shut down while the inspector
    // stayed open.
    if (!_open || (!_started && !StartImGui())) return;
    const auto start = std::chrono::steady_clock::now();
    _height = height;
    int ww = 0, wh = 0;
    if (_window) {
        SDL_GetWindowSize(_window, &ww, &wh);
    } else {
        const Vector2 points = _surfacePoints();
        ww = static_cast<int>(points.x + 0.5f);
    }
    // Pixels per window point, shared by Pick and DrawPhysics for their conversions. With an
    // unknown width it falls back to 1.
    _framebufferScale = ww > 0 ? static_cast<float>(width) / static_cast<float>(ww) : 1.0f;
    // A selection lost to a scene reload (a saved level) is found again by its path.
    if (!_selected && !_selectedPath.empty())
        if (GameObject* again = engine.Find(_selectedPath)) _selected = again;

    // The backends go first, because ImGui::NewFrame reads the size, time and input they set.
    // Every widget must come between NewFrame and Render.
    ImGui_ImplOpenGL3_NewFrame();
    if (_window)
        ImGui_ImplSDL2_NewFrame();
    else
        FeedSurface(width, height);
    ImGui::NewFrame();
    DrawPhysics(width, height);
    DrawTimePanel();
    DrawTreePanel();
    DrawFieldsPanel();
    DrawStatsPanel();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Covers the whole overlay including its GL calls. RecordFrame takes it off the drawing time
    // it is given.
    _ownMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Inspector::DrawTimePanel() {
    // The first-use condition gives a starting place and then leaves the panel where the user
    // drags it. As no layout file is kept, each run starts from here again.
    ImGui::SetNextWindowPos(ImVec2(4, 4), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(260, 0), ImGuiCond_FirstUseEver);
    ImGui::Begin("Time", nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize);
    if (ImGui::Button(_paused ? "Resume" : "Pause", ImVec2(64, 0))) SetPaused(!_paused);
    ImGui::SameLine();
    // Step is offered only when paused, because GameStep looks at the request in that state alone.
    ImGui::BeginDisabled(!_paused);
    if (ImGui::Button("Step", ImVec2(48, 0))) StepOnce();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(110);
    // The slider moves over table indexes and shows the speed's name as its text. Typing a number
    // is turned off, so the index cannot leave 0..4.
    ImGui::SliderInt("##speed", &_speedIndex, 0, 4, kSpeedNames[_speedIndex], ImGuiSliderFlags_NoInput);
    ImGui::End();
}

void Inspector::DrawTreeNode(GameObject& g) {
    if (!g.IsAlive()) return;
    // Every row uses the same widget names, "##active" and "node", so the object's index is what
    // tells them apart.
    ImGui::PushID(static_cast<int>(g.Id().index));
    bool active = g.ActiveSelf();
    if (ImGui::Checkbox("##active", &active)) {
        std::string error;
        // Goes through the editor like any field edit, not straight to the object. A refusal is
        // kept in the shared error text.
        if (!_editor.SetField({&g}, "active", active, error)) _fieldError = error;
    }
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (g.transform().ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (&g == _selected.Get()) flags |= ImGuiTreeNodeFlags_Selected;
    // The pop below repeats this test, so nothing in between may change whether the object is
    // active, or ImGui's colour stack would be left uneven.
    if (!g.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
    // The selected object's parents open, so a pick in the world shows where it sits.
    if (GameObject* s = _selected.Get())
        for (GameObject* p = s->ParentObject(); p; p = p->ParentObject())
            if (p == &g) ImGui::SetNextItemOpen(true, ImGuiCond_Always);
    // The name goes in as an argument, not as the format, so a percent sign in it is harmless. The
    // fixed id keeps a node open when its object is renamed.
    bool open = ImGui::TreeNodeEx("node", flags, "%s", g.Name().c_str());
    if (!g.ActiveInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow folds or unfolds the node and must not select it as well.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) Select(&g);
    if (&g == _selected.Get() && ImGui::IsItemVisible() == false) ImGui::SetScrollHereY();
    if (open) {
        for (Transform* child : g.transform().Children()) DrawTreeNode(child->gameObject());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void Inspector::DrawTreePanel() {
    ImGui::SetNextWindowPos(ImVec2(4, 58), ImGuiCond_FirstUseEver);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Half the display less the margins, at most 200 points: on a 360 point page (360 - 12) / 2 =
    // 174, which leaves the other half to the fields.
    ImGui::SetNextWindowSize(
        ImVec2(std::min(200.0f, (display.x - 12.0f) / 2.0f), LayoutFor(display).treeHeight),
        ImGuiCond_FirstUseEver);
    ImGui::Begin("Scene");
    std::vector<Scene*> scenes = _engine->Scenes();
    // The persistent scene is added to the list so that its objects can be selected too, and it
    // comes last in the tree.
    scenes.push_back(&_engine->PersistentScene());
    for (Scene* scene : scenes) {
        // Identified by address, so two scenes of the same name keep separate fold states.
        ImGui::PushID(scene);
        ImGui::SetNextItemOpen(true, ImGuiCond_FirstUseEver);
        const std::string label =
            scene == &_engine->PersistentScene() ? "(kept across loads)" : scene->Name();
        if (ImGui::TreeNode("scene", "%s", label.c_str())) {
            std::vector<GameObject*> roots = scene->Roots();
            for (GameObject* root : roots) DrawTreeNode(*root);
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    ImGui::End();
}

// Reads the field as JSON, lets one widget edit a copy and writes the copy back when it changed.
// Returns whether the user made a change, even if the editor refused it; the reason is then shown
// under the widget. `key` must be unique to this field and target, as KeyOf makes it.
bool Inspector::FieldWidget(const EditTarget& target, const FieldInfo& field, const std::string& key) {
    Json value;
    if (!_editor.GetField(target, field.name, value)) return false;
    const char* label = field.name.c_str();
    const TypeRegistry& registry = _assets->Registry();
    Json next = value;
    bool changed = false;
    const bool limited = field.HasLimits();
    // A field without a type is treated as a record and lands in the JSON editor. That is why the
    // enum and flags cases can read `field.type` without a test.
    const FieldKind kind = field.type ? field.type->kind : FieldKind::Record;
    bool edited = false;
    std::string editError;
    auto text = [&](const std::string& current, bool multiline) {
        std::string& buffer = _texts[key];
        // Outside typing, the buffer follows the field's value every frame. While this field is
        // being typed in it is left alone, or each frame would undo the last key.
        if (_activeText != key) buffer = current;
        if (multiline)
            ImGui::InputTextMultiline(label, &buffer, ImVec2(-1, ImGui::GetTextLineHeight() * 4));
        else
            ImGui::InputText(label, &buffer);
        // ImGui has one active item at a time, so one key is enough. On the frame that typing ends
        // the key is cleared but the buffer still holds the text, and the caller reads it from
        // there.
        if (ImGui::IsItemActive())
            _activeText = key;
        else if (_activeText == key)
            _activeText.clear();
        // True once, when the field loses focus after a change, so half-typed text is not written
        // to the object.
        return ImGui::IsItemDeactivatedAfterEdit();
    };
    switch (kind) {
        case FieldKind::Bool: {
            bool b = value.is_boolean() && value.get<bool>();
            if ((changed = ImGui::Checkbox(label, &b))) next = b;
            break;
        }
        case FieldKind::Int: {
            int i = value.is_number() ? value.get<int>() : 0;
            // Without limits both ends stay 0, which ImGui's drag widgets take as no bounds at
            // all.
            int lo = limited && std::isfinite(field.min) ? static_cast<int>(field.min) : 0;
            int hi = limited && std::isfinite(field.max) ? static_cast<int>(field.max) : 0;
            if ((changed = ImGui::DragInt(label, &i, 0.2f, lo, hi))) next = i;
            break;
        }
        case FieldKind::Unsigned: {
            uint64_t u = value.is_number() ? value.get<uint64_t>() : 0;
            if ((changed = ImGui::InputScalar(label, ImGuiDataType_U64, &u))) next = u;
            break;
        }
        case FieldKind::Float: {
            float f = value.is_number() ? value.get<float>() : 0.0f;
            float lo = limited && std::isfinite(field.min) ? static_cast<float>(field.min) : 0.0f;
            float hi = limited && std::isfinite(field.max) ? static_cast<float>(field.max) : 0.0f;
            if ((changed = ImGui::DragFloat(label, &f, 0.01f, lo, hi, "%.3f"))) next = f;
            break;
        }
        case FieldKind::Enum: {
            const EnumInfo* e = registry.FindEnum(field.type->type);
            std::string current = value.is_string() ? value.get<std::string>() : value.dump();
            if (e && ImGui::BeginCombo(label, current.c_str())) {
                for (const auto& [name, v] : e->values)
                    if (ImGui::Selectable(name.c_str(), name == current)) {
                        next = name;
                        changed = true;
                    }
                ImGui::EndCombo();
            }
            break;
        }
        case FieldKind::Flags: {
            const EnumInfo* e = registry.FindEnum(field.type->type);
            if (!e) break;
            long long bits = 0;
            if (value.is_array())
                for (const Json& n : value) {
                    long long v = 0;
                    // Combined names add all their bits, so a value stored under one shows as
                    // several ticked boxes.
                    if (n.is_string() && e->TryParse(n.get<std::string>(), v)) bits |= v;
                }
            else if (value.is_number())
                bits = value.get<long long>();
            ImGui::TextUnformatted(label);
            for (const auto& [name, v] : e->values) {
                // A power of two shares no bit with the number below it: 4 & 3 is 0, so 4 gets a
                // box, while 6 & 5 is 4, so 6 does not.
                if (v == 0 || (v & (v - 1)) != 0) continue;  // single flags only; combined names follow
                bool on = (bits & v) != 0;
                ImGui::SameLine();
                if (ImGui::Checkbox(name.c_str(), &on)) {
                    bits = on ? bits | v : bits & ~v;
                    // The whole list is rebuilt from single names. With flags of 1, 2 and 4,
                    // unticking 2 from a value of 7 writes the names of 1 and 4.
                    next = Json::array();
                    for (const auto& [n2, v2] : e->values)
                        if (v2 != 0 && (v2 & (v2 - 1)) == 0 && (bits & v2)) next.push_back(n2);
                    changed = true;
                }
            }
            break;
        }
        case FieldKind::Layer:
            changed = LayerWidget(target, field, value, editError);
            // Marks that the widget has already written the field. Here `next` still holds the old
            // value, and writing it below would undo the edit.
            edited = true;
            break;
        case FieldKind::Layers:
            changed = LayerMaskWidget(target, field, value, editError);
            edited = true;
            break;
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Vector4:
        case FieldKind::Rotation: {
            float v[4] = {0, 0, 0, 0};
            size_t n = kind == FieldKind::Vector2 ? 2 : kind == FieldKind::Vector4 ? 4 : 3;
            // Stops at the shorter of the two lengths, so missing parts show as 0.
            for (size_t i = 0; i < n && i < value.size(); ++i) v[i] = value[i].get<float>();
            float speed = kind == FieldKind::Rotation ? 0.5f : 0.01f;
            if (n == 2) changed = ImGui::DragFloat2(label, v, speed);
            if (n == 3) changed = ImGui::DragFloat3(label, v, speed);
            if (n == 4) changed = ImGui::DragFloat4(label, v, speed);
            if (changed) {
                next = Json::array();
                for (size_t i = 0; i < n; ++i) next.push_back(v[i]);
            }
            break;
        }
        case FieldKind::Color: {
            float c[4] = {1, 1, 1, 1};
            // Missing parts stay 1, so a colour written with three numbers is opaque.
            for (size_t i = 0; i < 4 && i < value.size(); ++i) c[i] = value[i].get<float>();
            if ((changed = ImGui::ColorEdit4(label, c, ImGuiColorEditFlags_AlphaBar)))
                next = Json::array({c[0], c[1], c[2], c[3]});
            break;
        }
        case FieldKind::String:
        case FieldKind::Path:
        case FieldKind::Prefab:
        case FieldKind::Object:
        case FieldKind::Reference:
        case FieldKind::Asset: {
            std::string current = value.is_string() ? value.get<std::string>() : std::string();
            if (text(current, false)) {
                const std::string& typed = _texts[key];
                // An emptied path, prefab, object, reference or asset becomes null, meaning none.
                // For a plain string, empty text is a value of its own.
                next = typed.empty() && kind != FieldKind::String ? Json(nullptr) : Json(typed);
                changed = true;
            }
            break;
        }
        default: {
            // Lists, records, gradients and event calls are edited as the JSON content writes.
            if (text(value.dump(1), true)) {
                // Text that is not JSON throws here. The field then keeps its value and `changed`
                // stays false, so the message remains until a later edit of this field succeeds.
                try {
                    next = Json::parse(_texts[key]);
                    changed = true;
                } catch (const std::exception& e) {
                    _fieldError = std::string("not JSON: ") + e.what();
                    _fieldErrorKey = key;
                }
            }
            break;
        }
    }
    if (changed) {
        // The layer widgets set their field themselves, by name.
        std::string error = editError;
        // For layer widgets only the error they returned counts; for the other kinds this is where
        // the field is written. A success clears the message only when it belongs to this field,
        // so an error under another one stays.
        if (edited ? !editError.empty() : !_editor.SetField(target, field.name, next, error)) {
            _fieldError = error;
            _fieldErrorKey = key;
        } else if (_fieldErrorKey == key) {
            _fieldError.clear();
        }
    }
    if (_fieldErrorKey == key && !_fieldError.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.4f, 1.0f), "%s", _fieldError.c_str());
    return changed;
}

// A description "Top speed" with the unit "m/s" gives two lines, the second "unit: m/s". Empty
// text means that no tooltip is shown.
std::string Inspector::FieldTooltip(const FieldInfo& field) {
    std::string tip = field.description;
    if (!field.unit.empty()) tip += (tip.empty() ? "unit: " : "\nunit: ") + field.unit;
    return tip;
}

// Takes a name or a number as text. If layer 7 has a name, "7" is written as that name, otherwise
// as the number 7. An unknown layer fills `error` and leaves the field as it was.
bool Inspector::SetLayer(const EditTarget& target, const std::string& field, const std::string& layer,
                         std::string& error) {
    int number = 0;
    if (!ParseLayer(Json(layer), _assets->Layers(), number)) {
        error = "no layer \"" + layer + "\" in " + LayerTable::kFile + " (" + _assets->Layers().NameList() +
                ") and not a number 0..31";
        return false;
    }
    // Set as a file would write it, by name where the table has one, so the edit meets the same checks.
    const std::string* name = _assets->Layers().NameOf(number);
    return _editor.SetField(target, field, name ? Json(*name) : Json(number), error);
}

// Reads the current mask, changes one bit and writes the whole mask back, so the other layers are
// kept. From layers 0 and 2 (bits 5), turning 1 on gives 7, while turning 0 off gives 4.
bool Inspector::SetMaskLayer(const EditTarget& target, const std::string& field, const std::string& layer,
                             bool on, std::string& error) {
    const LayerTable& layers = _assets->Layers();
    int number = 0;
    if (!ParseLayer(Json(layer), layers, number)) {
        error = "no layer \"" + layer + "\" in " + LayerTable::kFile + " (" + layers.NameList() +
                ") and not a number 0..31";
        return false;
    }
    Json value;
    if (!_editor.GetField(target, field, value)) {
        error = "unknown field \"" + field + "\"";
        return false;
    }
    uint32_t bits = MaskBits(value, layers);
    bits = on ? bits | (1u << number) : bits & ~(1u << number);
    return _editor.SetField(target, field, MaskJson(bits, layers), error);
}

bool Inspector::LayerWidget(const EditTarget& target, const FieldInfo& field, const Json& value,
                            std::string& error) {
    const LayerTable& layers = _assets->Layers();
    int current = -1;
    ParseLayer(value, layers, current);
    const std::string preview = current >= 0 ? LayerLabel(current, layers) : value.dump();
    if (!ImGui::BeginCombo(field.name.c_str(), preview.c_str())) return false;
    bool changed = false;
    // The named layers first, in the table's order, then the numbers no name covers.
    auto offer = [&](int layer) {
        const std::string label = LayerLabel(layer, layers);
        // Choosing the layer already set does nothing, so it does not count as an edit. SetLayer
        // reports a refusal through `error`, and the true result makes FieldWidget look at it.
        if (ImGui::Selectable(label.c_str(), layer == current) && layer != current) {
            SetLayer(target, field.name, label, error);
            changed = true;
        }
    };
    for (const auto& [name, layer] : layers.Entries()) offer(layer);
    if (!layers.Empty()) ImGui::Separator();
    // Layers without a name are offered by number, so each of the 32 can be chosen even with an
    // empty table.
    for (int l = 0; l < 32; ++l)
        if (!layers.NameOf(l)) offer(l);
    ImGui::EndCombo();
    return changed;
}

bool Inspector::LayerMaskWidget(const EditTarget& target, const FieldInfo& field, const Json& value,
                                std::string& error) {
    const LayerTable& layers = _assets->Layers();
    // Used just to draw the boxes. SetMaskLayer reads the field again before changing its bit.
    const uint32_t bits = MaskBits(value, layers);
    std::string summary;
    if (bits == 0xffffffffu)
        summary = "All";
    else
        for (int l = 0; l < 32; ++l)
            if (bits & (1u << l)) summary += (summary.empty() ? "" : ", ") + LayerLabel(l, layers);
    // An empty mask needs a word of its own, or the closed list would show a blank.
    if (summary.empty()) summary = "none";
    if (!ImGui::BeginCombo(field.name.c_str(), summary.c_str())) return false;
    bool changed = false;
    auto box = [&](int layer) {
        bool on = (bits & (1u << layer)) != 0;
        const std::string label = LayerLabel(layer, layers);
        if (ImGui::Checkbox(label.c_str(), &on)) {
            SetMaskLayer(target, field.name, label, on, error);
            changed = true;
        }
    };
    // Named layers a line each; the unnamed ones as numbers, four to a row.
    for (const auto& [name, layer] : layers.Entries()) box(layer);
    if (!layers.Empty()) ImGui::Separator();
    int shown = 0;
    for (int l = 0; l < 32; ++l) {
        if (layers.NameOf(l)) continue;
        // The count covers only the boxes shown: numbers 0 and 4 begin a row, 1 to 3 continue the
        // first. Named layers are skipped before it, so they leave no holes.
        if (shown++ % 4 != 0) ImGui::SameLine(0.0f, 12.0f);
        box(l);
    }
    ImGui::EndCombo();
    return changed;
}

// Returns the line shown under the save button. Saving can fail after some files were written, so
// both may appear: the saved files, then a semicolon and the error.
std::string Inspector::SaveToContent() {
    std::vector<std::string> saved;
    std::string error;
    const bool ok = _editor.Save(saved, error);
    std::string status;
    for (const std::string& file : saved) {
        status += (status.empty() ? "Saved " : ", ") + file;
        if (!_savedFileHandler) continue;
        // The handler gets the text as it now stands on disk, not a copy from memory. Binary mode
        // keeps its bytes unchanged.
        std::ifstream in(_assets->FullPath(file), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            status += " (cannot be read back)";
            continue;
        }
        // Whatever text the handler returns is shown in brackets after the file name; an empty
        // string adds nothing.
        const std::string what = _savedFileHandler(file, text.str());
        if (!what.empty()) status += " (" + what + ")";
    }
    if (!ok) status += (status.empty() ? "" : "; ") + error;
    return status;
}

// The handler is called once for each file saved, with its name and contents. The note stands
// under the save button as long as it is not empty.
void Inspector::SetSavedFileHandler(
    std::function<std::string(const std::string&, const std::string&)> handler, std::string note) {
    _savedFileHandler = std::move(handler);
    _saveNote = std::move(note);
}

void Inspector::DrawTarget(const EditTarget& target, const char* heading) {
    const TypeInfo* type = nullptr;
    void* self = nullptr;
    // A target the editor cannot resolve draws nothing. This must stay before the PushID calls,
    // which the early return would leave without their pops.
    if (!_editor.Resolve(target, type, self)) return;
    ImGui::PushID(heading);
    // The component's address keeps two components of the same type apart, since they share a
    // heading and field names.
    ImGui::PushID(target.component);
    const bool open = ImGui::CollapsingHeader(heading, ImGuiTreeNodeFlags_DefaultOpen);
    if (ImGui::IsItemHovered() && !type->Description().empty())
        ImGui::SetTooltip("%s", type->Description().c_str());
    if (open) {
        std::vector<const FieldInfo*> fields;
        // The fields are gathered first and drawn afterwards, so no widget changes the object
        // while its fields are still being walked.
        type->ForEachField(self, [&](const FieldInfo& f, const void*) { fields.push_back(&f); });
        for (const FieldInfo* f : fields) {
            ImGui::PushID(f->name.c_str());
            // The whole row, label and every part of its widget, shows what the field is for.
            ImGui::BeginGroup();
            FieldWidget(target, *f, KeyOf(target, f->name));
            ImGui::EndGroup();
            if (ImGui::IsItemHovered()) {
                const std::string tip = FieldTooltip(*f);
                if (!tip.empty()) ImGui::SetTooltip("%s", tip.c_str());
            }
            ImGui::PopID();
        }
    }
    ImGui::PopID();
    ImGui::PopID();
}

void Inspector::DrawFieldsPanel() {
    // Beside the scene tree, on a phone's narrow page too.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const PanelLayout layout = LayoutFor(display);
    // Works with the tree's width so that the two do not overlap: on a 360 point page both are 174
    // wide, the tree ends at 178 and this panel starts at 182.
    const float width = std::min(236.0f, (display.x - 12.0f) / 2.0f);
    ImGui::SetNextWindowPos(ImVec2(display.x - width - 4, layout.fieldsY), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(width, layout.fieldsHeight), ImGuiCond_FirstUseEver);
    ImGui::Begin("Fields");
    GameObject* g = _selected.Get();
    if (!g) {
        ImGui::TextWrapped("Tap an object in the game or pick one in the scene tree.");
        // ImGui wants an End for each Begin, so the early return needs its own.
        ImGui::End();
        return;
    }
    // Room for the field names beside the values in a narrow panel.
    ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x * 0.55f);
    std::string file, why;
    // Shows the file the object comes from or, when there is none to name, the editor's reason.
    if (_editor.SourceOf(*g, file, why))
        ImGui::TextWrapped("%s  (in %s)", g->Path().c_str(), file.c_str());
    else
        ImGui::TextWrapped("%s  (%s)", g->Path().c_str(), why.c_str());
    const size_t pending = _editor.PendingCount();
    ImGui::BeginDisabled(pending == 0);
    char saveLabel[48];
    // The buffer is large enough for any count: 17 characters before the number, up to 20 digits,
    // the bracket and the closing zero make 39 of 48.
    std::snprintf(saveLabel, sizeof saveLabel, "Save to content (%zu)", pending);
    if (ImGui::Button(saveLabel)) _saveStatus = SaveToContent();
    ImGui::EndDisabled();
    if (!_saveNote.empty()) ImGui::TextWrapped("%s", _saveNote.c_str());
    if (!_saveStatus.empty()) ImGui::TextWrapped("%s", _saveStatus.c_str());
    ImGui::Separator();
    DrawTarget({g}, "GameObject");
    // No component and the last member true select the transform, the same mark that KeyOf puts
    // into its key.
    DrawTarget({g, nullptr, true}, "Transform");
    for (auto& c : g->Components()) {
        if (!c->IsAlive()) continue;
        const TypeInfo* type = _assets->Registry().TypeOf(*c);
        // Components whose type is not registered have no field list, so they are left out.
        if (!type) continue;
        DrawTarget({g, c.get()}, type->Name().c_str());
    }
    ImGui::PopItemWidth();
    ImGui::End();
}

void Inspector::DrawStatsPanel() {
    ImGuiIO& io = ImGui::GetIO();
    const PanelLayout layout = LayoutFor(io.DisplaySize);
    ImGui::SetNextWindowPos(ImVec2(4, io.DisplaySize.y - layout.statsHeight - 4), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x - 8, layout.statsHeight), ImGuiCond_FirstUseEver);
    ImGui::Begin("Stats");
    const size_t at = static_cast<size_t>(_frame);
    ImGui::Text("frame %.2f ms:", _sim[at] + _ui[at] + _draw[at]);
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(0.35f, 0.6f, 1.0f, 1), "simulation %.2f", _sim[at]);
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(0.4f, 0.9f, 0.4f, 1), "UI %.2f", _ui[at]);
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(1.0f, 0.65f, 0.25f, 1), "drawing %.2f", _draw[at]);
    // The ball counter is an optional callback; without one the line shows 0.
    ImGui::Text("live balls %zu   game allocations/frame %ld   memory %.1f MB",
                _liveBalls ? _liveBalls() : size_t{0}, _allocationsPerFrame, _rssMegabytes);

    // The last frames as stacked bars against the 16.7 ms of a 60 Hz frame.
    ImVec2 origin = ImGui::GetCursorScreenPos();
    ImVec2 avail = ImGui::GetContentRegionAvail();
    const float graphH = std::max(40.0f, avail.y - 4.0f);
    const float graphW = avail.x;
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(origin, ImVec2(origin.x + graphW, origin.y + graphH), IM_COL32(20, 20, 28, 255));
    // Scaled to the slowest frame shown (at least 2 ms), with the 60 Hz budget drawn when it fits.
    float maxMs = 2.0f;
    for (int i = 0; i < kFrames; ++i)
        maxMs = std::max(maxMs, _sim[static_cast<size_t>(i)] + _ui[static_cast<size_t>(i)] +
                                    _draw[static_cast<size_t>(i)]);
    // Leaves 15% of room above the highest bar, so with quick frames the scale is 2.3 ms.
    maxMs *= 1.15f;
    const float barW = graphW / kFrames;
    for (int i = 0; i < kFrames; ++i) {
        // Starts at the slot after the newest, which is the oldest, and ends at `_frame`, so time
        // runs from left to right.
        size_t f = static_cast<size_t>((_frame + 1 + i) % kFrames);
        float x0 = origin.x + static_cast<float>(i) * barW, x1 = x0 + std::max(1.0f, barW - 0.5f);
        float y = origin.y + graphH;
        const float parts[3] = {_sim[f], _ui[f], _draw[f]};
        const ImU32 colours[3] = {IM_COL32(90, 150, 255, 255), IM_COL32(100, 230, 100, 255),
                                  IM_COL32(255, 165, 60, 255)};
        for (int p = 0; p < 3; ++p) {
            // In a graph 100 points high with a scale of 20 ms, a part of 5 ms is 25 points.
            // Moving `y` up afterwards stacks the next part on top, because screen y grows
            // downwards.
            float h = graphH * parts[p] / maxMs;
            list->AddRectFilled(ImVec2(x0, y - h), ImVec2(x1, y), colours[p]);
            y -= h;
        }
    }
    if (maxMs > 16.7f) {
        // Measured up from the bottom like the bars: at a scale of 20 ms and a height of 100 the
        // line lies 83.5 points up.
        const float budgetY = origin.y + graphH - graphH * 16.7f / maxMs;
        list->AddLine(ImVec2(origin.x, budgetY), ImVec2(origin.x + graphW, budgetY),
                      IM_COL32(255, 80, 80, 160));
        list->AddText(ImVec2(origin.x + 4, budgetY - 14), IM_COL32(255, 120, 120, 220), "16.7 ms");
    }
    char scaleText[32];
    std::snprintf(scaleText, sizeof scaleText, "%.1f ms", maxMs);
    list->AddText(ImVec2(origin.x + graphW - 52, origin.y + 2), IM_COL32(200, 200, 200, 200), scaleText);
    // Drawing into the list takes no room in the layout, so this empty item claims the graph's
    // area.
    ImGui::Dummy(ImVec2(graphW, graphH));

    // Physics drawing switches sit with the numbers they explain.
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(4, layout.physicsY), ImGuiCond_FirstUseEver);
    ImGui::Begin("Physics", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::Checkbox("colliders", &_drawColliders);
    ImGui::Checkbox("triggers", &_drawTriggers);
    ImGui::Checkbox("contacts", &_drawContacts);
    ImGui::Checkbox("velocities", &_drawVelocities);
    ImGui::End();
}

void Inspector::DrawPhysics(int width, int height) {
    (void)width;
    Camera* camera = Camera::Main(*_engine);
    PhysicsWorld* physics = _engine->GetSystem<PhysicsWorld>();
    if (!camera || !physics) return;
    // This list lies behind every ImGui window, so the lines cover the game and not the panels.
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const float scale = _framebufferScale > 0 ? _framebufferScale : 1.0f;
    auto toScreen = [&](const Vector3& world, ImVec2& out) {
        Vector3 p = camera->WorldToScreenPoint(world);
        // Points behind the camera have no sensible place on screen. The callers drop a line when
        // either end fails, so it may vanish instead of being cut.
        if (p.z <= 0.0f) return false;
        // The reverse of the conversion in Pick: at a scale of 2 and a height of 600, pixel (200,
        // 500) becomes point (100, 50).
        out = ImVec2(p.x / scale, (static_cast<float>(height) - p.y) / scale);
        return true;
    };
    if (_drawColliders || _drawTriggers || _drawContacts)
        physics->DrawDebugLines([&](const Vector3& a, const Vector3& b, PhysicsWorld::DebugLine kind) {
            if (kind == PhysicsWorld::DebugLine::Collider && !_drawColliders) return;
            if (kind == PhysicsWorld::DebugLine::Trigger && !_drawTriggers) return;
            if (kind == PhysicsWorld::DebugLine::Contact && !_drawContacts) return;
            ImVec2 sa, sb;
            if (!toScreen(a, sa) || !toScreen(b, sb)) return;
            const float thickness = kind == PhysicsWorld::DebugLine::Contact ? 2.5f : 1.0f;
            list->AddLine(sa, sb, LineColour(kind), thickness);
            if (kind == PhysicsWorld::DebugLine::Contact) list->AddCircleFilled(sa, 2.5f, LineColour(kind));
        });
    if (_drawVelocities)
        for (Rigidbody* body : _engine->FindObjectsOfType<Rigidbody>()) {
            // Kinematic bodies are left out, so the arrows show only the others.
            if (body->isKinematic) continue;
            Vector3 from = body->gameObject().transform().Position();
            // A tenth of a second of travel: long enough to read, short enough not to cross the board.
            Vector3 to = from + body->Velocity() * 0.1f;
            ImVec2 sa, sb;
            if (!toScreen(from, sa) || !toScreen(to, sb)) continue;
            list->AddLine(sa, sb, IM_COL32(90, 200, 255, 230), 1.5f);
            list->AddCircleFilled(sb, 2.0f, IM_COL32(90, 200, 255, 230));
        }
}

}  // namespace engine
