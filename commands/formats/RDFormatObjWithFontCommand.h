#pragma once
// Formats one object and its font in one step: the adornment and object
// format children of RDFormatObjectCommand, then a font child made in
// setup. A text object gets its font and colour on every run of its text
// (RDChangeTextFontColourCommand); a field or subreport object a new font
// and colour format (RDChangeFontColourFormulaCommand): a copy of its own
// with the font-colour options' formulas, the font the main report's font
// manager makes from the description over the object's current font, and
// the colour unless it is 0xFF000000. Any other object gets no font child
// and the step fails with 14594.
#include "commands/formats/RDFormatObjectCommand.h"
#include "foundation/fonts/CSFontDescription.h"

#include <memory>

class RDFontColour;
class RDFontColourInterface;

class RDFormatObjWithFontCommand : public RDFormatObjectCommand {
    DECLARE_DYNAMIC(RDFormatObjWithFontCommand)
public:
    // The options are copied; `colour` 0xFF000000 keeps the object's.
    RDFormatObjWithFontCommand(RDReportDocument* document, RDReportObject* object,
        const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
        const CSFontDescription& font, uint32_t colour, const RDFontColourInterface& fontColourOptions);
    ~RDFormatObjWithFontCommand() override;

    // 14594 when the font-colour options could not be copied, when the
    // format children are missing or no font child can be made; the
    // options' copy goes either way.
    [[nodiscard]] uint32_t setup() override;

private:
    std::unique_ptr<CSCommand> makeFontCommand();

    std::unique_ptr<RDFontColour> m_fontColourOptions;
    CSFontDescription m_font;
    uint32_t m_colour;
    uint32_t m_constructionStatus = 0;
    // Set up right after construction, before anything changes the report.
    RDReportObject* m_object;
};
