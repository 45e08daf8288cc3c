/*
 * Presents a report's map definition and style to the totals side through the
 * DSMapInstanceDefinition and DSMapInstanceStyle interfaces. The wrappers hold counted references
 * to the report objects and ask them on each call, so changes made to those objects show up in
 * later answers. Many answers depend on the value grid's dynamic type: a standard grid supplies
 * conditions and summaries, an OLAP grid supplies dimensions, levels and members, and a map of the
 * other kind gets a default such as 0, false or an empty list. FindMapInstance ties this together
 * by giving a map's instance its definition wrapper and its value grid.
 */
#include "analysis/map/RDMapInstanceAdapters.h"

#include "analysis/chart/RDChartInstanceHost.h"
#include "analysis/map/RDMapDefinition.h"
#include "analysis/map/RDMapObject.h"
#include "analysis/map/RDMapStyle.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "report/fields/RDValueRange.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/instances/DSGridManager.h"
#include "totals/instances/DSObjectInstanceManager.h"
#include "totals/olap/DSOlapValueGridManager.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <new>

namespace {

constexpr int32_t AverageOperation = 1;

// Null for an OLAP grid and also when the map has no grid at all, so callers test the result
// before using it.
const RDStandardValueGridDefinition* standardGrid(const RDMapDefinition& definition)
{
    return dynamic_cast<const RDStandardValueGridDefinition*>(definition.getValueGridDefinition());
}

// The value grid of a map on an OLAP grid; none for another map.
RDOlapValueGridDefinition* olapGrid(const RDMapDefinition& definition)
{
    return dynamic_cast<RDOlapValueGridDefinition*>(definition.getValueGridDefinition());
}

// The group count is checked before group 0 is asked for; a grid without groups gives null, as
// does a map without a standard grid.
const RDGroupOptions* firstCondition(const RDMapDefinition& definition)
{
    const RDStandardValueGridDefinition* grid = standardGrid(definition);
    return grid && grid->getGroupCount() > 0 ? grid->getGroupOptions(0) : nullptr;
}

} // namespace

// Returns an empty pointer when the object is not a map, when the map has no definition, or when
// memory runs out. The object is const but its definition is not, and the wrapper can change the
// style under it.
std::unique_ptr<DSMapInstanceDefinition> MakeMapInstanceDefinition(const CSObject& object)
{
    const auto* map = dynamic_cast<const RDMapObject*>(&object);
    RDMapDefinition* definition = map ? map->getMapDefinition() : nullptr;
    if (!definition)
        return nullptr;
    return std::unique_ptr<DSMapInstanceDefinition>(new (std::nothrow) RDMapInstanceDefinition(*definition));
}

// ---- the style ----

RDMapInstanceStyle::RDMapInstanceStyle(RDMapStyle& style) : m_style(style)
{
    // This use keeps the style alive as long as the wrapper, even if the map definition is given
    // another style in the meantime.
    m_style.addUse();
}

RDMapInstanceStyle::~RDMapInstanceStyle()
{
    m_style.release();
}

// Counts references to the wrapper itself, apart from the uses of the style beneath it. When the
// last one goes, the destructor gives back the wrapper's single use of that style.
void RDMapInstanceStyle::release()
{
    if (--m_references <= 0)
        delete this;
}

bool RDMapInstanceStyle::showsBand() const
{
    return m_style.panelShown != 0;
}

CString RDMapInstanceStyle::getTitle() const
{
    return m_style.styleText;
}

DSMapThemeSettings RDMapInstanceStyle::getThemeSettings() const
{
    // The settings are a copy taken now; later changes to the style do not reach them. Options are
    // turned into exactly 0 or 1, and codes are narrowed to 16 bits.
    DSMapThemeSettings settings;
    settings.themeCode = static_cast<int16_t>(m_style.kind);
    settings.distributionCode = static_cast<int16_t>(m_style.rangeMethod);
    settings.rangeCount = static_cast<int16_t>(m_style.rangeCount);
    settings.allowEmptyRanges = m_style.rangeOption ? 1 : 0;
    settings.highColour = m_style.endColour;
    settings.lowColour = m_style.startColour;
    settings.dotSizeCode = static_cast<int16_t>(m_style.kindOneFlag);
    const RDMapSymbolStyle& symbol = m_style.symbolStyle;
    settings.symbol.firstValue = static_cast<int32_t>(symbol.symbolValue);
    settings.symbol.text = symbol.symbolText;
    settings.symbol.firstFlag = symbol.symbolFlag ? 1 : 0;
    settings.symbol.secondValue = symbol.sizeValue;
    settings.symbol.secondFlag = symbol.symbolOption ? 1 : 0;
    settings.symbol.character = symbol.symbolCharacter;
    // A style with no font name gets this symbol font, so the settings always carry a name.
    settings.symbol.fontName = symbol.font.name.IsEmpty() ? CString(u"Map Symbols") : symbol.font.name;
    settings.symbol.fontPoints = symbol.font.getPoints();
    settings.symbol.bold = symbol.font.fontFlags[0] != 0;
    settings.symbol.italic = symbol.font.fontFlags[1] != 0;
    settings.symbol.underline = symbol.font.fontFlags[2] != 0;
    settings.symbol.strikethrough = symbol.font.fontFlags[3] != 0;
    settings.symbol.weight = static_cast<int16_t>(symbol.font.weight);
    settings.symbol.charset = static_cast<int16_t>(symbol.font.fontExtra);
    settings.symbol.firstColour = symbol.firstColour;
    settings.symbol.secondColour = symbol.secondColour;
    // The four entries of symbolFlags go to separate members, and the one at index 2 travels as a
    // 16-bit number rather than as a flag.
    settings.symbol.thirdFlag = symbol.symbolFlags[0];
    settings.symbol.fourthFlag = symbol.symbolFlags[1];
    settings.symbol.shortValue = static_cast<int16_t>(symbol.symbolFlags[2]);
    settings.symbol.fifthFlag = symbol.symbolFlags[3];
    settings.pieSizeCode = static_cast<int16_t>(m_style.kindThreeSize);
    settings.pieGraduated = m_style.kindThreeOption ? 1 : 0;
    settings.barSizeCode = static_cast<int16_t>(m_style.kindFourSize);
    settings.legendShown = m_style.panelShown ? 1 : 0;
    settings.legendKind = static_cast<int16_t>(m_style.panelStyle);
    settings.legendTitle = m_style.panelText1;
    settings.legendSubtitle = m_style.panelText2;
    settings.useLegendTitles = m_style.panelTextsUsed ? 1 : 0;
    return settings;
}

// Writes through to the shared style, so the report's own definition changes too. The casts here
// and in getThemeSettings undo each other: -1 goes in as 65535 and is read back as -1.
void RDMapInstanceStyle::setThemeCode(int16_t code)
{
    m_style.kind = static_cast<uint16_t>(code);
}

// The reference is added before the pointer is handed out; the caller owns it and must release it.
IMapStyle* RDMapInstanceStyle::takeInterface()
{
    m_style.AddRef();
    return &m_style;
}

uint32_t RDMapInstanceStyle::store(CSRecordArchive& archive)
{
    return m_style.store(archive);
}

uint32_t RDMapInstanceStyle::storeToArchive(CSArchive& archive)
{
    return m_style.storeCopy(archive);
}

// ---- the definition ----

RDMapInstanceDefinition::RDMapInstanceDefinition(RDMapDefinition& definition) : m_definition(definition)
{
    m_definition.addReference();
    // The wrapper is made once, for the style the definition has now. A style given to the
    // definition later is not picked up here. With no style or no memory there is no wrapper,
    // which is why m_style is tested before it is released.
    if (RDMapStyle* style = m_definition.getStyle())
        m_style = new (std::nothrow) RDMapInstanceStyle(*style);
}

RDMapInstanceDefinition::~RDMapInstanceDefinition()
{
    if (m_style)
        m_style->release();
    m_definition.release();
}

void RDMapInstanceDefinition::setStyle(DSMapInstanceStyle* style)
{
    // The new style is referenced before the old one is released, so passing the style already
    // held is harmless: a count of 1 goes to 2 and back to 1 without reaching 0.
    if (style)
        style->addReference();
    if (m_style)
        m_style->release();
    m_style = style;
}

uint32_t RDMapInstanceDefinition::loadStyleFromArchive(CSArchive& archive, DSMapInstanceStyle*& style)
{
    // Cleared first, so the caller sees null after any failure.
    style = nullptr;
    auto* loaded = new (std::nothrow) RDMapStyle();
    if (!loaded)
        return Status::MemoryFull;
    // A local use that holds the style while it loads; every path below gives it back.
    loaded->addUse();
    if (const uint32_t status = loaded->loadCopy(archive)) {
        loaded->release();
        return status;
    }
    style = new (std::nothrow) RDMapInstanceStyle(*loaded);
    // On success the wrapper has its own use and the style lives on. If the wrapper could not be
    // allocated, this gives back the only use taken here.
    loaded->release();
    return style ? Status::Ok : Status::MemoryFull;
}

int16_t RDMapInstanceDefinition::getGridKind() const
{
    return static_cast<int16_t>(m_definition.getValueGridKind());
}

int32_t RDMapInstanceDefinition::getConditionCount() const
{
    const RDStandardValueGridDefinition* grid = standardGrid(m_definition);
    return grid ? grid->getGroupCount() : 0;
}

bool RDMapInstanceDefinition::getSummaryField(CString& displayName, bool& average) const
{
    const RDStandardValueGridDefinition* grid = standardGrid(m_definition);
    // Only the first summary counts. When there is none the function returns false and leaves both
    // outputs untouched; a field that is not a summary field still returns true, with average
    // false.
    const RDFieldDefinition* field = grid && grid->getSummaryCount() > 0 ? grid->getSummaryField(0) : nullptr;
    if (!field)
        return false;
    displayName = field->getDisplayName();
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field);
    average = summary && summary->getOperation() == AverageOperation;
    return true;
}

CString RDMapInstanceDefinition::getRowSourceName() const
{
    // On an OLAP grid the rows come from the first dimension, so the map field is not consulted.
    if (const RDOlapValueGridDefinition* olap = olapGrid(m_definition)) {
        const std::vector<CString>& names = olap->getDimensionNamesList();
        return names.empty() ? CString() : names[0];
    }
    const RDFieldDefinition* field = m_definition.getMapField();
    return field ? field->getDisplayName() : CString();
}

int32_t RDMapInstanceDefinition::getLevelsBelowRows() const
{
    const RDOlapValueGridDefinition* olap = olapGrid(m_definition);
    const RDOlapDimensionFieldDefinition* dimension = nullptr;
    uint32_t levels = 0;
    // A nonzero status from findChartedDimension is treated like a missing dimension: no levels
    // below.
    if (!olap || olap->getDimensionLevels().empty() || olap->findChartedDimension(0, dimension, levels) || !dimension)
        return 0;
    const uint32_t charted = olap->getDimensionLevels()[0];
    // Both values are unsigned, so the comparison must come before the subtraction. With 5 levels
    // and level 2 charted the answer is 3; with 2 levels and level 5 charted it is 0 instead of a
    // huge wrapped number.
    return levels > charted ? static_cast<int32_t>(levels - charted) : 0;
}

int32_t RDMapInstanceDefinition::getLevelSearchSetting() const
{
    const RDOlapValueGridDefinition* olap = olapGrid(m_definition);
    return olap ? static_cast<int32_t>(olap->getOption()) : 1;
}

bool RDMapInstanceDefinition::reachesCube() const
{
    const RDOlapValueGridDefinition* olap = olapGrid(m_definition);
    const auto* grid = olap ? dynamic_cast<const RDOlapGridObject*>(olap->getGridObject()) : nullptr;
    const RDOlapGridDefinition* definition = grid ? grid->getOlapGridDefinition() : nullptr;
    IUnknown* cube = nullptr;
    if (definition && definition->getCubeInfo())
        definition->getCubeInfo()->getCube(&cube);
    // Takes over the reference getCube gave out, so it is released on return. Only the pointer
    // decides the answer.
    const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(cube);
    return held.get() != nullptr;
}

uint32_t RDMapInstanceDefinition::getDescendants(const CString& member, int32_t level, void*,
    std::vector<CString>& names) const
{
    names.clear();
    RDOlapValueGridDefinition* olap = olapGrid(m_definition);
    // A map without OLAP dimensions is not an error: the status is 0 and the list stays empty.
    if (!olap || olap->getDimensionLevels().empty() || olap->getDimensionNamesList().empty())
        return 0;
    IUnknown* made = nullptr;
    if (uint32_t status = olap->getQuery(made))
        return status;
    const ComPtr<IUnknown> query = ComPtr<IUnknown>::adopt(made);
    if (!query)
        return 0;
    // The charted level counts levels from 1; the server numbers them
    // from 0.
    const int32_t charted = static_cast<int32_t>(olap->getDimensionLevels()[0]);
    // With charted level 2, a level argument of 0 gives 2 - 1 + 0 = 1, the server's number for the
    // charted level itself, and an argument of 1 gives 2, the level below it.
    return DSOlapValueGridManager::collectMapMembers(query.get(), olap->getDimensionNamesList()[0],
        charted - 1 + level, {member}, names);
}

bool RDMapInstanceDefinition::firstConditionIsSpecified() const
{
    const RDGroupOptions* condition = firstCondition(m_definition);
    return condition && condition->getCondition() == RDGroupOptions::SpecifiedOrder;
}

bool RDMapInstanceDefinition::usesGroupCondition() const
{
    if (getGridKind() != 1 || !firstConditionIsSpecified())
        return false;
    const std::vector<std::pair<CString, CString>> groups = getNamedGroups();
    // Without this test an empty list would skip the loop and count as a match.
    if (groups.empty())
        return false;
    // Every named group's condition, after its first "}" and blanks, is an "in" list.
    for (const auto& group : groups) {
        // For "{A.B} in [x]" the brace is at 4, the scan starts at 5, passes one blank and
        // compares "in" at 6. A text without a brace is scanned from its start.
        const std::u16string text(group.second.GetString());
        size_t at = text.find(u'}');
        at = at == std::u16string::npos ? 0 : at + 1;
        while (at < text.size() && text[at] == u' ')
            ++at;
        // If the text ended at the brace or in blanks, at equals its length; compare accepts that
        // position, finds nothing there and the answer is false.
        if (text.compare(at, 2, u"in") != 0)
            return false;
    }
    return true;
}

std::vector<std::pair<CString, CString>> RDMapInstanceDefinition::getNamedGroups() const
{
    std::vector<std::pair<CString, CString>> groups;
    const RDGroupOptions* condition = firstCondition(m_definition);
    const RDValueRangeList* list = condition ? condition->getValueRangeList() : nullptr;
    if (!list)
        return groups;
    // Null ranges are left out, so the result can be shorter than the list's count; the order is
    // kept. Each pair holds the name first and the condition second, the part usesGroupCondition
    // examines.
    for (int32_t n = 0; n < list->getCount(); ++n)
        if (const RDValueRange* range = list->ranges.range(n))
            groups.emplace_back(range->name, range->condition);
    return groups;
}

void InstallMapInstanceAdapters()
{
    // Once this has run, the totals side can have definitions made for map objects without knowing
    // the report classes.
    static_cast<void>(SetDSMapInstanceDefinitionMaker(&MakeMapInstanceDefinition));
}

DSMapInstance* FindMapInstance(RDMapObject& map, DSDataContext* records)
{
    DSObjectInstanceManager* instances = nullptr;
    DSGridManager* grids = nullptr;
    // The records are tested first because they are dereferenced below.
    if (!records || !FindAnalysisManagers(map, instances, grids))
        return nullptr;
    auto* instance = dynamic_cast<DSMapInstance*>(instances->findObjectInstance(*records, map));
    auto* grid = dynamic_cast<DSMapValueGrid*>(grids->getValueGrid(*records, map));
    // Both must be found, and be of the map types, before anything is set, so a failed call leaves
    // the instance as it was.
    if (!instance || !grid)
        return nullptr;
    // Made only when missing, so an instance keeps its wrapper, and any style set on it, from one
    // call to the next.
    if (!instance->getDefinition())
        instance->setDefinition(MakeMapInstanceDefinition(map));
    // Set on every call, unlike the definition, so the instance follows the grid found for these
    // records.
    instance->setValueGrid(grid);
    return instance;
}
