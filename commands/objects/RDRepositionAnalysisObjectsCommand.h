#pragma once
// What follows a cross-tab or OLAP grid into a section of another area
// pair: the charts and maps that take their data from it. The old pair's
// header sends its charts and maps to the new pair's header, its footer to
// the new footer; in the area the grid moves into, a chart beside the grid
// goes into the grid's new section, one above it into the section above
// that one, one below into a section below it; in the other area, into the
// first free section. Where no fitting section is free, one is inserted;
// undo takes the charts back and removes the inserted sections again.
//
// The moves are chosen only when the grid's move is about to run
// (prepare), since the commands before it may have changed the report.
#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/framework/RDObjectCommandMakers.h"

#include <cstdint>
#include <vector>

class RDArea;
class RDAreaPair;

class RDRepositionAnalysisObjectsCommand : public RDPreparedObjectCommand {
    DECLARE_DYNAMIC(RDRepositionAnalysisObjectsCommand)
public:
    RDRepositionAnalysisObjectsCommand(RDReportDocument* document, RDReportObject* grid, RDSection* target,
        RDSection* old);
    ~RDRepositionAnalysisObjectsCommand() override;
    // 14596 when the grid or a section is gone.
    [[nodiscard]] uint32_t setup() override;
    // Chooses the destinations, inserting sections where needed, and sets
    // up one move per chart or map; 14596 when the other area of the new
    // pair has no section, 14594 when a section or a move cannot be made.
    [[nodiscard]] uint32_t prepare() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

    int32_t getInsertedSectionCount() const { return static_cast<int32_t>(m_insertedSections.size()); }

private:
    void forget();
    bool wasInserted(const RDSection* section) const;
    bool wasChosen(const RDSection* section) const;
    // A new section of `area` at `index`, registered in the report.
    RDSection* insertSection(RDAreaPair* pair, RDArea* area, int32_t index);

    uint16_t m_oldSection;
    uint16_t m_newSection;
    RDMoveObjectCommandList m_moves;
    std::vector<RDSection*> m_insertedSections;
    std::vector<RDSection*> m_chosenSections;
    std::vector<RDReportObject*> m_movedObjects;
};
