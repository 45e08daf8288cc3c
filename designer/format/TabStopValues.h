#pragma once
// What the Tabs page edits, apart from its window: the tab stops of the
// selected paragraphs in hundredths of the user's measurement unit (127 is
// 1.27 cm), kept in position order, each with its alignment, and the
// alignment the next stop set takes. Typed positions are read from their
// decimal digits and truncated to the hundredth.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDTabStopList;

class TabStopValues {
public:
    // Alignments of a stop, as RDTabStop keeps them.
    static constexpr int32_t LeftAlignment = 1;
    static constexpr int32_t CentreAlignment = 2;
    static constexpr int32_t RightAlignment = 3;
    static constexpr int32_t DecimalAlignment = 5;
    // The greatest position, in units.
    static constexpr int32_t GreatestPosition = 500;
    // "This is not a valid tab stop."
    static constexpr UINT InvalidStopMessage = 16705;

    struct Stop {
        int32_t position = 0; // hundredths of the unit
        int32_t alignment = LeftAlignment;
    };

    // The stops of `stops` (twips) in hundredths of a unit of `twipsPerUnit`
    // twips, rounded to the nearest hundredth.
    void load(const RDTabStopList& stops, int32_t twipsPerUnit);
    // New stops in twips, rounded to the nearest twip, appended to `out`
    // (which owns them then); false when one cannot be made.
    bool getTabStops(RDTabStopList& out) const;

    // The text of a stop's list item: the position with two decimals.
    static CString positionText(int32_t position, char16_t decimalChar);
    // The position box's text as hundredths; false when it is no number,
    // is 0 or less, or is more than 500.
    static bool readPosition(const CString& text, char16_t decimalChar, int32_t& position);

    // Set: the stop at that position takes the current alignment, or a new
    // stop is put in position order. The index of that stop; -1 when the
    // text is refused (message 16705).
    int setStop(const CString& text, char16_t decimalChar);
    // Removes the stop; the index to select then (-1 when none remain).
    int deleteStop(int index);
    void deleteAll() { stops.clear(); }
    // Whether the code is one of the four alignments.
    static bool isAlignment(int32_t alignment);

    std::vector<Stop> stops;
    int32_t currentAlignment = LeftAlignment;
    int32_t twipsPerUnit = 1440;
};
