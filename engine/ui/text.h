#pragma once
// A string drawn in the object's rectangle, shaped and rasterized by the font module.
//
// Font sizes are in canvas units; glyphs are rasterized at the size they cover on the screen,
// so text stays sharp on any screen. With wrapping and truncation (the defaults) nothing is
// drawn outside the rectangle; an axis set to overflow is not clipped along that axis.
#include <string>

#include "engine/render/components.h"
#include "engine/render/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
    RR_COMPONENT(Text, Graphic)
public:
    Text() = default;
    Text(const Text& o)
        : Graphic(o),
          text(o.text),
          fontSize(o.fontSize),
          fontStyle(o.fontStyle),
          alignment(o.alignment),
          horizontalOverflow(o.horizontalOverflow),
          verticalOverflow(o.verticalOverflow),
          resizeTextForBestFit(o.resizeTextForBestFit),
          resizeTextMinSize(o.resizeTextMinSize),
          resizeTextMaxSize(o.resizeTextMaxSize),
          lineSpacing(o.lineSpacing) {}

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    float lineSpacing = 1.0f;

    // The size the text takes at fontSize without wrapping, in canvas units.
    glm::vec2 preferredSize() const;
    // The layout as last drawn (pixels of the screen, box space); tests and tools read it.
    const TextLayout& lastLayout() const { return cache_.layout; }
    // The font size best fit chose when last drawn (fontSize without best fit), canvas units.
    float shownFontSize() const { return shownSize_; }

    // Where the text stands as it would be drawn now, measured without drawing (no renderer
    // needed): its box and the extent of its shaped lines, both screen-aligned in world units
    // (screen pixels on an overlay canvas), and the font size best fit picks (canvas units).
    struct Placement {
        UIRect box;
        UIRect extent;
        bool fits = true;    // the lines fit the box at the size shown
        bool empty = true;   // nothing to show
        float fontSize = 0;
    };
    // False when the text has no rectangle or is scaled to nothing.
    bool Place(Placement& out) const;

    void Populate(UIDrawContext& ctx) override;

private:
    struct Cache {
        std::string text;
        TextLayoutSettings settings;
        bool bestFit = false;
        int minPx = 0, maxPx = 0;
        std::uint64_t generation = 0;
        bool valid = false;
        TextLayout layout;
    };
    Cache cache_;
    float shownSize_ = 0;
    const TextLayout& layoutFor(float pixelsPerUnit, glm::vec2 box);
    TextLayoutSettings settingsFor(float pixelsPerUnit, glm::vec2 box) const;
    int bestFitPixels(float pixelsPerUnit, const TextLayoutSettings& st) const;
};

}  // namespace engine
