#pragma once
// A 540 x 960 screen with one canvas (reference 1080 x 1920, so one canvas unit is half a pixel),
// and helpers to build elements and to touch the screen frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::testing {

class UITest : public ::testing::Test {
protected:
    Engine engine;
    TouchInput& input = engine.GetOrAddSystem<TouchInput>();
    UISystem& ui = engine.GetOrAddSystem<UISystem>(&input);
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        input.SetScreenSize({540, 960});
        canvasObject = engine.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    /// An element under `parent` (the canvas when null): anchored position and size in canvas units.
    GameObject* Element(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                        Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f}) {
        GameObject* g = engine.CreateObject(name, &(parent ? parent : canvasObject)->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        return g;
    }
    /// An element with a plain image.
    GameObject* Box(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
        GameObject* g = Element(name, parent, position, size);
        g->AddComponent<Image>();
        return g;
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
    }
    /// A finger down and up again at a screen point (pixels), a frame each.
    void Tap(Vector2 pixels, int finger = 1) {
        input.InjectFingerDown(finger, pixels);
        Frame();
        input.InjectFingerUp(finger, pixels);
        Frame();
    }
};

/// Writes "name:event" for every pointer event it gets into a shared journal.
class ClickRecorder : public Component,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
public:
    explicit ClickRecorder(std::vector<std::string>* journal) : _journal(journal) {}
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData& d) override {
        Note("click");
        last = d;
    }
    PointerEventData last;

private:
    void Note(const char* what) { _journal->push_back(gameObject().Name() + ":" + what); }
    std::vector<std::string>* _journal;
};

/// Records drags with their press and current positions.
class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    explicit DragRecorder(std::vector<std::string>* journal) : _journal(journal) {}
    void OnBeginDrag(const PointerEventData& d) override { Note("begin", d); }
    void OnDrag(const PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(const PointerEventData& d) override { Note("end", d); }
    std::vector<PointerEventData> events;

private:
    void Note(const char* what, const PointerEventData& d) {
        _journal->push_back(gameObject().Name() + ":" + what);
        events.push_back(d);
    }
    std::vector<std::string>* _journal;
};

}  // namespace engine::testing
