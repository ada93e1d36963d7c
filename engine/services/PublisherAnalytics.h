#pragma once
// The publisher's analytics service: three reports about the player's progress, without arguments (the
// service keeps its own count of levels). JsonLinesAnalytics is the desktop implementation; a device
// build puts the publisher's SDK behind this.
#include "engine/core/EngineSystem.h"

namespace engine {

class PublisherAnalytics : public EngineSystem {
public:
    /// A game has started.
    virtual void GameplayStarted() = 0;
    /// The current level was won.
    virtual void LevelCompleted() = 0;
    /// The current level was lost.
    virtual void LevelFailed() = 0;
};

}  // namespace engine
