/*
 * Prints the chart and map part of a report listing to the standard output. PrintCharts takes its
 * charts from the definition by index, while PrintMaps has mapsOf walk area pairs, areas, sections
 * and objects to collect the maps first, because their count is printed before the entries. Both
 * then write a heading line per object and hand its value grid to printValueGrid, which turns
 * fields into text through fieldText. Names, titles and field texts taken from the report pass
 * through TerminalSafe before they reach printf. A missing style, grid or field is printed in
 * words, a missing section as 0.
 */
#include "tools/lumora/listings/ChartListing.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/map/RDMapDefinition.h"
#include "analysis/map/RDMapObject.h"
#include "analysis/map/RDMapStyle.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/strings/CSString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The two special values are tested before the range check, so neither is looked up as a string or
// printed as a number.
std::string familyName(const RDChartStyle& style)
{
    if (style.graphType == RDChartStyle::NoFamily)
        return "no type chosen";
    if (style.graphType == RDChartStyle::KeepEngineGraph)
        return "the engine's graph";
    CSString name;
    // The string's id is the base plus the type, so type 3 loads FamilyNameBaseString + 3. A type
    // above 14, or one whose string does not load, falls through to its number, as in "family 15".
    if (style.graphType <= 14 && name.loadStringSafe(RDChartStyle::FamilyNameBaseString + style.graphType))
        return TerminalSafe(CString(name.GetString()).view());
    return "family " + std::to_string(style.graphType);
}

const char* kindName(uint32_t kind)
{
    switch (kind) {
    case RDValueGridDefinitionBase::DetailKind:
        return "detail";
    case RDValueGridDefinitionBase::GroupKind:
        return "group";
    case RDValueGridDefinitionBase::CrossTabKind:
        return "cross-tab";
    case RDValueGridDefinitionBase::OlapKind:
        return "OLAP";
    default:
        return "unknown";
    }
}

// Null is accepted, so callers pass a getter's result straight in. A summary is recognised by its
// dynamic type and shown by its long name, other fields by their formula name.
std::string fieldText(const RDFieldDefinitionInterface* field)
{
    if (!field)
        return "no field";
    if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field))
        return TerminalSafe(summary->getSummaryName(RDSummaryFieldDefinition::LongNameForm, false).view());
    return TerminalSafe(field->getFormulaName().view());
}

// The dynamic type, not getKind, decides which details follow the first line; a grid that is
// neither standard nor cross-tab gets that line alone.
void printValueGrid(const RDValueGridDefinitionBase* grid)
{
    if (!grid) {
        std::printf("      value grid: none\n");
        return;
    }
    std::printf("      value grid: %s, level %u\n", kindName(grid->getKind()), grid->getLevel());
    if (const auto* standard = dynamic_cast<const RDStandardValueGridDefinition*>(grid)) {
        std::printf("        groups: %d\n", standard->getGroupCount());
        for (int32_t i = 0; i < standard->getGroupCount(); ++i)
            std::printf("          %s\n", fieldText(standard->getGroupConditionField(i)).c_str());
        std::printf("        summaries: %d\n", standard->getSummaryCount());
        for (int32_t i = 0; i < standard->getSummaryCount(); ++i)
            std::printf("          %s\n", fieldText(standard->getSummaryField(i)).c_str());
    } else if (const auto* crossTab = dynamic_cast<const RDCrossTabValueGridDefinition*>(grid)) {
        std::printf("        summary: %s\n", fieldText(crossTab->getSummaryField()).c_str());
    }
}

const char* mapKindName(uint16_t kind)
{
    // The kind is the index, so 1 reads "dot density" and the order must not change. The bound
    // below has to match the number of names, or a kind of 5 would read past the array.
    static const char* const names[] = {"ranges", "dot density", "graduated symbols", "pie charts", "bar charts"};
    return kind < 5 ? names[kind] : "unknown presentation";
}

// Every map object of the report, section by section.
std::vector<RDMapObject*> mapsOf(RDReportDefinition& definition)
{
    std::vector<RDMapObject*> maps;
    for (int32_t p = 0; p < definition.getAreaPairCount(); ++p) {
        const RDAreaPair* pair = definition.getAreaPair(p);
        // A missing pair gives two null areas, and the loop conditions below end at once on a null
        // area or section.
        for (const RDArea* area : {pair ? pair->getHeaderArea() : nullptr, pair ? pair->getFooterArea() : nullptr}) {
            for (int32_t s = 0; area && s < area->getSectionCount(); ++s) {
                const RDSection* section = area->getSection(s);
                for (int32_t o = 0; section && o < section->getObjectCount(); ++o)
                    if (auto* map = dynamic_cast<RDMapObject*>(section->getObject(o)))
                        maps.push_back(map);
            }
        }
    }
    return maps;
}

} // namespace

void PrintMaps(RDReportDefinition& definition)
{
    const std::vector<RDMapObject*> maps = mapsOf(definition);
    std::printf("  maps: %zu\n", maps.size());
    for (RDMapObject* map : maps) {
        const RDSection* section = map->getSection();
        const RDMapStyle* style = map->getStyle();
        const RDMapDefinition* mapDefinition = map->getMapDefinition();
        std::printf("    %s, in section %u, %s\n", TerminalSafe(CString(map->getName()).view()).c_str(),
            section ? section->getNumber() : 0, style ? mapKindName(style->kind) : "without a style");
        std::printf("      map field: %s\n", fieldText(mapDefinition ? mapDefinition->getMapField() : nullptr).c_str());
        printValueGrid(map->getValueGridDefinition());
    }
}

void PrintCharts(RDReportDefinition& definition)
{
    const int32_t count = definition.getChartObjectCount();
    // The count covers what the definition holds; an object that is not an RDChartObject is
    // skipped below, so fewer entries may follow.
    std::printf("  charts: %d\n", count);
    for (int32_t i = 0; i < count; ++i) {
        auto* chart = dynamic_cast<RDChartObject*>(definition.getChartObjectAt(i));
        if (!chart)
            continue;
        const RDSection* section = chart->getSection();
        const RDChartStyle* style = chart->getStyle();
        // The strings behind these c_str() calls are temporaries that live until the printf
        // statement ends, so the calls must stay inside it.
        std::printf("    %s, in section %u, %s (type %u, subtype %u)\n",
            TerminalSafe(CString(chart->getName()).view()).c_str(), section ? section->getNumber() : 0,
            style ? familyName(*style).c_str() : "without a style", style ? style->graphType : 0,
            style ? style->graphSubtype : 0);
        if (style && !style->getTitle(RDChartStyle::TitleText).IsEmpty())
            std::printf("      title: %s\n", TerminalSafe(style->getTitle(RDChartStyle::TitleText).view()).c_str());
        printValueGrid(chart->getValueGridDefinition());
    }
}
