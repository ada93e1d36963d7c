#pragma once
// What blocks play while the camera moves between chunks and allows it again (the level manager).
// Spawners launch balls only while it allows play.
#include "engine/core/Event.h"

namespace game {

class ICanPlaySource {
public:
    virtual ~ICanPlaySource() = default;
    /// False while play is blocked.
    virtual bool CanPlay() const = 0;
    /// Raised with false when play is blocked and with true when it is allowed again.
    virtual engine::Event<bool>& CanPlayEvent() = 0;
};

}  // namespace game
