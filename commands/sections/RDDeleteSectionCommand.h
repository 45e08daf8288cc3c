#pragma once
// Deletes a section with its objects. The section is kept only as its
// stored form (its values and guidelines in an archive, its objects in
// their clipboard forms), so undo makes a new section in the same place.
// Lines and boxes of other sections that end in it are first moved to end
// in the nearest section above that is not being deleted with it (as the
// sections of a deleted group are); its field, subreport and grid objects go
// through the object commands' clear command when one is installed
// (RDSectionClearCommandMaker.h).
#include "commands/sections/RDSectionCommands.h"
#include "commands/sections/RDSectionObjectMoves.h"
#include "report/sections/RDSectionUndo.h"

class RDDeleteSectionCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDDeleteSectionCommand)
public:
    static constexpr int32_t NameId = 16887;

    RDDeleteSectionCommand(RDReportDocument* document, const RDSection* section);
    ~RDDeleteSectionCommand() override;
    RDDeleteSectionCommand(const RDDeleteSectionCommand&) = delete;
    RDDeleteSectionCommand& operator=(const RDDeleteSectionCommand&) = delete;
    // Prepares the moves and the clear; changes nothing.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    // Clears, keeps the section, moves the ends and deletes it; a step that
    // fails undoes the steps before it.
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

private:
    // What perform does after the clear.
    [[nodiscard]] uint32_t keepAndDelete();
    [[nodiscard]] uint32_t undoClear();

    RDSectionPlace m_place;
    // The section's stored form.
    RDStoredImage m_stored;
    RDSectionUndoGeometry m_geometry;
    uint16_t m_twoSections = 0;
    uint16_t m_areaVisible = 1;
    // The area's options and those of its sections as setup found them,
    // the suppress condition among them.
    RDAreaOptionsSnapshot m_areaOptions;
    // For each object of the kept section, the list index of its end
    // section when it is a line or box, else 0xFFFF.
    std::vector<uint16_t> m_endSections;
    RDSectionObjectMoves m_moves;
    std::unique_ptr<RDReportCommand> m_clear;
};
