#pragma once
// One font and colour for several field and text objects as one step: a
// field object's font and colour command or a text object's, each set up
// only when the objects before it have changed, so that each sees the
// section heights the others left.
#include "commands/framework/RDMultipleCommandCommand.h"
#include "foundation/fonts/CSFontDescription.h"

#include <cstdint>
#include <vector>

class RDReportObject;

class RDMultipleObjectFontCommand : public RDMultipleCommandSetupPerformTogetherCommand {
    DECLARE_DYNAMIC(RDMultipleObjectFontCommand)
public:
    static constexpr int32_t NameId = 16969;

    // An empty face name keeps each object's font; 0xFF000000 its colour.
    RDMultipleObjectFontCommand(RDReportDocument* document, std::vector<RDReportObject*> objects,
        const CSFontDescription& font, uint32_t colour);

    // Makes the children; 14596, with none kept, for an object that is
    // neither a field nor a text object; 14594 when one cannot be made.
    // The list is emptied in every case.
    [[nodiscard]] uint32_t setup() override;

private:
    CSFontDescription m_font;
    uint32_t m_colour;
    std::vector<RDReportObject*> m_objects;
};
