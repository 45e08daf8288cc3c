#pragma once
// Gives the field and text objects of a list the size in points, each
// keeping its face and style; not undoable (RDMultipleObjectFontChange).
#include "commands/formats/RDMultipleObjectFontChange.h"

class RDMultipleObjectFontSizeCommand : public RDMultipleObjectFontChange {
    DECLARE_DYNAMIC(RDMultipleObjectFontSizeCommand)
public:
    static constexpr int32_t TwipsPerPoint = 20;

    RDMultipleObjectFontSizeCommand(RDReportDocument* document, std::vector<RDReportObject*> objects,
        int16_t points);
};
