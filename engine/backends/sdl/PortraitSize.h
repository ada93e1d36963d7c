#pragma once
// The size a portrait game window opens at on a display: the largest of the game's aspect that fits
// the display's usable area (less the window's title bar), or a size asked for (the one the player
// left the window at) when that still fits. Sizes are the display's points.
namespace engine {

struct PortraitSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PortraitSize&, const PortraitSize&) = default;
};

/// Points a window's title bar and frame take beyond its drawable area, kept free on the display.
constexpr int kWindowFramePoints = 64;
/// The smallest window the game opens: below this its buttons are too small to hit.
constexpr PortraitSize kSmallestPortrait{270, 480};

/// The window size for a usable display area of `usableWidth` x `usableHeight` points: `asked`
/// when it is set (both above 0), no smaller than kSmallestPortrait and fits; otherwise the largest
/// size of width over height `aspect` that fits (never below kSmallestPortrait).
PortraitSize ChoosePortraitSize(int usableWidth, int usableHeight, PortraitSize asked = {},
                                float aspect = 9.0f / 16.0f);

}  // namespace engine
