#pragma once
// Draws a range of lines of a complex-script layout into a rectangle of a
// port (0, 90 or 270 degrees), or stores them as records a viewer can redraw
// the text from.
#include "formatting/textlayout/RDUniscribeTextLayout.h"
#include "foundation/drawing/CSPortMapping.h"
#include "objects/text/RDTextLayout.h"

#include <utility>
#include <vector>

class CSPort;
class CSRecordArchive;

class RDUniscribeRenderer : public RDTextRenderer {
public:
    // Takes a use of the layout. The lines from start (paragraph 0, line 0
    // when null), lineBudget of them (0: to the end); colourOverride
    // 0xFFFFFFFF leaves each run its element's colour.
    RDUniscribeRenderer(RDUniscribeTextLayout* layout, const uint32_t* start, int32_t lineBudget,
                        uint32_t colourOverride);
    ~RDUniscribeRenderer() override;
    RDUniscribeRenderer(const RDUniscribeRenderer&) = delete;
    RDUniscribeRenderer& operator=(const RDUniscribeRenderer&) = delete;

    // rotation 0, 90 or 270; 14596 for a start outside the layout.
    [[nodiscard]] uint32_t drawRotated(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                       int32_t rotation);
    using RDTextRenderer::store;
    // The records of the lines; the indexer gives the font-and-colour
    // indices. The first failing write ends it.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive, PFFontColourIndexer& indexer);

    // What the text objects call: draw without rotation, and export the
    // records with indices in the order the elements' formats are met.
    void draw(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t option) override;
    [[nodiscard]] uint32_t writeForExport(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t writeForExport(CSRecordArchive& archive, RDFontColourIndexer& fonts) override
    {
        return store(archive, fonts);
    }

    // The lines of `store` as a page model's: each paragraph's alignment,
    // indent and spacing on its lines, each line's metrics and pieces. A
    // failure (14596, or the indexer's) reports no error of its own.
    [[nodiscard]] uint32_t addPageModelLines(
        std::vector<exportlibs::EpfLayoutLine>& lines, RDFontColourIndexer& fonts) override;

    // The lines the range covers, as (paragraph, line) pairs in order.
    std::vector<std::pair<int32_t, int32_t>> linesInRange() const;

private:
    uint32_t drawUnit(CSPort& port, const RDUniscribeParagraphLayout& paragraph, const RDUniscribeLineInfo& line,
                      const RDUniscribeTabUnitInfo& unit, int32_t lastRun, bool justify, int32_t frameLeft,
                      int32_t offset, int32_t baseline, int32_t rotation,
                      const CSPortRotation& turn, const RECT& clip);

    RDUniscribeTextLayout* m_layout;
    uint32_t m_colourOverride;
    uint16_t m_startParagraph = 0;
    uint16_t m_startLine = 0;
    int32_t m_lineBudget = 0;
};
