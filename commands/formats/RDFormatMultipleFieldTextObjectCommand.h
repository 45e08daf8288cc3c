#pragma once
// Formats a selection of text and field objects with the text property
// sheet's settings in one step, one child per object in list order: a text
// object gets them as they are (RDFormatTextObjectCommand); a field object
// (RDFormatFieldObjectCommand) gets them translated into its formats: the
// paragraph groups and the character spacing into its string sub-format,
// the horizontal alignment into its object format, the line limit into its
// string sub-format and suppress-if-duplicated into its common one, each
// applied only when its flag is set. A selection with any other object is
// refused and nothing changes.
#include "commands/formats/RDFormatTextObjectCommand.h"
#include "commands/framework/RDMultipleCommandCommand.h"

#include <memory>
#include <vector>

class RDAdornmentType;
class RDFieldObject;
class RDReportObjectFormat;

class RDFormatMultipleFieldTextObjectCommand : public RDMultipleCommandSetupPerformTogetherCommand {
    DECLARE_DYNAMIC(RDFormatMultipleFieldTextObjectCommand)
public:
    // A character spacing that leaves each object's as it is.
    static constexpr int32_t KeepCharacterSpacing = static_cast<int32_t>(0x80000000);

    // The list, the options and the bookmark are copied; `colour`
    // 0xFF000000 keeps each object's.
    RDFormatMultipleFieldTextObjectCommand(RDReportDocument* document, const std::vector<RDReportObject*>& objects,
        const RDReportObjectFormatInterface& formatOptions, const RDTextOptionChanges& textOptions,
        const RDAdornmentTypeInterface& adornmentOptions, const FormatAttributeSet& textFormat,
        const CSFontDescription& font, uint32_t colour, int32_t characterSpacing,
        const RDReportPartBookmark* bookmark = nullptr);
    ~RDFormatMultipleFieldTextObjectCommand() override;

    // Builds the children, then lets go of the list and the copies; 14596
    // when an option set could not be copied, 14594 for an object neither
    // text nor field, a font that cannot be had or a child that cannot be
    // made (no child is left then).
    [[nodiscard]] uint32_t setup() override;
    // Whatever the children answer.
    BOOL isUndoable() const override { return TRUE; }

private:
    [[nodiscard]] uint32_t addFieldCommand(RDFieldObject& object);

    std::vector<RDReportObject*> m_objects;
    CSFontDescription m_font;
    uint32_t m_colour;
    int32_t m_characterSpacing;
    FormatAttributeSet m_textFormat;
    std::unique_ptr<RDReportObjectFormat> m_formatOptions;
    RDTextOptionChanges m_textOptions;
    std::unique_ptr<RDAdornmentType> m_adornmentOptions;
    std::unique_ptr<RDReportPartBookmark> m_bookmark;
};
