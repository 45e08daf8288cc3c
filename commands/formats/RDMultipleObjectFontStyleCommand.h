#pragma once
// Turns one style (bold, italic or underline) of the field and text objects
// of a list on or off, each keeping the rest of its font; not undoable
// (RDMultipleObjectFontChange).
#include "commands/formats/RDMultipleObjectFontChange.h"

class RDMultipleObjectFontStyleCommand : public RDMultipleObjectFontChange {
    DECLARE_DYNAMIC(RDMultipleObjectFontStyleCommand)
public:
    // The style kinds.
    static constexpr uint16_t Bold = 0;
    static constexpr uint16_t Italic = 1;
    static constexpr uint16_t Underline = 2;

    // A kind beyond the three changes nothing.
    RDMultipleObjectFontStyleCommand(RDReportDocument* document, std::vector<RDReportObject*> objects,
        uint16_t kind, uint16_t on);
};
