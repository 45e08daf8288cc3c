#pragma once
// Formats every object of a selection and its font in one step: one
// RDFormatObjWithFontCommand per object, in list order, each set up when
// its turn comes. Undo restores the last object first.
#include "commands/framework/RDMultipleCommandCommand.h"
#include "foundation/fonts/CSFontDescription.h"

#include <memory>
#include <vector>

class RDAdornmentType;
class RDAdornmentTypeInterface;
class RDFontColour;
class RDFontColourInterface;
class RDReportObject;
class RDReportObjectFormat;
class RDReportObjectFormatInterface;

class RDFormatMultiObjWithFontCommand : public RDMultipleCommandSetupPerformTogetherCommand {
    DECLARE_DYNAMIC(RDFormatMultiObjWithFontCommand)
public:
    // The list and the options are copied; `colour` 0xFF000000 keeps each
    // object's.
    RDFormatMultiObjWithFontCommand(RDReportDocument* document, const std::vector<RDReportObject*>& objects,
        const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
        const CSFontDescription& font, uint32_t colour, const RDFontColourInterface& fontColourOptions);
    ~RDFormatMultiObjWithFontCommand() override;

    // Builds the children, then lets go of the list and the copies; 14594
    // when the font-colour options could not be copied or a child cannot
    // be made, 14596 when another option set could not be or the list has
    // an empty place (no child is left then).
    [[nodiscard]] uint32_t setup() override;

private:
    std::vector<RDReportObject*> m_objects;
    std::unique_ptr<RDReportObjectFormat> m_formatOptions;
    std::unique_ptr<RDAdornmentType> m_adornmentOptions;
    CSFontDescription m_font;
    std::unique_ptr<RDFontColour> m_fontColourOptions;
    uint32_t m_colour;
    uint32_t m_constructionStatus = 0;
};
