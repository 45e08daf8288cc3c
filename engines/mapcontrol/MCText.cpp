/*
 * Formats value ranges as grouped whole numbers and draws single lines of text clipped to a box,
 * placing them by the box height and cairo's measured extents.
 */
#include "engines/mapcontrol/MCText.h"

#include "platform/base/Utf.h"
#include "platform/gdi/CairoLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mapcontrol {

namespace {

std::u16string wholeNumber(double value)
{
    if (!std::isfinite(value))
        return std::u16string();
    // Room for the largest double, which has 309 digits.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(value));
    std::string grouped;
    const std::string plain(digits);
    for (size_t i = 0; i < plain.size(); ++i) {
        // A comma goes where a multiple of three digits remains: in 12345 that is before the 3.
        if (i > 0 && (plain.size() - i) % 3 == 0)
            grouped.push_back(',');
        grouped.push_back(plain[i]);
    }
    // The sign is added after rounding, so -0.4 gives "0" and not "-0".
    if (value < 0 && grouped != "0")
        grouped.insert(grouped.begin(), '-');
    return FromUtf8(grouped);
}

} // namespace

void DrawTextLine(cairo_t* cr, const std::u16string& text, double left, double top, double width, double height,
    bool centred)
{
    if (text.empty() || width <= 0 || height <= 0)
        return;
    const std::string line = ToUtf8(text);
    Cairo().cairo_save(cr);
    Cairo().cairo_rectangle(cr, left, top, width, height);
    Cairo().cairo_clip(cr);
    Cairo().cairo_set_source_rgb(cr, 0, 0, 0);
    Cairo().cairo_set_font_size(cr, height * 0.6);
    cairo_text_extents_t extents;
    Cairo().cairo_text_extents(cr, line.c_str(), &extents);
    // Taking off x_bearing centres the ink itself, not the pen position.
    const double x = centred ? left + (width - extents.width) / 2 - extents.x_bearing : left;
    // Text wider than the box starts at its left edge and loses only its end. A box 20 high has
    // its baseline 15 below the top.
    Cairo().cairo_move_to(cr, std::max(left, x), top + height * 0.75);
    Cairo().cairo_show_text(cr, line.c_str());
    Cairo().cairo_restore(cr);
}

std::u16string RangeText(double low, double high)
{
    return wholeNumber(low) + u" - " + wholeNumber(high);
}

double TitleBandHeight(double height)
{
    return height * 0.1;
}

} // namespace mapcontrol
