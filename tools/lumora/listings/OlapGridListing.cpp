/*
 * Prints the OLAP grid part of a report listing and finds a grid by name for other callers.
 * PrintOlapGrids writes a heading line for each grid that has a definition, then its row levels,
 * column levels and summaries, each list after its count. levelText and cubeText supply words for
 * a missing level or cube, so the lookups can hand them null.
 */
#include "tools/lumora/listings/OlapGridListing.h"

#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <string>

namespace {

std::string levelText(const RDOlapGenerationFieldDefinition* level)
{
    return level ? TerminalSafe(level->getQualifiedName().view()) : std::string("no level");
}

std::string cubeText(const RDOlapCubeInfo* cube)
{
    if (!cube)
        return "no cube";
    const CString name(cube->getText(RDOlapCubeInfo::DatabaseName));
    const CString server(cube->getText(RDOlapCubeInfo::ServerName));
    return TerminalSafe(name.view()) + " on " + TerminalSafe(server.view());
}

} // namespace

void PrintOlapGrids(RDReportDefinition& definition)
{
    const int32_t count = definition.getOlapGridObjectCount();
    std::printf("  OLAP grids: %d\n", count);
    for (int32_t i = 0; i < count; ++i) {
        auto* grid = dynamic_cast<RDOlapGridObject*>(definition.getOlapGridObjectAt(i));
        // Null covers both an object of another type and a grid without a definition; such an
        // entry is skipped but stays in the count above.
        const RDOlapGridDefinition* model = grid ? grid->getOlapGridDefinition() : nullptr;
        if (!model)
            continue;
        const RDSection* section = grid->getSection();
        std::printf("    %s, in section %u, cube %s, %s\n", TerminalSafe(grid->getDescriptiveText().view()).c_str(),
            section ? section->getNumber() : 0, cubeText(model->getCubeInfo()).c_str(),
            grid->getSectionHeading() ? "with its OLAP Labels heading" : "without a heading");
        std::printf("      rows: %d\n", model->getRowGroupingCount());
        for (int32_t r = 0; r < model->getRowGroupingCount(); ++r) {
            // A grouping of another type becomes null and prints as "no level", so the number of
            // lines still equals the count. The columns below work the same way.
            const auto* row = dynamic_cast<const RDOlapGridRow*>(model->getRowGrouping(r));
            std::printf("        %s\n", levelText(row ? row->getGenerationField() : nullptr).c_str());
        }
        std::printf("      columns: %d\n", model->getColumnGroupingCount());
        for (int32_t c = 0; c < model->getColumnGroupingCount(); ++c) {
            const auto* column = dynamic_cast<const RDOlapGridColumn*>(model->getColumnGrouping(c));
            std::printf("        %s\n", levelText(column ? column->getGenerationField() : nullptr).c_str());
        }
        std::printf("      summaries: %d\n", model->getSummaryCount());
        for (int32_t s = 0; s < model->getSummaryCount(); ++s) {
            const RDFieldDefinition* summary = model->getSummaryField(s);
            const std::string name =
                summary ? TerminalSafe(summary->getFormulaName().view()) : std::string("no summary");
            std::printf("        %s\n", name.c_str());
        }
    }
}

// A null definition ends the loop before its first step and gives null. Names are compared
// exactly, case included, as plain UTF-8 without terminal escapes, so a name copied from escaped
// output has to be unescaped first. When several grids share a name, the one with the lowest index
// is returned.
RDOlapGridObject* FindOlapGrid(RDReportDefinition* definition, const std::string& wanted)
{
    for (int32_t i = 0; definition && i < definition->getOlapGridObjectCount(); ++i) {
        auto* grid = dynamic_cast<RDOlapGridObject*>(definition->getOlapGridObjectAt(i));
        if (grid && (wanted.empty() || CString(grid->getName()).ToUtf8() == wanted))
            return grid;
    }
    return nullptr;
}
