#pragma once
// Pointer handler contracts for components on UI objects. The UI system routes each pointer event to
// the top-most graphic under the pointer and from there up its ancestors to the first object that has
// a handler for that event; every enabled handler component on that object receives it.
//
//   enter / exit   the pointer comes over / leaves the object or one of its descendants
//   down / up      a press starts on the object; up goes to the object that got the down
//   click          press and release over the same click handler
//   drag           after the pressed pointer moved the drag threshold: begin once, then every frame it
//                  moves, end on release; all to the drag handler found at the press
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
