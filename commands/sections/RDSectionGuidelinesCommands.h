#pragma once
// Commands on all horizontal guidelines of a section at once, run by the
// section commands when a section's height or line layout changes. The
// section is named by its index in the report's section list and the
// guidelines by their index in its ruler, since undo and redo make them
// anew.
#include "commands/framework/RDObjectLocationArray.h"
#include "commands/framework/RDReportCommand.h"
#include "commands/sections/RDGuidelineCommands.h"

#include <cstdint>
#include <vector>

class RDGuideline;
class RDSection;

// Fills the section with line guidelines below a position; undo removes
// the guidelines it added and gives the section back the height that
// fitting the new lines took from it.
class RDAddSectionGuidelinesCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDAddSectionGuidelinesCommand)
public:
    RDAddSectionGuidelinesCommand(RDReportDocument* document, RDSection* section, int32_t fromPosition);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    uint16_t m_sectionIndex;
    int32_t m_fromPosition;
    uint16_t m_guidelineCount = 0;
    int32_t m_sectionHeight = 0;
};

// Removes the section's guidelines that lie below a limit; undo puts each
// back at its index with the connections it had.
class RDRemoveSectionGuidelinesCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDRemoveSectionGuidelinesCommand)
public:
    RDRemoveSectionGuidelinesCommand(RDReportDocument* document, RDSection* section, int32_t limit);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    void recordConnections(const RDGuideline& guideline, uint16_t index);

    uint16_t m_sectionIndex;
    int32_t m_limit;
    // Both in ascending index order.
    std::vector<uint16_t> m_removedIndexes;
    std::vector<int32_t> m_removedPositions;
    // The removed guidelines' connections, each with its guideline's index.
    RDGuidelineConnectionReferenceList m_removedConnections;
    std::vector<uint16_t> m_connectionGuidelines;
};

// Deletes every guideline of the section; undo lays them again where they
// were and connects the objects that touch them.
class RDClearSectionGuidelinesCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDClearSectionGuidelinesCommand)
public:
    RDClearSectionGuidelinesCommand(RDReportDocument* document, int32_t nameId, RDSection* section);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    uint16_t m_sectionIndex;
    std::vector<int32_t> m_positions;
};

// Replaces the section's guidelines with line guidelines built from its
// objects, which move onto them; undo puts objects, guidelines and height
// back.
class RDInitSectionGuidelinesCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDInitSectionGuidelinesCommand)
public:
    RDInitSectionGuidelinesCommand(RDReportDocument* document, RDSection* section);
    ~RDInitSectionGuidelinesCommand() override;
    RDInitSectionGuidelinesCommand(const RDInitSectionGuidelinesCommand&) = delete;
    RDInitSectionGuidelinesCommand& operator=(const RDInitSectionGuidelinesCommand&) = delete;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDClearSectionGuidelinesCommand* m_clearCommand = nullptr;
    RDObjectLocationArray m_objectLocations;
    std::vector<int32_t> m_objectTops;
    uint16_t m_sectionIndex;
    int32_t m_sectionHeight = 0;
};
