/*
 * Draws a grouped bar chart in memory and hands the finished pixels to the PNG writer.
 * WriteTimeChart first scans the series for the level count, the slowest win and any level not
 * won, since the axis scale depends on all three. It then paints back to front into one Image:
 * title and grid, limit line, bars with their labels, base line, legend. Fill, Hatch and Text all
 * reach the pixels through Blend, which clips to the image, so callers may pass coordinates beyond
 * its edges.
 */
#include "app/TimeChart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/backends/gl/GLRenderer.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace app {

namespace {

// An RGBA image with its first row at the bottom (y up, as the PNG writer takes it).
class Image {
public:
    // Starts opaque white. The cast comes first so that the byte count is multiplied as size_t and
    // not as int.
    Image(int width, int height) : _w(width), _h(height), _px(static_cast<size_t>(width) * height * 4, 255) {}

    int Width() const { return _w; }
    int Height() const { return _h; }
    const std::vector<uint8_t>& Pixels() const { return _px; }

    /// Blends `c` over the pixel at (x, y) with coverage `alpha` (0..1).
    void Blend(int x, int y, const engine::Color& c, float alpha) {
        // Pixels outside the image are dropped, which lets text run over an edge without writing
        // past the buffer.
        if (x < 0 || y < 0 || x >= _w || y >= _h) return;
        // The colour's own alpha scales the coverage. Colour components must lie in 0..1, because
        // the result is narrowed to a byte without a clamp. A 0.15 component at half coverage over
        // white gives 127.5 + 19.1, stored as 147.
        const float a = std::clamp(alpha * c.a, 0.0f, 1.0f);
        uint8_t* p = &_px[(static_cast<size_t>(y) * _w + x) * 4];
        const float rgb[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<uint8_t>(std::lround(p[i] * (1.0f - a) + rgb[i] * 255.0f * a));
        // The page stays opaque whatever is blended onto it.
        p[3] = 255;
    }
    // The ranges are half-open: x1 and y1 are not painted, and a rectangle whose end is not above
    // its start paints nothing.
    void Fill(int x0, int y0, int x1, int y1, const engine::Color& c) {
        for (int y = std::max(0, y0); y < std::min(_h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(_w, x1); ++x) Blend(x, y, c, 1.0f);
    }
    /// Diagonal stripes over a rectangle: the mark of a level that was not won.
    void Hatch(int x0, int y0, int x1, int y1, const engine::Color& c) {
        // Stripes follow image coordinates, not the rectangle's corner: four of every ten pixels
        // along a row are painted. Clipping at 0 first keeps x + y from being negative, where %
        // would give negative remainders and paint solid.
        for (int y = std::max(0, y0); y < std::min(_h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(_w, x1); ++x)
                if ((x + y) % 10 < 4) Blend(x, y, c, 1.0f);
    }
    /// Text at (x, y) placed by the fraction (alignX, alignY) of its box, from the font's glyph atlas.
    void Text(engine::Font& font, const std::string& text, float x, float y, float alignX, float alignY,
              const engine::Color& c) {
        // Layout's quads are relative to the anchor, so x and y are added below. The list is
        // cleared first so that no glyphs of the previous text are drawn again.
        _quads.clear();
        font.Layout(text, alignX, alignY, _quads);
        const engine::Texture& atlas = *font.Atlas();
        const int aw = atlas.Width(), ah = atlas.Height();
        for (const engine::Font::Quad& q : _quads) {
            const int qx0 = static_cast<int>(std::floor(x + q.min.x)),
                      qx1 = static_cast<int>(std::ceil(x + q.max.x));
            const int qy0 = static_cast<int>(std::floor(y + q.min.y)),
                      qy1 = static_cast<int>(std::ceil(y + q.max.y));
            const float qw = q.max.x - q.min.x, qh = q.max.y - q.min.y;
            // A quad without area has nothing to draw and would divide by zero below.
            if (qw <= 0.0f || qh <= 0.0f) continue;
            for (int py = qy0; py < qy1; ++py)
                for (int px = qx0; px < qx1; ++px) {
                    // The pixel's centre as a fraction of the quad. Flooring and ceiling widened
                    // the pixel box, so centres that fall outside the quad are skipped next.
                    const float fx = (px + 0.5f - x - q.min.x) / qw, fy = (py + 0.5f - y - q.min.y) / qh;
                    if (fx < 0.0f || fx > 1.0f || fy < 0.0f || fy > 1.0f) continue;
                    const float u = q.uvMin.x + (q.uvMax.x - q.uvMin.x) * fx;
                    const float v = q.uvMin.y + (q.uvMax.y - q.uvMin.y) * fy;
                    // Takes the nearest texel. A fraction of exactly 1 can give u * aw == aw, one
                    // past the last column, hence the clamp.
                    const int ax = std::clamp(static_cast<int>(u * aw), 0, aw - 1);
                    const int ay = std::clamp(static_cast<int>(v * ah), 0, ah - 1);
                    // Glyph coverage is read from the atlas's alpha byte; the colour comes from
                    // the caller alone.
                    Blend(px, py, c, atlas.Pixels()[(static_cast<size_t>(ay) * aw + ax) * 4 + 3] / 255.0f);
                }
        }
    }

private:
    int _w, _h;
    std::vector<uint8_t> _px;
    // Scratch space for Text, kept as a member so that its storage is reused from call to call.
    std::vector<engine::Font::Quad> _quads;
};

// A round step for the seconds axis: about five lines over `top`.
double AxisStep(double top) {
    // Rounds a fifth of the range up to 1, 2, 5 or 10 times a power of ten. For top = 42, raw is
    // 8.4 and magnitude 1, so the step is 10; for 300, raw is 60 and magnitude 10, so it is 100.
    // The 1e-6 floor keeps log10 away from zero.
    const double raw = top / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-6))));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * magnitude) return m * magnitude;
    // The loop normally returns, as ten magnitudes exceed raw; this covers rounding in log10 or
    // pow.
    return 10.0 * magnitude;
}

std::string Seconds(double s) {
    char text[32];
    // %g drops trailing zeros, so 20.0 reads "20 s" and 0.5 reads "0.5 s".
    std::snprintf(text, sizeof text, "%g s", s);
    return text;
}

}  // namespace

bool WriteTimeChart(const std::string& path, const std::string& title, const std::vector<ChartSeries>& series,
                    double limitSeconds, int width, int height, std::string* error) {
    size_t levels = 0;
    for (const ChartSeries& s : series) levels = std::max(levels, s.seconds.size());
    auto label = engine::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 18, error);
    auto heading = engine::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 24, error);
    auto small = engine::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 14, error);
    if (!label || !heading || !small) return false;
    if (levels == 0 || series.empty()) {
        if (error) *error = "chart \"" + path + "\": no levels to draw";
        return false;
    }

    Image image(width, height);
    const engine::Color ink{0.15f, 0.15f, 0.18f, 1.0f}, grid{0.85f, 0.86f, 0.88f, 1.0f};
    // The plot's edges in pixels, y up. The margins hold the seconds on the left, level numbers
    // below, and title and legend above.
    const int left = 80, right = width - 30, bottom = 70, top = height - 100;

    // The axis reaches the limit when a level was not won, else the slowest win.
    double highest = 0.0;
    bool unwon = false;
    for (const ChartSeries& s : series)
        for (const auto& v : s.seconds) {
            if (v)
                highest = std::max(highest, *v);
            else
                unwon = true;
        }
    if (unwon) highest = std::max(highest, limitSeconds);
    // At least one second, so that wins of 0 s still give an axis with height and yOf never
    // divides by zero.
    const double step = AxisStep(std::max(highest, 1.0));
    // Rounded up to a whole step so that the top grid line closes the plot: 42 s with a step of 10
    // gives 50.
    const double axisTop = std::ceil(std::max(highest, 1.0) / step) * step;
    auto yOf = [&](double s) { return bottom + static_cast<int>(std::lround((top - bottom) * s / axisTop)); };

    image.Text(*heading, title, width * 0.5f, height - 30.0f, 0.5f, 0.5f, ink);
    // The small tolerance keeps the top line when repeated addition lands just above axisTop.
    for (double s = 0.0; s <= axisTop + 1e-9; s += step) {
        image.Fill(left, yOf(s), right, yOf(s) + 1, grid);
        image.Text(*label, Seconds(s), left - 8.0f, static_cast<float>(yOf(s)), 1.0f, 0.5f, ink);
    }
    if (unwon) {
        // The time limit as a dashed line.
        for (int x = left; x < right; x += 12)
            image.Fill(x, yOf(limitSeconds), x + 6, yOf(limitSeconds) + 2, ink);
        // Named beside the axis, under its seconds, clear of the bars' labels.
        image.Text(*small, "limit", left - 8.0f, yOf(limitSeconds) - 14.0f, 1.0f, 0.5f, ink);
    }

    // One group of bars per level.
    const float groupWidth = static_cast<float>(right - left) / levels;
    // Bars share 70% of the group, leaving 15% free on either side. With 890 pixels, 10 levels and
    // 2 series, a group is 89 wide and a bar about 31.
    const float barWidth = groupWidth * 0.7f / series.size();
    for (size_t level = 0; level < levels; ++level) {
        const float x0 = left + groupWidth * level + groupWidth * 0.15f;
        auto valueOf = [&](size_t i) -> std::optional<double> {
            return level < series[i].seconds.size() ? series[i].seconds[level] : std::nullopt;
        };
        int unwonFrom = -1;  // first bar of the run of bars not won that ends at this one
        for (size_t i = 0; i < series.size(); ++i) {
            const ChartSeries& s = series[i];
            // Both edges are computed from x0, so rounding does not build up along the group. The
            // 2 pixels taken off separate neighbours.
            const int bx0 = static_cast<int>(x0 + barWidth * i),
                      bx1 = static_cast<int>(x0 + barWidth * (i + 1)) - 2;
            const std::optional<double> v = valueOf(i);
            char value[32];
            if (v) {
                // A win too short to reach one pixel still shows as a single row.
                image.Fill(bx0, bottom, bx1, std::max(yOf(*v), bottom + 1), s.color);
                std::snprintf(value, sizeof value, *v < 10.0 ? "%.1f" : "%.0f", *v);
                image.Text(*small, value, (bx0 + bx1) * 0.5f, yOf(*v) + 4.0f, 0.5f, 0.0f, ink);
                continue;
            }
            image.Hatch(bx0, bottom, bx1, yOf(limitSeconds), s.color);
            // Set only by the first bar of a run. The run's last bar resets it after drawing the
            // label, so a won bar always finds it at -1. If the last two of three bars are not
            // won, the second only stores its left edge and the third centres one label across
            // both.
            if (unwonFrom < 0) unwonFrom = bx0;
            // Neighbouring bars that were not won share one label over them; each their own would overlap.
            if (i + 1 < series.size() && !valueOf(i + 1)) continue;
            std::snprintf(value, sizeof value, "> %g", limitSeconds);
            image.Text(*small, value, (unwonFrom + bx1) * 0.5f, yOf(limitSeconds) + 4.0f, 0.5f, 0.0f, ink);
            unwonFrom = -1;
        }
        // x0 already includes the 15% margin, so another 35% reaches the group's centre.
        image.Text(*label, std::to_string(level + 1), x0 + groupWidth * 0.35f, bottom - 10.0f, 0.5f, 1.0f,
                   ink);
    }
    // Drawn after the bars so that the base line covers their feet.
    image.Fill(left, bottom - 1, right, bottom + 1, ink);
    image.Text(*label, "level", (left + right) * 0.5f, 12.0f, 0.5f, 0.0f, ink);

    // The legend, under the title.
    float lx = static_cast<float>(left);
    for (const ChartSeries& s : series) {
        image.Fill(static_cast<int>(lx), height - 76, static_cast<int>(lx) + 18, height - 58, s.color);
        image.Text(*label, s.name, lx + 26.0f, height - 67.0f, 0.0f, 0.5f, ink);
        // The name starts 26 pixels in, so 60 plus its width leaves 34 pixels before the next
        // swatch.
        lx += 60.0f + label->Measure(s.name).x;
    }
    if (unwon) {
        image.Hatch(static_cast<int>(lx), height - 76, static_cast<int>(lx) + 18, height - 58, ink);
        image.Text(*label, "not won within the limit", lx + 26.0f, height - 67.0f, 0.0f, 0.5f, ink);
    }
    return engine::GLRenderer::WritePng(path, width, height, image.Pixels(), error);
}

}  // namespace app
