#pragma once
// Merges a section with the next one of its area: the upper section grows
// by the lower one's height and takes its objects and guidelines, shifted
// down by its own old height. Undo makes the lower section anew from what
// setup kept and splits the height back.
#include "commands/sections/RDSectionCommands.h"
#include "commands/sections/RDSectionObjectMoves.h"

class RDAdjustAllLinesHeightCommand;

class RDMergeSectionCommand : public RDChangeSectionCommand {
    DECLARE_DYNAMIC(RDMergeSectionCommand)
public:
    static constexpr int32_t NameId = 16886;

    // `takeLowerFormat`: the merged section takes the lower section's
    // options; `keepGuidelines`: its line heights are laid anew.
    RDMergeSectionCommand(RDReportDocument* document, RDSection* upperSection, bool takeLowerFormat,
        bool keepGuidelines);
    ~RDMergeSectionCommand() override;
    RDMergeSectionCommand(const RDMergeSectionCommand&) = delete;
    RDMergeSectionCommand& operator=(const RDMergeSectionCommand&) = delete;
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    uint16_t m_takeLowerFormat;
    int32_t m_lowerHeight = static_cast<int32_t>(0x80000000);
    RDStoredImage m_upperOptions;
    RDStoredImage m_lowerOptions;
    RDSectionObjectMoves m_moves;
    std::unique_ptr<RDAdjustAllLinesHeightCommand> m_adjustLines;
    uint16_t m_keepGuidelines;
};
