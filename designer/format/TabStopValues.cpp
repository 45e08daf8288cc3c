/*
 * Converts tab stops between twips and hundredths of a unit and edits them as a sorted vector.
 * Loading fills the vector and sets the unit that the conversion back uses, so it comes first.
 * Typed text is checked and truncated before it becomes a position, and the editing methods return
 * the index the list should select.
 */
#include "designer/format/TabStopValues.h"

#include "designer/format/ScaledDecimal.h"
#include "foundation/strings/NumberText.h"
#include "objects/text/RDTabStop.h"

#include <algorithm>
#include <memory>
#include <new>

void TabStopValues::load(const RDTabStopList& list, int32_t unitTwips)
{
    twipsPerUnit = unitTwips;
    stops.clear();
    for (int32_t index = 0; index < list.getSize(); ++index) {
        const RDTabStop* stop = list.stop(index);
        if (!stop)
            continue;
        const int64_t twips = stop->getPosition();
        // Adding half the divisor rounds to the nearest: with 567 twips per unit, 720 twips gives
        // 144567 / 1134 = 127. The unit must not be 0. The list's order is kept as it is, and
        // setStop relies on it being ascending.
        const int64_t hundredths = (twips * 200 + twipsPerUnit) / (2 * twipsPerUnit);
        stops.push_back(Stop{static_cast<int32_t>(hundredths), stop->getAlignment()});
    }
}

bool TabStopValues::getTabStops(RDTabStopList& out) const
{
    for (const Stop& stop : stops) {
        // The inverse rounding: 127 at 567 twips per unit gives 144118 / 200 = 720 again. The
        // 64-bit product keeps large positions from overflowing.
        const int64_t twips = (static_cast<int64_t>(stop.position) * twipsPerUnit * 2 + 100) / 200;
        auto* made = new (std::nothrow) RDTabStop(static_cast<int32_t>(twips), stop.alignment);
        // A stop that was not added is still owned here and is deleted; those added earlier stay
        // in `out`.
        if (!made || !out.add(made)) {
            delete made;
            return false;
        }
    }
    return true;
}

CString TabStopValues::positionText(int32_t position, char16_t decimalChar)
{
    const std::unique_ptr<char16_t[]> text = FormatDouble(position / 100.0, 2, true, decimalChar);
    return text ? CString(text.get()) : CString();
}

bool TabStopValues::readPosition(const CString& text, char16_t decimalChar, int32_t& position)
{
    ScaledDecimal number;
    if (!number.parse(text, decimalChar) || number.negative || number.digits == 0)
        return false;
    // More than 500 by any digit is refused.
    int64_t power = 1;
    for (int32_t i = 0; i < number.decimals; ++i)
        power *= 10;
    // The limit is tested on the digits before truncation: 500.001 is 500001 against 500 * 1000
    // and is refused, though it would truncate to exactly 500.00. With at most 12 digits the
    // product fits in 64 bits.
    if (number.digits > GreatestPosition * power)
        return false;
    position = static_cast<int32_t>(number.truncated(100));
    return true;
}

int TabStopValues::setStop(const CString& text, char16_t decimalChar)
{
    int32_t position = 0;
    if (!readPosition(text, decimalChar, position))
        return -1;
    const auto same = std::find_if(stops.begin(), stops.end(), [&](const Stop& stop) {
        return stop.position == position;
    });
    if (same != stops.end()) {
        same->alignment = currentAlignment;
        return static_cast<int>(same - stops.begin());
    }
    // Equal positions were handled above, so the first greater one is the place: 127 goes between
    // 50 and 200 and returns 1. With none greater, the stop goes at the end.
    const auto after = std::find_if(stops.begin(), stops.end(), [&](const Stop& stop) {
        return stop.position > position;
    });
    const auto inserted = stops.insert(after, Stop{position, currentAlignment});
    return static_cast<int>(inserted - stops.begin());
}

int TabStopValues::deleteStop(int index)
{
    if (index < 0 || index >= static_cast<int>(stops.size()))
        return -1;
    stops.erase(stops.begin() + index);
    if (stops.empty())
        return -1;
    // The following stop moves into the freed index; after removing the last of three, index 2 is
    // cut back to 1.
    return std::min(index, static_cast<int>(stops.size()) - 1);
}

// The codes are not contiguous: 4 is refused, so a range test from 1 to 5 would not do.
bool TabStopValues::isAlignment(int32_t alignment)
{
    return alignment == LeftAlignment || alignment == CentreAlignment || alignment == RightAlignment
        || alignment == DecimalAlignment;
}
