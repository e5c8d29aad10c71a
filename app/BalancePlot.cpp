/*
 * Paints the balance plot pixel by pixel: two panels over the same levels, completion rate above
 * and median time below, then a legend and the band verdicts. DrawBalancePlot derives the sizes
 * from the level range and the number of bands, then paints in layers, as later paint covers
 * earlier: frames, translucent band boxes, then the players' series. A Panel turns levels and
 * values into pixel positions, and Canvas rounds, clips and blends what is drawn there. Without a
 * rasterizer the words are left out and the shapes still appear.
 */
#include "app/BalancePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/TextRasterizer.h"

namespace app {

namespace {

using engine::Image;
using engine::Rgba8;

constexpr Rgba8 kBackground{255, 255, 255, 255};
constexpr Rgba8 kInk{30, 30, 35, 255};
constexpr Rgba8 kGrid{225, 225, 230, 255};
constexpr Rgba8 kAxis{120, 120, 128, 255};
constexpr Rgba8 kPass{0, 130, 60, 255};
constexpr Rgba8 kFail{200, 30, 30, 255};
constexpr Rgba8 kNoData{140, 140, 140, 255};
constexpr const char* kFont = "DejaVuSans";

// Colour-blind-safe colours, one per player; players beyond the known ones cycle.
Rgba8 PlayerColour(const std::string& player, std::size_t index) {
    if (player == "bot")
        return {0, 114, 178, 255};
    if (player == "monkey")
        return {230, 130, 0, 255};
    if (player == "idle")
        return {110, 110, 110, 255};
    constexpr Rgba8 others[] = {{204, 121, 167, 255}, {0, 158, 115, 255}, {86, 180, 233, 255}};
    // The index is the player's place in the list, so two unlisted players three places apart
    // share a colour.
    return others[index % 3];
}

Rgba8 WithAlpha(Rgba8 c, std::uint8_t a) {
    return {c.r, c.g, c.b, a};
}

// Mixes by the source's alpha and returns an opaque colour, so the image stays opaque. Black at
// alpha 48 over white gives 255 * (1 - 48/255) = 207.
Rgba8 Over(Rgba8 src, Rgba8 dst) {
    const float a = src.a / 255.0f;
    auto mix = [a](std::uint8_t s, std::uint8_t d) {
        return static_cast<std::uint8_t>(std::lround(s * a + d * (1 - a)));
    };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), 255};
}

enum class Align { Left, Centre, Right };

class Canvas {
  public:
    // The rasterizer is borrowed and may be null; when given, it must outlive the canvas.
    Canvas(int width, int height, engine::TextRasterizer* text)
        : image(width, height, kBackground), text_(text) {}

    // Pixels outside the image are dropped here, so the shapes above this need no clipping of
    // their own.
    void Blend(int x, int y, Rgba8 c) {
        if (x >= 0 && y >= 0 && x < image.Width() && y < image.Height())
            image.At(x, y) = Over(c, image.At(x, y));
    }
    // Corners may come in either order. The right and bottom edges are left out, so boxes that
    // share an edge do not overlap, which would show as a darker strip with translucent colours.
    void Fill(float x0, float y0, float x1, float y1, Rgba8 c) {
        const int left = static_cast<int>(std::lround(std::min(x0, x1)));
        const int right = static_cast<int>(std::lround(std::max(x0, x1)));
        const int top = static_cast<int>(std::lround(std::min(y0, y1)));
        const int bottom = static_cast<int>(std::lround(std::max(y0, y1)));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                Blend(x, y, c);
    }
    // A segment `width` pixels thick, edges softened over a pixel.
    void Line(float x0, float y0, float x1, float y1, Rgba8 c, float width) {
        const float r = width / 2;
        // Just the box around the segment is visited, with a pixel to spare for the soft edge.
        const int left = static_cast<int>(std::floor(std::min(x0, x1) - r - 1));
        const int right = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
        const int top = static_cast<int>(std::floor(std::min(y0, y1) - r - 1));
        const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
        const float dx = x1 - x0, dy = y1 - y0;
        const float length2 = dx * dx + dy * dy;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                const float px = x + 0.5f - x0, py = y + 0.5f - y0;
                // The nearest point of the segment, as a share of its length from 0 to 1. A
                // segment of no length takes 0, which measures from its start; Dot relies on this
                // to get a disc.
                const float t =
                    length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
                const float ex = px - t * dx, ey = py - t * dy;
                // For a width of 2, r is 1: pixels up to 0.5 from the line are fully covered,
                // those at 1 half covered, and those from 1.5 on not at all.
                const float cover = std::clamp(r + 0.5f - std::sqrt(ex * ex + ey * ey), 0.0f, 1.0f);
                if (cover > 0)
                    Blend(x, y, WithAlpha(c, static_cast<std::uint8_t>(c.a * cover)));
            }
    }
    void Dot(float x, float y, float radius, Rgba8 c) { Line(x, y, x, y, c, radius * 2); }
    void DashedLine(float x0, float x1, float y, Rgba8 c, float width) {
        // Dashes start 12 pixels apart and run for 7; the last one is cut at x1.
        for (float x = x0; x < x1; x += 12)
            Line(x, y, std::min(x + 7, x1), y, c, width);
    }
    // An upward triangle: a value above the scale.
    void Arrow(float x, float y, Rgba8 c) {
        // Row 0 is the tip, one pixel wide, and the rows below widen by about 1.2 pixels each.
        for (int row = 0; row < 8; ++row)
            Fill(x - row * 0.6f, y + row, x + row * 0.6f + 1, y + row + 1, c);
    }
    // Draws `words` with its top at y; returns its width (0 without a rasterizer).
    int Text(std::string_view words, float x, float y, int size, Rgba8 c, Align align = Align::Left,
             bool bold = false) {
        // Callers use the returned 0 as the sign that nothing was written, whether for want of a
        // rasterizer, a font or words.
        if (!text_ || words.empty())
            return 0;
        const engine::FontFace face{kFont, bold, size};
        if (!text_->HasFont(face))
            return 0;
        const int width = text_->Width(face, words);
        const int height = text_->Metrics(face).lineHeight;
        if (width <= 0 || height <= 0)
            return 0;
        // The extra pixel on each side leaves room for soft glyph edges; the line starts at 1, 1,
        // and ox and oy step back by that one pixel.
        Image glyphs(width + 2, height + 2);
        const engine::TextLine line{words, 1, 1};
        text_->Draw(face, std::span(&line, 1), {}, glyphs);
        const float left = align == Align::Left     ? x
                           : align == Align::Centre ? x - width / 2.0f
                                                    : x - width;
        const int ox = static_cast<int>(std::lround(left)) - 1;
        const int oy = static_cast<int>(std::lround(y)) - 1;
        // The glyph image serves as a mask: its alpha scales the alpha of the wanted colour, and
        // its own colour is ignored.
        for (int gy = 0; gy < glyphs.Height(); ++gy)
            for (int gx = 0; gx < glyphs.Width(); ++gx)
                if (const std::uint8_t a = glyphs.At(gx, gy).a; a > 0)
                    Blend(ox + gx, oy + gy, WithAlpha(c, static_cast<std::uint8_t>(a * c.a / 255)));
        return width;
    }

    // Open to DrawBalancePlot, which moves it out as the result once the painting is done.
    Image image;

  private:
    engine::TextRasterizer* text_;
};

// One panel: levels across, a value scale up.
struct Panel {
    // levels must be at least 1 and maxValue above zero, since Column and Y divide by them.
    float left, top, width, height;
    int firstLevel, levels;
    double maxValue;

    float Column() const { return width / static_cast<float>(levels); }
    // The middle of the level's column, where dots and labels go; LeftOf gives its left edge, used
    // for the band boxes.
    float X(int level) const {
        return left + (static_cast<float>(level - firstLevel) + 0.5f) * Column();
    }
    float LeftOf(int level) const {
        return left + static_cast<float>(level - firstLevel) * Column();
    }
    // Pixel rows grow downwards, so the value is taken off the bottom edge. On a scale of 100 in a
    // panel 250 high with its top at 80, 25 lands at 330 - 62.5 = 267.5. Values beyond the scale
    // stop at its edge.
    float Y(double value) const {
        return top + height - static_cast<float>(std::clamp(value / maxValue, 0.0, 1.0)) * height;
    }
    float Bottom() const { return top + height; }
};

void DrawFrame(Canvas& canvas, const Panel& panel, double step, const char* unit,
               const char* title) {
    // The small allowance keeps the top grid line if repeated adding lands a hair above the
    // maximum.
    for (double v = 0; v <= panel.maxValue + 1e-9; v += step) {
        const float y = panel.Y(v);
        canvas.Fill(panel.left, y, panel.left + panel.width, y + 1, kGrid);
        char label[32];
        std::snprintf(label, sizeof label, "%g%s", v, unit);
        canvas.Text(label, panel.left - 8, y - 8, 13, kAxis, Align::Right);
    }
    // Thins out the labels so they do not run together: 60 levels label each fifth one, 30 each
    // second one, and 15 or fewer all of them. The test uses the level's own number, so a range
    // from 3 to 60 is labelled at 5, 10 and so on.
    const int every = panel.levels > 40 ? 5 : panel.levels > 15 ? 2 : 1;
    for (int i = 0; i < panel.levels; ++i) {
        const int level = panel.firstLevel + i;
        const float x = panel.X(level);
        const bool labelled = level % every == 0;
        canvas.Fill(x, panel.Bottom(), x + 1, panel.Bottom() + (labelled ? 6 : 3), kAxis);
        if (labelled)
            canvas.Text(std::to_string(level), x, panel.Bottom() + 8, 12, kAxis, Align::Centre);
    }
    canvas.Fill(panel.left, panel.top, panel.left + 1, panel.Bottom(), kAxis);
    canvas.Fill(panel.left, panel.Bottom(), panel.left + panel.width, panel.Bottom() + 1, kAxis);
    canvas.Text(title, panel.left, panel.top - 24, 16, kInk, Align::Left, true);
}

// A band box over the levels from..to (clipped to the panel), between two values.
void BandBox(Canvas& canvas, const Panel& panel, int from, int to, double low, double high,
             Rgba8 colour) {
    // Callers may pass fixed level ranges; one that lies wholly outside the panel ends up with
    // from above to and draws nothing.
    from = std::max(from, panel.firstLevel);
    to = std::min(to, panel.firstLevel + panel.levels - 1);
    if (from > to)
        return;
    // The right edge is the left edge of the next level, so the last level's column is covered in
    // full.
    const float x0 = panel.LeftOf(from), x1 = panel.LeftOf(to + 1);
    canvas.Fill(x0, panel.Y(high), x1, panel.Y(low), WithAlpha(colour, 48));
    // The stronger edge lines lie inside the box, at the top and the bottom, so a pale band still
    // shows its limits.
    canvas.Fill(x0, panel.Y(high), x1, panel.Y(high) + 1, WithAlpha(colour, 150));
    canvas.Fill(x0, panel.Y(low) - 1, x1, panel.Y(low), WithAlpha(colour, 150));
}

// A player's values as dots joined where consecutive levels both have one.
void Series(Canvas& canvas, const Panel& panel, const std::vector<std::optional<double>>& values,
            Rgba8 colour, float shift) {
    for (int i = 0; i < panel.levels; ++i) {
        if (!values[i])
            continue;
        const int level = panel.firstLevel + i;
        const float x = panel.X(level) + shift;
        const bool over = *values[i] > panel.maxValue;
        const float y = panel.Y(*values[i]);
        // The joining line is drawn before this level's dot, and the next dot comes later still,
        // so the dots stay on top at both ends. Y holds a value above the scale at the top edge,
        // and the line runs there.
        if (i + 1 < panel.levels && values[i + 1])
            canvas.Line(x, y, panel.X(level + 1) + shift, panel.Y(*values[i + 1]),
                        WithAlpha(colour, 170), 2);
        // An arrow below the top edge tells a value off the scale from one that is exactly at its
        // maximum.
        if (over)
            canvas.Arrow(x, panel.top + 2, colour);
        else
            canvas.Dot(x, y, 3.5f, colour);
    }
}

Rgba8 VerdictColour(Verdict verdict) {
    return verdict == Verdict::Pass ? kPass : verdict == Verdict::Fail ? kFail : kNoData;
}

}  // namespace

engine::Image DrawBalancePlot(const BalanceStats& stats, const std::vector<std::string>& players,
                              const LevelFacts& facts, const std::vector<BandResult>& bands,
                              engine::TextRasterizer* text) {
    // stats is an ordered map, so its first and last keys bound the levels. Empty stats give a
    // plot of level 0 alone, which keeps the level count at 1 or more.
    const int first = stats.empty() ? 0 : stats.begin()->first;
    const int last = stats.empty() ? 0 : stats.rbegin()->first;
    const int levels = last - first + 1;
    // Shares out 1100 pixels within limits: 60 levels get about 18 each, 200 would get 5.5 and are
    // raised to 8, which widens the image, and a single level stops at 48.
    const float column = std::clamp(1100.0f / static_cast<float>(levels), 8.0f, 48.0f);
    const float left = 70, right = 30;
    const int width = std::max(1000, static_cast<int>(left + column * levels + right));
    const int bandLines = static_cast<int>(bands.size()) * 2;
    // The sum follows the layout below: the top margin, the rate panel, a gap, the time panel, the
    // legend, and 38 pixels for each band's two lines. A change to the panels or to the steps of y
    // must be matched here.
    const int height = 60 + 250 + 70 + 290 + 80 + bandLines * 19 + 20;
    Canvas canvas(width, height, text);

    // The title takes the highest count found for one level and player, with failed plays
    // included, hence its "up to".
    int seeds = 0;
    for (const auto& [level, byPlayer] : stats)
        for (const auto& [player, s] : byPlayer)
            seeds = std::max(seeds, s.tries + s.failed);
    char title[160];
    std::snprintf(title, sizeof title, "deepdrop balance: levels %d-%d, up to %d tries a level",
                  first, last, seeds);
    canvas.Text(title, left, 12, 20, kInk, Align::Left, true);

    // Median times: the scale reaches a little over the highest, within 3 to 10 minutes.
    double highest = 0;
    for (const auto& [level, byPlayer] : stats)
        for (const auto& [player, s] : byPlayer)
            if (s.medianSeconds)
                highest = std::max(highest, *s.medianSeconds);
    // Adds a tenth and rounds up to a whole minute: a highest median of 200 s gives 220, then 240.
    // The lower limit of 180 keeps the 150 s line on the scale, and medians above 600 are shown as
    // arrows.
    const double timeMax = std::clamp(std::ceil(highest * 1.1 / 60) * 60, 180.0, 600.0);

    const Panel rates{left, 80, column * levels, 250, first, levels, 100};
    const Panel times{left, rates.Bottom() + 70, column * levels, 290, first, levels, timeMax};
    DrawFrame(canvas, rates, 20, " %", "Completed first tries, per level");
    DrawFrame(canvas, times, timeMax > 300 ? 60 : 30, " s",
              "Median game time of the completed tries, per level");

    // The place in the list picks the colour, so a player looks the same in both panels, the bands
    // and the legend.
    auto colourOf = [&players](const std::string& player) {
        const auto at = std::find(players.begin(), players.end(), player);
        return PlayerColour(player, static_cast<std::size_t>(at - players.begin()));
    };
    auto has = [&players](const char* player) {
        return std::find(players.begin(), players.end(), player) != players.end();
    };
    // The bands, each in the colour of the player it is about.
    if (has("bot")) {
        // These limits are written out here and are not read from the band results, so a change to
        // a target in CheckBands does not move the boxes.
        BandBox(canvas, rates, first, last, 90, 100, colourOf("bot"));
        BandBox(canvas, times, 0, 4, 20, 45, colourOf("bot"));
        canvas.DashedLine(times.left, times.left + times.width, times.Y(150), colourOf("bot"), 2);
        canvas.Text("bot at most 150 s", times.left + times.width - 4, times.Y(150) - 18, 12,
                    colourOf("bot"), Align::Right);
    }
    if (has("monkey")) {
        BandBox(canvas, rates, 0, 4, 80, 100, colourOf("monkey"));
        // If the last level is below 20, BandBox finds an empty range and draws nothing.
        BandBox(canvas, rates, 20, last, 0, 40, colourOf("monkey"));
    }
    if (has("idle"))
        for (const auto& [level, damaging] : facts.damagingCeiling)
            if (damaging)
                BandBox(canvas, rates, level, level, 0, 10, colourOf("idle"));

    for (std::size_t p = 0; p < players.size(); ++p) {
        // One slot per level from first on; slots left empty become gaps in the series.
        std::vector<std::optional<double>> rate(static_cast<std::size_t>(levels));
        std::vector<std::optional<double>> time(static_cast<std::size_t>(levels));
        for (const auto& [level, byPlayer] : stats) {
            auto found = byPlayer.find(players[p]);
            // A level without counted tries stays a gap and does not appear as 0 %.
            if (found == byPlayer.end() || found->second.tries == 0)
                continue;
            rate[static_cast<std::size_t>(level - first)] = found->second.CompletionRate() * 100;
            // May be empty while the rate is set, in which case the level has a dot in the upper
            // panel alone.
            time[static_cast<std::size_t>(level - first)] = found->second.medianSeconds;
        }
        // Spreads the players around the column's centre so equal values do not hide each other.
        // Three players in columns of 18 pixels get -3, 0 and 3; narrower columns shrink the step
        // to a sixth of their width.
        const float shift = (static_cast<float>(p) - (static_cast<float>(players.size()) - 1) / 2) *
                            std::min(3.0f, column / 6);
        Series(canvas, rates, rate, colourOf(players[p]), shift);
        Series(canvas, times, time, colourOf(players[p]), shift);
    }

    // The legend, then the verdicts.
    float y = times.Bottom() + 34;
    float x = left;
    for (const auto& player : players) {
        canvas.Fill(x, y + 3, x + 14, y + 15, colourOf(player));
        // Moves past the swatch, the name's measured width and a gap. Without words the width is 0
        // and the swatches still stand apart.
        x += 20 + static_cast<float>(canvas.Text(player, x + 20, y, 14, kInk)) + 24;
    }
    canvas.Text(
        "Shaded: the target band of the player of that colour (idle: loses >= 90 % "
        "where the ceiling hurts). Arrows: above the scale.",
        x, y + 1, 13, kAxis);
    y += 34;
    for (const BandResult& band : bands) {
        const Rgba8 colour = VerdictColour(band.verdict);
        if (canvas.Text(VerdictName(band.verdict), left, y, 14, colour, Align::Left, true) == 0)
            canvas.Fill(left, y + 2, left + 40, y + 14, colour);  // no words: a swatch
        canvas.Text(band.id + ": " + band.rule, left + 70, y, 14, kInk);
        canvas.Text(band.figures, left + 70, y + 18, 12, kAxis);
        // Room for the rule and the figures below it; the image height counts the same 38 pixels
        // per band.
        y += 38;
    }
    return std::move(canvas.image);
}

}  // namespace app
