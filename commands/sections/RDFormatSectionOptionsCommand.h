#pragma once
// Replaces the options of a section, or of the section's area. Both sets
// are kept as images, read again by every perform and undo.
#include "commands/sections/RDSectionCommands.h"

class RDInitSectionGuidelinesCommand;
class RDSectionOptions;

class RDFormatSectionOptionsCommand : public RDChangeSectionCommand {
    DECLARE_DYNAMIC(RDFormatSectionOptionsCommand)
public:
    static constexpr int32_t NameId = 16454;

    // `sectionNotArea`: the section's own options; otherwise its area's.
    // The new options are copied; the command forgets them once set up.
    RDFormatSectionOptionsCommand(RDReportDocument* document, RDSection* section, const RDSectionOptions& newOptions,
        bool sectionNotArea);
    ~RDFormatSectionOptionsCommand() override;
    RDFormatSectionOptionsCommand(const RDFormatSectionOptionsCommand&) = delete;
    RDFormatSectionOptionsCommand& operator=(const RDFormatSectionOptionsCommand&) = delete;
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    // The options of `image` become the target's; `performing` lets a
    // section leaving free placement lay out its lines (undo takes them
    // back first).
    [[nodiscard]] uint32_t apply(const RDStoredImage& image, bool performing);

    std::unique_ptr<RDSectionOptions> m_newOptions;
    RDStoredImage m_oldImage;
    RDStoredImage m_newImage;
    uint16_t m_sectionNotArea;
    std::unique_ptr<RDInitSectionGuidelinesCommand> m_initGuidelines;
};
