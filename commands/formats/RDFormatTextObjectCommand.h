#pragma once
// The whole format of one text object as the text property sheet sets it:
// its object format and adornment (through sub-commands of their own), the
// font, colour and spacing of every run, the paragraph attributes of every
// paragraph, the text options and the report-part bookmark. Each change
// set says by its mask what it changes. Undo gives back the whole text
// from the image the base keeps, then the adornment, the object format,
// the text options and the bookmark as they were.
#include "commands/formats/RDChangeTextObjectCommand.h"
#include "foundation/fonts/CSFontDescription.h"
#include "objects/text/FormatAttributeSet.h"

#include <cstdint>
#include <memory>

class RDAdornmentTypeInterface;
class RDChangeAdornmentCommand;
class RDChangeObjectFormatCommand;
class RDReportObjectFormatInterface;
class RDReportPartBookmark;

// The text options a change sets: mask bit 1 the maximum number of lines,
// 2 suppress if duplicated, 4 the third option; an object's own record
// has mask 7.
struct RDTextOptionChanges {
    uint16_t mask = 0;
    uint16_t maxLines = 0;
    uint16_t suppressIfDuplicated = 0;
    uint16_t thirdOption = 0;
};

class RDFormatTextObjectCommand : public RDChangeTextObjectCommand {
    DECLARE_DYNAMIC(RDFormatTextObjectCommand)
public:
    // "Format Object".
    static constexpr int32_t NameId = 16953;

    // Builds the object-format command from the object's format with
    // `formatChanges` applied and the adornment command from
    // `adornmentChanges`; keeps the object's text options as the old ones
    // and copies `bookmark` (none: the object's is removed on perform
    // unless its hyperlink keeps it). A colour of 0xFF000000, a spacing of
    // 0x80000000 and what `font` and `paragraphFormat` leave unset keep
    // each run's and each paragraph's own.
    RDFormatTextObjectCommand(RDReportDocument* document, RDTextObject* object,
        const RDReportObjectFormatInterface& formatChanges, const RDTextOptionChanges& textOptionChanges,
        const RDAdornmentTypeInterface& adornmentChanges, const CSFontDescription& font, uint32_t colour,
        int32_t characterSpacing, const FormatAttributeSet& paragraphFormat,
        const RDReportPartBookmark* bookmark = nullptr);
    ~RDFormatTextObjectCommand() override;

    // The text image; 14594 when a sub-command could not be made.
    [[nodiscard]] uint32_t setup() override;
    // Object format, adornment (each set up and performed), the text
    // format with the new values, the bookmark; hint 1003.
    [[nodiscard]] uint32_t perform() override;
    // The whole text, the adornment, the object format, the old text
    // options and the saved bookmark.
    [[nodiscard]] uint32_t undo() override;
    // The sub-commands redone, the text format with the new values, the
    // given bookmark.
    [[nodiscard]] uint32_t redo() override;

private:
    // With the new values: font, colour and spacing of every run, the
    // paragraph attributes; then (both ways) the text options, the layout,
    // hint 1003 and the document marked modified.
    [[nodiscard]] uint32_t applyTextFormat(bool newValues);

    CSFontDescription m_font;
    uint32_t m_colour;
    int32_t m_characterSpacing;
    FormatAttributeSet m_paragraphFormat;
    RDTextOptionChanges m_newTextOptions;
    RDTextOptionChanges m_oldTextOptions;
    std::unique_ptr<RDReportPartBookmark> m_bookmark;
    std::unique_ptr<RDChangeObjectFormatCommand> m_formatCommand;
    std::unique_ptr<RDChangeAdornmentCommand> m_adornmentCommand;
};
