#pragma once
// One format for several text objects as one step: a format command for
// each object of the selection, made in setup with the common changes, run
// in order and undone last first. A selection holding anything but text
// objects is refused and changes nothing.
#include "commands/formats/RDFormatTextObjectCommand.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "report/objects/RDReportObject.h"

class RDFormatMultipleTextObjectCommand : public RDMultipleCommandSetupPerformTogetherCommand {
    DECLARE_DYNAMIC(RDFormatMultipleTextObjectCommand)
public:
    // "Format Object".
    static constexpr int32_t NameId = RDFormatTextObjectCommand::NameId;

    // Copies the list and every change set; the objects must stay until
    // setup.
    RDFormatMultipleTextObjectCommand(RDReportDocument* document, const RDReportObjectList& objects,
        const RDReportObjectFormatInterface& formatChanges, const RDTextOptionChanges& textOptionChanges,
        const RDAdornmentTypeInterface& adornmentChanges, const CSFontDescription& font, uint32_t colour,
        int32_t characterSpacing, const FormatAttributeSet& paragraphFormat,
        const RDReportPartBookmark* bookmark = nullptr);
    ~RDFormatMultipleTextObjectCommand() override;

    // One child per object, in order: 14596 for an object that is no text
    // object, 14594 when a copy or a child cannot be made (no child is
    // kept then). The copies and the list are released.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }

private:
    void releaseCopies();

    RDReportObjectList m_objects;
    CSFontDescription m_font;
    uint32_t m_colour;
    int32_t m_characterSpacing;
    FormatAttributeSet m_paragraphFormat;
    RDTextOptionChanges m_textOptionChanges;
    std::unique_ptr<RDReportObjectFormatInterface> m_formatChanges;
    std::unique_ptr<RDAdornmentTypeInterface> m_adornmentChanges;
    std::unique_ptr<RDReportPartBookmark> m_bookmark;
    bool m_copied = true;
};
