#pragma once
// The UI of one engine: keeps the enabled canvases and world texts, answers hit tests, routes the
// pointers of TouchInput to the pointer handlers of UI objects and builds the draw list.
//
// Elements are drawn, and hit, in tree order: canvases by sortingOrder (then the order they were
// enabled), within a canvas parents before children and earlier siblings before later ones, so the
// last sibling is on top. A pointer hits the top-most graphic with raycastTarget whose rectangle
// contains it, skipping subtrees whose canvas groups do not block raycasts.
//
// Pointer events are raised while TouchInput applies the frame's input: enter and down when a finger
// goes down, up, click, end-drag and exit (touch only; the mouse keeps hovering) when it goes up, and
// once per frame, after all input, hover changes and drags of moving pointers.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentPath.h"

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/UIHitTest.h"

namespace engine {

class Canvas;
class Engine;
class Finger;
class GameObject;
class Graphic;
class TouchInput;
class WorldText;
struct PointerEventData;
struct UIDrawList;

class UISystem final : public EngineSystem, public UIHitTest {
public:
    /// Works with `input` (finds the engine's TouchInput on the first frame when null).
    explicit UISystem(TouchInput* input = nullptr);
    ~UISystem() override;

    /// Screen pixels a pressed pointer must move before dragging begins.
    float dragThresholdPixels = 5.0f;

    /// The screen size in pixels, from TouchInput (1080 x 1920 without one).
    Vector2 ScreenSize() const;

    /// The top-most graphic that takes pointers at `screenPixels`, or nullptr.
    Graphic* Raycast(const Vector2& screenPixels) const;
    /// True when Raycast finds something.
    bool IsOverUI(const Vector2& screenPixels) const override;

    /// Fills `out` with this frame's UI, in drawing order (clears it first; keeps its storage).
    void BuildDrawList(UIDrawList& out) const;

    /// The pixel size of a sprite's image file (PNG), read once from the content folder of the
    /// engine's AssetStore (the path as given without one); false when the file cannot be read.
    bool SpriteSize(const SpritePath& sprite, Vector2& size);

    /// Enabled canvases, in the order they were enabled (canvases register themselves).
    const std::vector<Canvas*>& Canvases() const { return _canvases; }
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    void RegisterWorldText(WorldText* text);
    void UnregisterWorldText(WorldText* text);
    /// Counted holds on drawing world texts: while any is held none is drawn (a full-screen menu
    /// over the world hides the world's labels rather than cutting through them).
    void HoldWorldTexts() { ++_worldTextHolds; }
    void ReleaseWorldTexts() { _worldTextHolds = _worldTextHolds > 0 ? _worldTextHolds - 1 : 0; }
    bool WorldTextsHeld() const { return _worldTextHolds > 0; }

    void OnFrameBegin() override;

private:
    struct Pointer;

    void Connect(TouchInput* input);
    void FingerDown(Finger& finger);
    void FingerUp(Finger& finger);
    void InputApplied();
    Pointer& GetPointer(int id);
    void UpdateHover(Pointer& p, GameObject* hit);
    void UpdateDrag(Pointer& p);
    void Fill(PointerEventData& data, const Pointer& p, GameObject* hit) const;
    void SortedCanvases(std::vector<Canvas*>& out) const;

    TouchInput* _input = nullptr;
    bool _connected = false;
    bool _scanned = false;
    int _worldTextHolds = 0;
    std::vector<Canvas*> _canvases;
    std::vector<WorldText*> _worldTexts;
    std::vector<std::unique_ptr<Pointer>> _pointers;
    std::unordered_map<std::string, Vector2> _spriteSizes;
    std::vector<GameObject*> _chain;              // scratch: the hover chain being built
    mutable std::vector<Canvas*> _sortedScratch;  // scratch: canvases in drawing order
};

}  // namespace engine
