#pragma once
// A bar chart of seconds per level for a few players side by side, drawn on the CPU into an RGBA image
// and written as a PNG: what `ballstream balance` shows of each level's time to win. A level a player
// did not win gets a hatched bar up to the time limit.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace app {

struct ChartSeries {
    std::string name;
    engine::Color color;
    /// Seconds for each level, first level first; nullopt where the level was not won.
    std::vector<std::optional<double>> seconds;
};

/// Writes the chart (`width` x `height` pixels) to `path`; false with `error` set when it cannot.
bool WriteTimeChart(const std::string& path, const std::string& title, const std::vector<ChartSeries>& series,
                    double limitSeconds, int width, int height, std::string* error);

}  // namespace app
