/*
 * Draws the trophy pictures pixel by pixel from distance formulas and keeps the finished sets for
 * the life of the process. Get looks a set up in the process state and, when it is missing, has
 * DrawSet call Draw for each of the twelve months. Draw builds each pixel with PaintCup or
 * PaintMedal, and StampNumber then blends the month's number over the result. Layers go on back to
 * front, so the order of the painting calls is part of the picture. FromDocument and Collection
 * get their sets through Get, so all callers share the same sprites.
 */
#include "dailydeal/TrophyPictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "foundation/core/ProcessState.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/render/Texture.h"
#include "runtime/text/FontLibrary.h"
#include "runtime/text/GlyphAtlas.h"

namespace Tarnwick {

namespace {

using Runtime::Color;

constexpr float Size = TrophyPictures::PixelSize;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distances in pixels (negative inside), for edges that stay smooth at any size.
float RoundedBox(float px, float py, float cx, float cy, float hx, float hy, float radius) {
    // The corner radius is taken off the half sizes first and given back at the end, which rounds
    // the corners. The plaque (centre 96, half width 56, radius 8) at px 152 on its middle row has
    // qx = 56 - 48 = 8 and a negative qy, so the result is 8 - 8 = 0, right on the edge.
    const float qx = std::abs(px - cx) - (hx - radius), qy = std::abs(py - cy) - (hy - radius);
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}
float Circle(float px, float py, float cx, float cy, float radius) { return Length(px - cx, py - cy) - radius; }
// An approximation: k is 1 on the outline, and dividing by the gradient turns the excess into
// pixels. With rx 56, a point 57 to the right of the centre gives exactly 1. At the centre the
// gradient is 0, so the smaller radius is answered instead of dividing by it.
float Ellipse(float px, float py, float cx, float cy, float rx, float ry) {
    const float dx = px - cx, dy = py - cy;
    const float k = Length(dx / rx, dy / ry);
    const float gradient = Length(dx / (rx * rx), dy / (ry * ry));
    return gradient > 0 ? k * (k - 1) / gradient : -std::min(rx, ry);
}
// Clamping t to the segment gives it round ends. The two end points must differ, or the division
// is by zero.
float Segment(float px, float py, float ax, float ay, float bx, float by, float halfWidth) {
    const float abx = bx - ax, aby = by - ay;
    const float t = std::clamp(((px - ax) * abx + (py - ay) * aby) / (abx * abx + aby * aby), 0.0f, 1.0f);
    return Length(px - ax - abx * t, py - ay - aby * t) - halfWidth;
}

// Turns a distance into a one-pixel soft edge: 0.5 inside or deeper is fully covered, the edge
// itself is half covered, 0.5 outside is clear.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

// Polished metal across a shape from `left` to `right`: bright a third of the way in, dark at the rims.
Color Metal(const TrophyPictures::Style& style, float px, float left, float right) {
    const float u = (px - left) / (right - left);
    // s peaks at 1 (full light) where u is 0.32 and reaches 0 (full dark) from u 0.87 on. At the
    // left rim it is about 0.42, which is still mostly the middle tone.
    const float s = std::clamp(1.0f - std::abs(u - 0.32f) / 0.55f, 0.0f, 1.0f);
    return s < 0.5f ? Mix(style.dark, style.metal, s * 2) : Mix(style.metal, style.light, (s - 0.5f) * 2);
}

// One pixel being built, premultiplied, painted back to front.
struct Paint {
    // Starts fully clear, so a pixel that no shape touches stays transparent.
    float r = 0, g = 0, b = 0, a = 0;
    void Over(const Color& c, float coverage) {
        const float alpha = c.a * coverage;
        r = c.r * alpha + r * (1 - alpha);
        g = c.g * alpha + g * (1 - alpha);
        b = c.b * alpha + b * (1 - alpha);
        a = alpha + a * (1 - alpha);
    }
    // Divides the alpha back out, as the texture stores straight colours. An untouched pixel has
    // alpha 0 and must not reach the division.
    Color Straight() const { return a > 0 ? Color(r / a, g / a, b / a, a) : Color::Clear(); }
};

// The coordinates are pixels of a 192-pixel square with y growing downwards; they do not follow
// PixelSize if it changes. The larger of two distances keeps only the part common to both shapes,
// and the absolute distance less a width turns an outline into a ring.
void PaintCup(Paint& paint, const TrophyPictures::Style& style, const Color& month, float px, float py) {
    // Handles first, so that the bowl covers where they join it.
    const float leftHandle = std::max(std::abs(Circle(px, py, 44, 60, 24)) - 4.5f, px - 68);
    // Mirrors the left handle about x 96: 148 is 192 - 44 and 124 is 192 - 68. The ring is 9
    // pixels thick, and its cut edge at 124 lies behind the bowl.
    const float rightHandle = std::max(std::abs(Circle(px, py, 148, 60, 24)) - 4.5f, 124 - px);
    paint.Over(Metal(style, px, 16, 72), Coverage(leftHandle));
    paint.Over(Metal(style, px, 120, 176), Coverage(rightHandle));

    // The lower half of an ellipse centred on y 26, so the bowl runs from y 26 down to 108.
    const float bowl = std::max(Ellipse(px, py, 96, 26, 56, 82), 26 - py);
    paint.Over(Metal(style, px, 40, 152), Coverage(bowl));
    // The month's band round the bowl, shaded like the metal under it.
    const float band = std::max(bowl, std::abs(py - 58) - 8);
    paint.Over(Mix(month, Mix(month, Color::Black(), 0.35f), std::abs(px - 78) / 60), Coverage(band));
    // A gleam down the bowl's lit side.
    paint.Over(Color::White().WithAlpha(0.35f), Coverage(std::max(Ellipse(px, py, 68, 74, 6, 22), bowl)));
    // The rim covers y 21 to 33 and so hides the bowl's flat cut at 26; it has to follow the bowl
    // and the gleam.
    paint.Over(Mix(Metal(style, px, 38, 154), style.light, 0.3f), Coverage(RoundedBox(px, py, 96, 27, 58, 6, 6)));

    // Foot of the bowl, stem and base overlap by a few pixels (y 102-118, 111-141, 136-150), which
    // leaves no gap between them.
    paint.Over(Metal(style, px, 76, 116), Coverage(Ellipse(px, py, 96, 110, 20, 8)));
    paint.Over(Metal(style, px, 84, 108), Coverage(RoundedBox(px, py, 96, 126, 9, 15, 3)));
    paint.Over(Metal(style, px, 56, 136), Coverage(RoundedBox(px, py, 96, 143, 38, 7, 5)));
    // The plaque that carries the month's number.
    paint.Over(style.dark, Coverage(RoundedBox(px, py, 96, 168, 56, 21, 8)));
    // Five pixels smaller on every side than the dark box under it, which leaves a frame of that
    // width.
    paint.Over(month, Coverage(RoundedBox(px, py, 96, 168, 51, 16, 5)));
}

void PaintMedal(Paint& paint, const TrophyPictures::Style& style, const Color& month, float px, float py) {
    const Color shadedRibbon = Mix(month, Color::Black(), 0.3f);
    // The straps start at y -12 so that their round tops fall outside the picture, and their lower
    // ends disappear under the disc painted later. The shaded strap goes first and lies behind the
    // other.
    paint.Over(shadedRibbon, Coverage(Segment(px, py, 128, -12, 100, 92, 16)));
    paint.Over(Color::White().WithAlpha(0.55f), Coverage(Segment(px, py, 128, -12, 100, 92, 3)));
    paint.Over(month, Coverage(Segment(px, py, 64, -12, 92, 92, 16)));
    paint.Over(Color::White().WithAlpha(0.55f), Coverage(Segment(px, py, 64, -12, 92, 92, 3)));

    paint.Over(Metal(style, px, 38, 154), Coverage(Circle(px, py, 96, 124, 58)));
    // A dark ring from radius 48.5 to 53.5. The face stops at 44, so a thin line of metal shows
    // between them.
    paint.Over(style.dark, Coverage(std::abs(Circle(px, py, 96, 124, 51)) - 2.5f));
    paint.Over(month, Coverage(Circle(px, py, 96, 124, 44)));
}

Color ReadPixel(const Runtime::Texture& texture, int x, int y) {
    // Red is in the lowest byte and alpha in the highest. This has to match the packing of
    // ToRgba32, since the pixels read here were written with it.
    const std::uint32_t p = texture.PixelAt(x, y);
    return Color::FromRgba8(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, p >> 24);
}

// The month's number in bold, centred on (cx, cy), over a soft shadow so it reads on any month colour.
void StampNumber(Runtime::Texture& texture, int number, float cx, float cy, int pixelSize) {
    Runtime::FontFace* face = Runtime::FontLibrary::Get(Runtime::FontStyle::Bold).Face(pixelSize);
    if (!face) return;  // the font library has said which file is missing; the colours still tell months apart
    const std::string text = std::to_string(number);
    // Measured with the same advances and kerning as the drawing loop below, or two-digit months
    // would sit off centre.
    float width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += face->Measure(static_cast<char32_t>(text[i])).advance;
        if (i > 0) width += face->Kerning(static_cast<char32_t>(text[i - 1]), static_cast<char32_t>(text[i]));
    }
    // The top of the zero stands for the height of every digit, so all months share one baseline.
    // A top of 22 puts it 11 pixels below cy.
    const float digitHeight = static_cast<float>(face->Rasterized(U'0').top);
    const float baseline = cy + digitHeight / 2;
    // The shadow pass, two pixels right and down, comes before the white pass that covers it.
    for (const auto& [offset, colour] : {std::pair{2.0f, Color(0, 0, 0, 0.45f)}, std::pair{0.0f, Color::White()}}) {
        float pen = cx - width / 2;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char32_t c = static_cast<char32_t>(text[i]);
            if (i > 0) pen += face->Kerning(static_cast<char32_t>(text[i - 1]), c);
            const Runtime::Glyph& glyph = face->Rasterized(c);
            // A glyph without an atlas page draws nothing, but its advance below still moves the
            // pen.
            if (glyph.page >= 0) {
                const auto& page = Runtime::GlyphAtlas::Shared().Page(glyph.page);
                const int ax = static_cast<int>(glyph.atlasPixels.x), ay = static_cast<int>(glyph.atlasPixels.y);
                const int left = static_cast<int>(std::lround(pen + glyph.left + offset));
                const int top = static_cast<int>(std::lround(baseline - glyph.top + offset));
                for (int gy = 0; gy < glyph.height; ++gy) {
                    for (int gx = 0; gx < glyph.width; ++gx) {
                        const int x = left + gx, y = top + gy;
                        if (x < 0 || y < 0 || x >= texture.Width() || y >= texture.Height()) continue;
                        const float coverage = static_cast<float>(page->PixelAt(ax + gx, ay + gy) >> 24) / 255.0f;
                        if (coverage <= 0) continue;
                        const Color below = ReadPixel(texture, x, y);
                        // The texture holds straight colour while Paint works premultiplied, so
                        // the pixel is multiplied by its alpha going in and divided again by
                        // Straight coming out.
                        Paint paint{below.r * below.a, below.g * below.a, below.b * below.a, below.a};
                        paint.Over(colour, coverage);
                        texture.SetPixel(x, y, paint.Straight().ToRgba32());
                    }
                }
            }
            pen += glyph.advance;
        }
    }
}

}  // namespace

const std::vector<TrophyPictures::Style>& TrophyPictures::All() {
    // The three colours are light, metal and dark, in that order. The medal uses the same three as
    // the gold cup.
    static const std::vector<Style> styles = {
        {BronzeId, Shape::Cup, Color::FromRgba8(0xF0, 0xB0, 0x7A), Color::FromRgba8(0xC0, 0x74, 0x30),
         Color::FromRgba8(0x6E, 0x3E, 0x18)},
        {SilverId, Shape::Cup, Color::FromRgba8(0xF7, 0xF9, 0xFB), Color::FromRgba8(0xB4, 0xBC, 0xC6),
         Color::FromRgba8(0x5E, 0x67, 0x72)},
        {GoldId, Shape::Cup, Color::FromRgba8(0xFF, 0xEB, 0x8A), Color::FromRgba8(0xF2, 0xB7, 0x05),
         Color::FromRgba8(0x8A, 0x5E, 0x00)},
        {OneTrophyId, Shape::Medal, Color::FromRgba8(0xFF, 0xEB, 0x8A), Color::FromRgba8(0xF2, 0xB7, 0x05),
         Color::FromRgba8(0x8A, 0x5E, 0x00)},
    };
    return styles;
}

Color TrophyPictures::MonthColor(int month) {
    // Without this check month 13 would quietly wrap round to January's red.
    if (month < 1 || month > TrophyDisplayData::MonthCount)
        throw std::out_of_range("TrophyPictures::MonthColor: month " + std::to_string(month) + " is outside 1-12");
    // Twelve hues a twelfth of the wheel apart, deep enough for white numbers; neighbouring months sit
    // five steps apart so that no two months in a row look alike.
    const float hue = static_cast<float>(((month - 1) * 5) % 12) / 12.0f * 6.0f;
    // Yellows are darkened further: at the same value they would swallow a white number.
    const float value = 0.78f - 0.16f * std::max(0.0f, 1.0f - std::abs(hue - 1.0f)), saturation = 0.82f;
    // The usual hue, saturation and value conversion. January has hue 0 and value 0.78, giving
    // about (0.78, 0.14, 0.14); November lands on hue 1, pure yellow, where the value drops to
    // 0.62.
    const float chroma = value * saturation;
    const float x = chroma * (1 - std::abs(std::fmod(hue, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    // The hue goes no higher than 5.5, so the default case is the sixth part of the wheel.
    switch (static_cast<int>(hue)) {
        case 0: r = chroma, g = x; break;
        case 1: r = x, g = chroma; break;
        case 2: g = chroma, b = x; break;
        case 3: g = x, b = chroma; break;
        case 4: r = x, b = chroma; break;
        default: r = chroma, b = x; break;
    }
    const float m = value - chroma;
    return Color(r + m, g + m, b + m, 1);
}

namespace {
// A trophy set is drawn once a process and shown by every screen after it.
struct DrawnTrophies {
    static constexpr std::string_view Name = "TrophyPictures";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    // Get hands out references into this map. A map does not move its entries when others are
    // added, so they stay valid; the transparent comparison allows lookup by string_view.
    std::map<std::string, TrophyDisplayData, std::less<>> drawn;
    std::optional<TrophiesCollectionDisplayData> collection;
};
}  // namespace

// The first request for a set draws all twelve pictures before returning; later ones only look it
// up.
const TrophyDisplayData& TrophyPictures::Get(std::string_view id) {
    auto& drawn = ProcessState::Of<DrawnTrophies>().drawn;
    if (auto it = drawn.find(id); it != drawn.end()) return it->second;
    const auto& styles = All();
    auto style = std::find_if(styles.begin(), styles.end(), [id](const Style& s) { return s.id == id; });
    if (style == styles.end()) {
        Runtime::PlatformLog::Error("There is no trophy set '" + std::string(id) + "'; the gold set is shown");
        // The gold id must stay in the style list, or this call would repeat without end.
        return Get(GoldId);
    }
    return drawn.emplace(style->id, DrawSet(*style)).first->second;
}

const TrophyDisplayData& TrophyPictures::FromDocument(const nlohmann::ordered_json& document, const std::string& source) {
    // A document that is no object gives the end iterator too, so one test below covers both
    // cases.
    const auto member = document.is_object() ? document.find("trophySet") : document.end();
    if (member == document.end() || !member->is_string()) {
        Runtime::PlatformLog::Error("The trophy pictures '" + source + "' name no \"trophySet\"; the gold set is shown");
        return Get(GoldId);
    }
    const std::string& id = member->get_ref<const std::string&>();
    const auto& styles = All();
    // Checked here although Get checks as well, so that the log can name the source.
    if (std::none_of(styles.begin(), styles.end(), [&id](const Style& s) { return s.id == id; })) {
        Runtime::PlatformLog::Error("The trophy pictures '" + source + "' name the set '" + id +
                                    "', which does not exist; the gold set is shown");
        return Get(GoldId);
    }
    return Get(id);
}

const TrophiesCollectionDisplayData& TrophyPictures::Collection() {
    // Kept with the sets it shares, so that it never outlives them.
    auto& collection = ProcessState::Of<DrawnTrophies>().collection;
    // Copying a set copies shared pointers, not pixels. The first call draws whichever of the four
    // sets are still missing, up to 48 pictures.
    if (!collection) collection = TrophiesCollectionDisplayData{Get(BronzeId), Get(SilverId), Get(GoldId), Get(OneTrophyId)};
    return *collection;
}

TrophyDisplayData TrophyPictures::DrawSet(const Style& style) {
    TrophyDisplayData set;
    for (int month = 1; month <= TrophyDisplayData::MonthCount; ++month) set.ForMonth(month) = Draw(style, month);
    return set;
}

std::shared_ptr<const Runtime::Sprite> TrophyPictures::Draw(const Style& style, int month) {
    const std::string name = style.id + "." + std::to_string(month);
    auto texture = Runtime::Texture::Create(name, PixelSize, PixelSize);
    const Color colour = MonthColor(month);
    for (int y = 0; y < PixelSize; ++y) {
        for (int x = 0; x < PixelSize; ++x) {
            // Sampled at the pixel's centre, which keeps shapes centred on 96 symmetrical.
            const float px = x + 0.5f, py = y + 0.5f;
            Paint paint;
            if (style.shape == Shape::Cup)
                PaintCup(paint, style, colour, px, py);
            else
                PaintMedal(paint, style, colour, px, py);
            texture->SetPixel(x, y, paint.Straight().ToRgba32());
        }
    }
    // The number goes to the centre of the plaque (y 168) or of the medal's face (y 124), so these
    // values must move with the shapes.
    if (style.shape == Shape::Cup)
        StampNumber(*texture, month, Size / 2, 168, 30);
    else
        StampNumber(*texture, month, Size / 2, 124, 46);
    texture->MarkChanged();
    return Runtime::Sprite::Create(name, texture);
}

}  // namespace Tarnwick
