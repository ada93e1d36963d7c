/*
 * Turns canvases into a draw list and finger or mouse input into pointer events. Both jobs use the
 * same Walk over the sorted canvases, so the element hit is the one drawn last among those that
 * accept pointers. Canvases and world texts register here, and OnFrameBegin picks up those enabled
 * earlier. Input arrives through three callbacks: FingerDown chooses the targets of a press,
 * InputApplied updates hover and drag while it lasts, and FingerUp delivers the release and a
 * possible click. Each Pointer carries this state from one callback to the next.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/content/AssetStore.h"
#include "engine/content/ContentPath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/WorldText.h"
#include "engine/ui/internal/PngSize.h"
#include "engine/ui/internal/UILayout.h"

namespace engine {

// State of one finger or the mouse, kept between presses. Objects are held as Ref and looked up
// again before use, because handlers may destroy them in between.
struct UISystem::Pointer {
    int id = 0;
    bool isMouse = false;
    bool pressed = false;
    bool dragging = false;
    Vector2 position{0.0f};
    Vector2 pressPosition{0.0f};
    // Position when the last input step ended; Fill derives the event's delta from it.
    Vector2 lastPosition{0.0f};
    std::vector<Ref<GameObject>> hovered;  // the object under the pointer and its ancestors, deepest first
    // Gets OnPointerUp, even if the pointer has left it by then.
    Ref<GameObject> pressTarget;
    // The click handler found at press time; a release counts as a click only if it finds the same
    // one.
    Ref<GameObject> clickTarget;
    Ref<GameObject> dragTarget;
};

namespace {

// Calls `call(handler)` on every active, enabled component of `object` that implements H. A handler
// may destroy the object or its components; the rest are then skipped.
template <class H, class Call>
void Send(GameObject* object, Call&& call) {
    if (!object) return;
    const auto& components = object->Components();
    // The size is read on each pass because a handler may add or remove components.
    for (size_t i = 0; i < components.size(); ++i) {
        if (!object->IsAlive()) return;
        Component* c = components[i].get();
        if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) call(*h);
    }
}

template <class H>
bool HasHandler(const GameObject& object) {
    // Disabled components don't count, so FindHandler goes on to an ancestor when an object's only
    // handler is switched off.
    for (const auto& c : object.Components())
        if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The object itself or its nearest ancestor with an H handler.
template <class H>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* g = from; g; g = g->ParentObject())
        if (HasHandler<H>(*g)) return g;
    return nullptr;
}

// The UI components of one object, found in one pass. The common final types are recognised by their
// type id, which is much cheaper than a cross-cast; only other components fall back to dynamic_cast.
struct NodeParts {
    const RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    const CanvasGroup* groups[4] = {};
    int groupCount = 0;
};

// The first rectangle and the first graphic win, and at most four groups are kept. An exact type
// match is what makes the static_casts valid. Whether a part is enabled is left to Walk.
void Scan(const GameObject& g, NodeParts& parts) {
    for (const auto& owned : g.Components()) {
        Component* c = owned.get();
        if (!c->IsAlive()) continue;
        const std::type_info& type = typeid(*c);
        if (type == typeid(RectTransform)) {
            if (!parts.rect) parts.rect = static_cast<const RectTransform*>(c);
        } else if (type == typeid(CanvasGroup)) {
            if (parts.groupCount < 4) parts.groups[parts.groupCount++] = static_cast<const CanvasGroup*>(c);
        } else if (type == typeid(Image) || type == typeid(Text)) {
            if (!parts.graphic) parts.graphic = static_cast<Graphic*>(c);
        } else if (!parts.graphic) {
            parts.graphic = dynamic_cast<Graphic*>(c);
        }
    }
}

// Walks a UI subtree in drawing order, calling visit(graphic, layout, alpha, blocksRaycasts) for every
// active graphic. `layout` is the parent's (the canvas's own for the canvas object). Nested canvases are
// laid out like plain elements.
template <class Visit>
void Walk(const GameObject& g, const UILayout& parentLayout, bool isCanvas, float alpha, bool blocks,
          Visit& visit) {
    NodeParts parts;
    Scan(g, parts);
    // The canvas object already has its final layout; applying ChildLayout to it would place it
    // twice.
    const UILayout layout = isCanvas ? parentLayout : ChildLayout(parentLayout, parts.rect, g.transform());
    for (int i = 0; i < parts.groupCount; ++i) {
        const CanvasGroup* group = parts.groups[i];
        if (!group->Enabled()) continue;
        // Groups apply in component order. Under a parent alpha of 0.5, a group of 0.5 gives 0.25,
        // while one ignoring its parents gives 0.5. Both values are parameters by copy, so they
        // reach the children but not the siblings.
        if (group->ignoreParentGroups) {
            alpha = group->alpha;
            blocks = group->blocksRaycasts;
        } else {
            alpha *= group->alpha;
            blocks = blocks && group->blocksRaycasts;
        }
    }
    // Visited before the children, which therefore lie on top. A disabled graphic skips only its
    // own visit; its children are still walked.
    if (parts.graphic && parts.graphic->Enabled()) visit(*parts.graphic, layout, alpha, blocks);
    for (Transform* child : g.transform().Children()) {
        const GameObject& cg = child->gameObject();
        // Leaves out the child's whole subtree.
        if (!cg.ActiveInHierarchy() || !cg.IsAlive()) continue;
        Walk(cg, layout, false, alpha, blocks, visit);
    }
}

bool IsNested(const Canvas& canvas) {
    // The search starts at the parent, since from the canvas itself it would find that same
    // canvas. Nested canvases are reached by the outer one's walk, and as roots they would be
    // drawn twice.
    const GameObject* parent = canvas.gameObject().ParentObject();
    return parent && parent->GetComponentInParent<Canvas>(true);
}

float PixelsPerUnit(const UILayout& layout) {
    const glm::mat3& m = layout.toScreen;
    // Square root of the area scale: factors of 2 and 8 give sqrt(16) = 4. Rotation doesn't change
    // it, and abs covers mirrored elements, whose determinant is negative.
    return std::sqrt(std::abs(m[0][0] * m[1][1] - m[1][0] * m[0][1]));
}

}  // namespace

UISystem::UISystem(TouchInput* input) {
    _canvases.reserve(8);
    _sortedScratch.reserve(8);
    _chain.reserve(32);
    if (input) Connect(input);
}

// Systems live as long as their engine and are torn down after every object, so there is nothing to
// unhook here (TouchInput may already be gone).
UISystem::~UISystem() = default;

void UISystem::Connect(TouchInput* input) {
    // Connects once only; adding the callbacks again would handle each press twice.
    if (_connected || !input) return;
    _input = input;
    _connected = true;
    input->OnFingerDown.Add(this, &UISystem::FingerDown);
    input->OnFingerUp.Add(this, &UISystem::FingerUp);
    input->OnInputApplied.Add(this, &UISystem::InputApplied);
    input->SetUIHitTest(this);
}

void UISystem::OnFrameBegin() {
    // Without an input given at construction, pick up the engine's (from the next frame's input on).
    if (!_connected && _engine)
        if (TouchInput* input = _engine->GetSystem<TouchInput>()) Connect(input);
    // Canvases and texts enabled before this system was added could not register themselves.
    if (!_scanned && _engine) {
        // Set only once an engine is there, so earlier frames try again. Registering skips
        // duplicates, so canvases already known are not added twice.
        _scanned = true;
        for (Canvas* c : _engine->FindObjectsOfType<Canvas>())
            if (c->IsActiveAndEnabled()) RegisterCanvas(c);
        for (WorldText* t : _engine->FindObjectsOfType<WorldText>())
            if (t->IsActiveAndEnabled()) RegisterWorldText(t);
    }
}

Vector2 UISystem::ScreenSize() const {
    if (_input) return _input->ScreenSize();
    if (_engine)
        if (TouchInput* input = _engine->GetSystem<TouchInput>()) return input->ScreenSize();
    // Portrait size used when there is no touch input to ask.
    return {1080.0f, 1920.0f};
}

bool UISystem::SpriteSize(const SpritePath& sprite, Vector2& size) {
    if (sprite.Empty()) return false;
    // Only sizes read successfully are cached, so a missing file is tried again at the next call.
    if (auto it = _spriteSizes.find(sprite.path); it != _spriteSizes.end()) {
        size = it->second;
        return true;
    }
    AssetStore* store = _engine ? _engine->GetSystem<AssetStore>() : nullptr;
    // With a store, a path for which ContentPathEscape returns a non-empty result is refused
    // before any file is read.
    if (store && !ContentPathEscape(sprite.path).empty()) return false;
    const std::string file = store ? store->FullPath(sprite.path) : sprite.path;
    if (!ReadPngSize(file, size)) return false;
    _spriteSizes.emplace(sprite.path, size);
    return true;
}

void UISystem::RegisterCanvas(Canvas* canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) _canvases.push_back(canvas);
}
void UISystem::UnregisterCanvas(Canvas* canvas) {
    std::erase(_canvases, canvas);
}
void UISystem::RegisterWorldText(WorldText* text) {
    if (std::find(_worldTexts.begin(), _worldTexts.end(), text) == _worldTexts.end())
        _worldTexts.push_back(text);
}
void UISystem::UnregisterWorldText(WorldText* text) {
    std::erase(_worldTexts, text);
}

// Lists the outermost active canvases by rising sortingOrder, so higher ones are drawn later and
// on top. Equal orders keep the order of registration.
void UISystem::SortedCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* c : _canvases)
        if (c->IsAlive() && c->IsActiveAndEnabled() && !IsNested(*c)) out.push_back(c);
    // Insertion sort: stable, and unlike std::stable_sort it never allocates.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j)
            std::swap(out[j - 1], out[j]);
}

Graphic* UISystem::Raycast(const Vector2& screenPixels) const {
    Graphic* top = nullptr;
    // The walk runs from bottom to top, so each later hit replaces the earlier one and the last is
    // the topmost. Alpha is ignored: an invisible graphic still catches the pointer unless
    // raycastTarget or a group's blocksRaycasts is off.
    auto visit = [&](Graphic& g, const UILayout& layout, float, bool blocks) {
        if (!g.raycastTarget || !blocks) return;
        Vector2 local;
        if (layout.ToLocal(screenPixels, local) && layout.rect.Contains(local)) top = &g;
    };
    // Raycast and BuildDrawList refill the same scratch list, so its content counts only within
    // one call.
    SortedCanvases(_sortedScratch);
    for (Canvas* c : _sortedScratch) Walk(c->gameObject(), CanvasLayout(*c), true, 1.0f, true, visit);
    return top;
}

bool UISystem::IsOverUI(const Vector2& screenPixels) const {
    return Raycast(screenPixels) != nullptr;
}

void UISystem::BuildDrawList(UIDrawList& out) const {
    out.Clear();
    out.screenSize = ScreenSize();
    auto visit = [&](Graphic& g, const UILayout& layout, float alpha, bool) {
        Color color = g.color * g.Tint();
        color.a *= alpha;
        // Nothing would be visible. A graphic alpha of 1, a tint of 0.5 and groups of 0.25 make
        // 0.125, which is still drawn.
        if (color.a <= 0.0f) return;
        UIDrawItem item;
        const Rect& r = layout.rect;
        if (const auto* image = dynamic_cast<const Image*>(&g)) {
            item.kind = image->sprite.Empty() ? UIDrawItem::Kind::Rect : UIDrawItem::Kind::Sprite;
            item.sprite = image->sprite.path;
            item.cornerRadius = image->cornerRadius;
            item.preserveAspect = image->preserveAspect;
        } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
            if (text->text.empty()) return;
            item.kind = UIDrawItem::Kind::Text;
            item.text = text->text;
            item.fontSize = text->fontSize;
            item.alignment = text->alignment;
            item.font = text->font.path;
            item.wordWrap = text->wordWrap;
        } else {
            // Graphics other than images and texts add no item, though Raycast can still hit them.
            return;
        }
        // Each corner is transformed by itself, so a rotated element keeps its true outline.
        item.corners[0] = layout.ToScreen({r.x, r.y});
        item.corners[1] = layout.ToScreen({r.x + r.width, r.y});
        item.corners[2] = layout.ToScreen({r.x + r.width, r.y + r.height});
        item.corners[3] = layout.ToScreen({r.x, r.y + r.height});
        item.size = r.Size();
        item.pixelsPerUnit = PixelsPerUnit(layout);
        item.color = color;
        item.source = &g.gameObject();
        out.items.push_back(item);
    };
    SortedCanvases(_sortedScratch);
    for (Canvas* c : _sortedScratch) Walk(c->gameObject(), CanvasLayout(*c), true, 1.0f, true, visit);

    for (WorldText* t : _worldTexts) {
        // While a hold is counted no world text is listed; the canvases above are not affected.
        if (_worldTextHolds > 0) break;
        if (!t->IsAlive() || !t->IsActiveAndEnabled() || t->text.empty() || t->color.a <= 0.0f) continue;
        WorldTextItem item;
        item.localToWorld = t->transform().LocalToWorld();
        item.text = t->text;
        item.height = t->fontSize * t->worldUnitsPerPixel;
        item.color = t->color;
        item.alignment = t->alignment;
        item.font = t->font.path;
        item.source = &t->gameObject();
        out.worldTexts.push_back(item);
    }
}

// --- Pointers ------------------------------------------------------------------------------------

UISystem::Pointer& UISystem::GetPointer(int id) {
    for (auto& p : _pointers)
        if (p->id == id) return *p;
    // Each Pointer is allocated separately, so references held by callers stay valid when the
    // vector grows.
    _pointers.push_back(std::make_unique<Pointer>());
    Pointer& p = *_pointers.back();
    p.id = id;
    p.hovered.reserve(16);
    return p;
}

void UISystem::Fill(PointerEventData& data, const Pointer& p, GameObject* hit) const {
    data.pointerId = p.id;
    data.isMouse = p.isMouse;
    data.position = p.position;
    // Without a press there is no press position, so the current one stands in.
    data.pressPosition = p.pressed ? p.pressPosition : p.position;
    data.delta = p.position - p.lastPosition;
    data.pressed = p.pressed;
    data.dragging = p.dragging;
    data.hitObject = hit;
    data.pressObject = p.pressTarget.Get();
}

// Sends exit and enter events only for the difference between the old and new ancestor chains.
// Moving between two buttons in one panel exits the first and enters the second, while the panel
// gets nothing. A null hit leaves everything.
void UISystem::UpdateHover(Pointer& p, GameObject* hit) {
    _chain.clear();
    for (GameObject* g = hit; g; g = g->ParentObject()) _chain.push_back(g);

    PointerEventData data;
    Fill(data, p, hit);
    // Leaving: objects hovered before and not now, deepest first.
    for (const Ref<GameObject>& ref : p.hovered) {
        GameObject* o = ref.Get();
        if (!o || std::find(_chain.begin(), _chain.end(), o) != _chain.end()) continue;
        Send<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    // Entering: objects hovered now and not before, outermost first.
    for (size_t i = _chain.size(); i-- > 0;) {
        GameObject* o = _chain[i];
        const bool was = std::any_of(p.hovered.begin(), p.hovered.end(),
                                     [&](const Ref<GameObject>& r) { return r.Get() == o; });
        if (was) continue;
        Send<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
    // Replaced only after both loops, which compare against the old list.
    p.hovered.clear();
    for (GameObject* o : _chain) p.hovered.emplace_back(o);
}

void UISystem::FingerDown(Finger& finger) {
    Pointer& p = GetPointer(finger.Index());
    p.isMouse = finger.IsMouse();
    p.pressed = true;
    p.dragging = false;
    // All three start equal, so the press reports a delta of zero and the drag threshold is
    // measured from here.
    p.position = p.pressPosition = p.lastPosition = finger.ScreenPosition();

    Graphic* g = Raycast(p.position);
    GameObject* hit = g ? &g->gameObject() : nullptr;
    // Before the press is sent, so a control gets its enter event before its down event.
    UpdateHover(p, hit);

    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    // An object that handles only clicks still becomes the event's pressObject.
    p.pressTarget = down ? down : click;
    p.clickTarget = click;
    // Searched separately, so it may be an ancestor of the pressed object, such as a scrolling
    // area around a button.
    p.dragTarget = FindHandler<IDragHandler>(hit);
    if (down) {
        PointerEventData data;
        Fill(data, p, hit);
        Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }
}

void UISystem::FingerUp(Finger& finger) {
    Pointer& p = GetPointer(finger.Index());
    if (!p.pressed) return;  // went down before this system listened
    p.position = finger.ScreenPosition();
    Graphic* g = Raycast(p.position);
    GameObject* hit = g ? &g->gameObject() : nullptr;
    // The mouse stays on screen after release, so its hover follows the new position. A finger
    // keeps its hover until the events below are sent.
    if (p.isMouse) UpdateHover(p, hit);

    PointerEventData data;
    Fill(data, p, hit);
    if (GameObject* press = p.pressTarget.Get())
        Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Compares handlers rather than graphics: pressing a button's caption and releasing on its
    // background is still a click.
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    if (click && click == p.clickTarget.Get())
        Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (p.dragging)
        if (GameObject* drag = p.dragTarget.Get())
            Send<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });

    // Cleared after the events, because Fill and the drag check above read this state.
    p.pressed = false;
    p.dragging = false;
    p.pressTarget.Reset();
    p.clickTarget.Reset();
    p.dragTarget.Reset();
    p.lastPosition = p.position;
    // A lifted finger is over nothing, so everything it hovered gets an exit, after the up and
    // click events.
    if (!p.isMouse) UpdateHover(p, nullptr);
}

void UISystem::UpdateDrag(Pointer& p) {
    GameObject* drag = p.dragTarget.Get();
    if (!drag) return;
    PointerEventData data;
    // The front is the deepest hovered object, which UpdateHover has just refreshed; that call
    // must come first.
    GameObject* hit = p.hovered.empty() ? nullptr : p.hovered.front().Get();
    if (!p.dragging) {
        // With a threshold of 10, a move of (6, 8) has length 10 and starts the drag.
        if (glm::length(p.position - p.pressPosition) < dragThresholdPixels) return;
        p.dragging = true;
        // A drag taken over by another object than the pressed one ends that press without a click.
        if (GameObject* press = p.pressTarget.Get(); press && press != drag) {
            Fill(data, p, hit);
            Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            // Cleared so that FingerUp sends neither a second up event nor a click.
            p.pressTarget.Reset();
            p.clickTarget.Reset();
        }
        // Filled again because pressObject may have just been cleared.
        Fill(data, p, hit);
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    } else if (p.position == p.lastPosition) {
        // A pointer held still sends no OnDrag.
        return;
    }
    // The handlers called above may have destroyed the target.
    if (!(drag = p.dragTarget.Get())) return;
    Fill(data, p, hit);
    // The step that begins a drag gets here too, so OnBeginDrag is followed at once by a first
    // OnDrag.
    Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void UISystem::InputApplied() {
    if (!_input) return;
    for (Finger* f : _input->Fingers()) {
        Pointer& p = GetPointer(f->Index());
        if (!p.pressed) continue;
        p.position = f->ScreenPosition();
        Graphic* g = Raycast(p.position);
        // Hover is refreshed each step even for a still pointer, since elements may move beneath
        // it.
        UpdateHover(p, g ? &g->gameObject() : nullptr);
        UpdateDrag(p);
        // Stored after the drag events, so their delta covers exactly the movement of this step.
        p.lastPosition = p.position;
    }
    // The mouse hovers without a press.
    Finger* f0 = _input->GetFinger(0);
    // A pressed mouse is finger 0 and was handled in the loop.
    if (f0 && f0->IsMouse()) return;
    if (_input->HasMousePosition()) {
        Pointer& p = GetPointer(0);
        // The mouse shares id 0 with the first finger, whose running press must not be
        // overwritten.
        if (p.pressed) return;
        p.isMouse = true;
        p.position = _input->MousePosition();
        Graphic* g = Raycast(p.position);
        UpdateHover(p, g ? &g->gameObject() : nullptr);
        p.lastPosition = p.position;
    } else {
        // With no mouse position left, its hover is ended so that no control stays highlighted.
        for (auto& p : _pointers)
            if (p->id == 0 && p->isMouse && !p->pressed && !p->hovered.empty()) UpdateHover(*p, nullptr);
    }
}

}  // namespace engine
