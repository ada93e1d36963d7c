/*
 * Turns the health of the analytics log into a yes or no for the run's exit status.
 */
#include "app/OutputChecks.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/services/JsonLinesAnalytics.h"

namespace app {

bool AnalyticsWritten(engine::Engine& engine) {
    auto* analytics = engine.GetSystem<engine::JsonLinesAnalytics>();
    // A run without an analytics system has nothing to lose, so it passes.
    if (!analytics || analytics->Healthy()) return true;
    std::fprintf(stderr, "ballstream: the analytics log %s was not written (the reason is above)\n",
                 analytics->Path().c_str());
    return false;
}

}  // namespace app
