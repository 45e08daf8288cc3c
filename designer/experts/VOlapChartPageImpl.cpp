/*
 * Keeps the state behind a page that charts an OLAP grid: the two chosen dimensions with their
 * levels, the entries of both combo boxes and a private copy of the grid's dimension conditions.
 * The state starts from the grid through createWorkingCopy or from an existing chart through
 * loadDefinitionAndWorkingCopy. The dimension lists are filled next, then initControls matches the
 * stored choices against them. Choices travel as label texts such as "Time, Level 1", which are
 * split into name and level again when createDefinition builds the result.
 */
#include "designer/experts/VOlapChartPageImpl.h"

#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "database/olap/OlapStatus.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

// Both levelText and splitLevelText use this separator, so labels written by one can be read by
// the other.
constexpr const char16_t* LevelSeparator = u", Level ";

// One distinct dimension along an axis of the grid, with the range of the
// levels its groupings show.
struct OlapAxisDimension {
    const RDOlapDimensionFieldDefinition* dimension = nullptr;
    int32_t firstLevel = 0;
    int32_t lastLevel = 0;
};

// The distinct dimensions of the grid's columns (or rows) in axis order;
// `complete` is cleared by a grouping that names no dimension.
std::vector<OlapAxisDimension> axisDimensions(const RDOlapGridDefinition& grid, bool rows, bool& complete)
{
    std::vector<OlapAxisDimension> dimensions;
    const int32_t count = rows ? grid.getRowGroupingCount() : grid.getColumnGroupingCount();
    // Each grouping leads to its dimension through its generation field. Groupings at levels 2 and
    // 3 of one dimension become a single entry with first level 2 and last level 3.
    for (int32_t i = 0; i < count; ++i) {
        const RDOlapGenerationFieldDefinition* generation = nullptr;
        if (rows) {
            const auto* row = dynamic_cast<const RDOlapGridRow*>(grid.getRowGrouping(i));
            generation = row ? row->getGenerationField() : nullptr;
        } else {
            const auto* column = dynamic_cast<const RDOlapGridColumn*>(grid.getColumnGrouping(i));
            generation = column ? column->getGenerationField() : nullptr;
        }
        const RDOlapDimensionFieldDefinition* dimension = generation ? generation->getDimension() : nullptr;
        // A grouping that leads to no dimension only clears the flag; the remaining ones are still
        // collected.
        if (!dimension) {
            complete = false;
            continue;
        }
        const int32_t level = generation->getGeneration();
        // Dimensions are told apart by object, not by name.
        auto found = std::find_if(dimensions.begin(), dimensions.end(),
            [dimension](const OlapAxisDimension& each) { return each.dimension == dimension; });
        if (found == dimensions.end()) {
            dimensions.push_back({dimension, level, level});
        } else {
            found->firstLevel = std::min(found->firstLevel, level);
            found->lastLevel = std::max(found->lastLevel, level);
        }
    }
    return dimensions;
}

bool liesInDetails(const RDReportObject& object)
{
    // An object without a section or an area pair counts as outside the details.
    const RDSection* section = object.getSection();
    const RDAreaPair* pair = section ? section->getAreaPair() : nullptr;
    return pair && pair->getKind() == RDSectionOptions::DetailKind;
}

} // namespace

VOlapChartPageImpl::VOlapChartPageImpl()
{
    reset();
}

VOlapChartPageImpl::~VOlapChartPageImpl()
{
    m_conditions.destroyAll();
}

void VOlapChartPageImpl::reset()
{
    m_levels = {0, 0};
    m_names = {CString(), CString()};
    m_columnNames.clear();
    m_columnLevelCounts.clear();
    m_rowNames.clear();
    m_rowLevelCounts.clear();
    m_levelTexts.clear();
    m_onChangeText = CString();
    m_subdivisionText = CString();
    m_grid = nullptr;
    m_cubeInfo = nullptr;
    m_hasWorkingCopy = false;
    m_valueA = 1;
    m_valueB = 0;
    m_hasSubdivision = 0;
    m_chartOffEntireGrid = 0;
    // The conditions are copies the page owns, so they are destroyed, while the grid and cube
    // pointers above are merely dropped.
    m_conditions.destroyAll();
}

void VOlapChartPageImpl::setGridObject(RDReportObject* object)
{
    m_grid = dynamic_cast<RDOlapGridObject*>(object);
    // When the given object is no OLAP grid, the report's grid is taken only if there is exactly
    // one, as the choice would otherwise be ambiguous.
    if (!m_grid && m_report && m_report->getOlapGridObjectCount() == 1)
        m_grid = dynamic_cast<RDOlapGridObject*>(m_report->getOlapGridObjectAt(0));
    // The fallback grid passes through this test too, so a grid in the details is never kept.
    if (m_grid && liesInDetails(*m_grid))
        m_grid = nullptr;
}

uint32_t VOlapChartPageImpl::createWorkingCopy()
{
    RDOlapGridDefinition* grid = m_grid ? m_grid->getOlapGridDefinition() : nullptr;
    if (!grid)
        return ReportError(Status::NotSupported);
    if (!grid->getCubeInfo()) {
        CSString detail;
        // The built-in text stands in when the string resource cannot be loaded, so the error
        // still carries an explanation.
        if (!detail.loadStringSafe(NoOlapOptionsString))
            detail = u"Olap charting options will not be available as a result of this failure.";
        return ReportError(OlapStatus::OpenCubeFailed, 0, CString(detail.GetString()));
    }
    // The conditions are copied before the cube and the flag are set, so a failed copy does not
    // mark the working copy as made.
    if (uint32_t status = copyConditions(grid->getQualifyDimConditions()))
        return status;
    m_cubeInfo = grid->getCubeInfo();
    m_hasWorkingCopy = true;
    return 0;
}

uint32_t VOlapChartPageImpl::loadDefinitionAndWorkingCopy(const RDOlapValueGridDefinition& definition)
{
    m_grid = dynamic_cast<RDOlapGridObject*>(definition.getGridObject());
    m_valueB = definition.getOption();
    const std::vector<uint32_t>& levels = definition.getDimensionLevels();
    const std::vector<CString>& names = definition.getDimensionNamesList();
    // The stored lists may hold fewer than two items; missing ones become level 0 and an empty
    // name.
    m_levels = {levels.size() > 0 ? levels[0] : 0u, levels.size() > 1 ? levels[1] : 0u};
    m_names = {names.size() > 0 ? names[0] : CString(), names.size() > 1 ? names[1] : CString()};
    const bool second = !m_names[1].IsEmpty();
    // The definition's entire-grid setting is not read here, so m_chartOffEntireGrid must be set
    // before the call.
    if (!m_chartOffEntireGrid) {
        // A stored level is one higher than the level in the label, and 0 means the dimension
        // without a level: "Time" with 2 becomes "Time, Level 1", with 0 just "Time".
        m_onChangeText = m_levels[0] ? levelText(m_names[0], static_cast<int32_t>(m_levels[0]) - 1) : m_names[0];
        if (second)
            m_subdivisionText =
                m_levels[1] ? levelText(m_names[1], static_cast<int32_t>(m_levels[1]) - 1) : m_names[1];
    }
    // A chart of the entire grid counts as subdivided even without a second name.
    m_hasSubdivision = second || m_chartOffEntireGrid ? 1 : 0;
    RDOlapGridDefinition* grid = m_grid ? m_grid->getOlapGridDefinition() : nullptr;
    // The names, levels and texts above stay set when this fails; only the working copy is
    // missing.
    if (!grid || !grid->getCubeInfo())
        return ReportError(OlapStatus::OpenCubeFailed);
    m_cubeInfo = grid->getCubeInfo();
    // The stored members stand; dimensions the chart has no condition for
    // take the grid's.
    RDOlapGridQualifyDimConditionList merged(definition.getConditions());
    for (int32_t i = 0; i < grid->getQualifyDimConditions().getSize(); ++i) {
        RDOlapGridQualifyDimCondition* own = grid->getQualifyDimConditions().condition(i);
        RDOlapGridQualifyDimCondition* found = nullptr;
        if (own && !merged.findByDimension(own->getDimension(), found) && !merged.add(own))
            return ReportError(Status::MemoryFull);
    }
    // The merged list still contains the grid's own condition objects, so the page duplicates them
    // rather than sharing them.
    if (uint32_t status = copyConditions(merged))
        return status;
    m_hasWorkingCopy = true;
    return 0;
}

bool VOlapChartPageImpl::fillDimensionLists(const RDOlapGridObject& gridObject)
{
    const RDOlapGridDefinition* grid = gridObject.getOlapGridDefinition();
    if (!grid)
        return false;
    // Entries are appended to the lists without clearing them, so reset has to come before a
    // second filling or they would appear twice.
    bool complete = true;
    // Columns come before rows, and this order is the order of the combo entries.
    for (bool rows : {false, true}) {
        for (const OlapAxisDimension& each : axisDimensions(*grid, rows, complete)) {
            const CString name = each.dimension->getDimensionName();
            m_levelTexts.push_back(name);
            // Levels 1 to 3 of "Time" give "Time", "Time, Level 0", "Time, Level 1" and "Time,
            // Level 2", with a level count of 3. A level between the first and last is listed even
            // if no grouping shows it.
            for (int32_t level = each.firstLevel; level <= each.lastLevel; ++level)
                m_levelTexts.push_back(levelText(name, level - 1));
            (rows ? m_rowNames : m_columnNames).push_back(name);
            (rows ? m_rowLevelCounts : m_columnLevelCounts).push_back(each.lastLevel - each.firstLevel + 1);
        }
    }
    if (!complete)
        static_cast<void>(ReportError(OlapStatus::MetaDataFailed));
    // On false the lists still hold the dimensions that were found.
    return complete;
}

void VOlapChartPageImpl::fillOnChangeCombo()
{
    m_onChangeEntries = m_levelTexts;
    m_onChangeSelection = NoSelection;
}

void VOlapChartPageImpl::fillSubdividedCombo()
{
    // The none entry comes first, which is why initControls uses index 0 for no subdivision.
    m_subdividedEntries = {noneText()};
    m_subdividedSelection = NoSelection;
    // A valid selection overrides the stored text; without one the stored text decides what may
    // subdivide.
    if (m_onChangeSelection >= 0 && static_cast<size_t>(m_onChangeSelection) < m_onChangeEntries.size())
        m_onChangeText = m_onChangeEntries[static_cast<size_t>(m_onChangeSelection)];
    CString nameA;
    int32_t levelA = 0;
    splitLevelText(m_onChangeText, nameA, levelA);
    // Both "Time" and "Time, Level 0" split to level 0, so comparing the text with the name tells
    // them apart.
    const bool withLevel = m_onChangeText != nameA;
    for (const CString& entry : m_levelTexts) {
        CString name;
        int32_t level = 0;
        splitLevelText(entry, name, level);
        // A subdivision is another dimension or a deeper level of the same one. For "Time, Level
        // 1" the entry "Time, Level 2" stays while "Time" and Levels 0 and 1 drop out; for plain
        // "Time" no entry of that dimension stays.
        if (name != nameA || (withLevel && entry != name && level > levelA))
            m_subdividedEntries.push_back(entry);
    }
}

void VOlapChartPageImpl::initControls()
{
    // Both axes need a dimension, so fillDimensionLists must have run; otherwise the combo state
    // stays as it was.
    if (m_columnNames.empty() || m_rowNames.empty())
        return;
    fillOnChangeCombo();
    // Entry 0 is the first dimension's bare name, so the default is entry 1, its first level, when
    // there is one.
    const int32_t second = m_onChangeEntries.size() > 1 ? 1 : 0;
    if (m_onChangeText.IsEmpty()) {
        m_onChangeSelection = second;
        // This call also copies the default selection into m_onChangeText, which was empty until
        // now.
        fillSubdividedCombo();
        m_subdividedSelection = 0;
        return;
    }
    m_onChangeSelection = findOnChangeEntry(m_onChangeText);
    if (m_onChangeSelection == NoSelection) {
        // The stored label is no longer offered, so the last entry of the same dimension is taken,
        // its deepest level. If "Time, Level 5" is stored and the grid ends at Level 2, "Time,
        // Level 2" is chosen.
        for (size_t i = m_levelTexts.size(); i-- > 0;) {
            CString name;
            int32_t level = 0;
            splitLevelText(m_levelTexts[i], name, level);
            if (name == m_names[0]) {
                m_onChangeText = m_levelTexts[i];
                m_onChangeSelection = findOnChangeEntry(m_onChangeText);
                break;
            }
        }
    }
    // The stored dimension has left the grid altogether, so the default entry applies.
    if (m_onChangeSelection == NoSelection)
        m_onChangeSelection = second;
    fillSubdividedCombo();
    m_subdividedSelection = 0;
    if (m_subdivisionText.IsEmpty())
        return;
    const auto found = std::find(m_subdividedEntries.begin(), m_subdividedEntries.end(), m_subdivisionText);
    // A subdivision that is no longer offered is cleared, or writeToDefinition would still store
    // it while the combo shows none.
    if (found == m_subdividedEntries.end())
        m_subdivisionText = CString();
    else
        m_subdividedSelection = static_cast<int32_t>(found - m_subdividedEntries.begin());
}

void VOlapChartPageImpl::selectOnChange(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_onChangeEntries.size())
        return;
    // The subdivided entries depend on this choice but are not rebuilt here; fillSubdividedCombo
    // does that.
    m_onChangeSelection = index;
    m_onChangeText = m_onChangeEntries[static_cast<size_t>(index)];
}

void VOlapChartPageImpl::selectSubdivided(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_subdividedEntries.size())
        return;
    m_subdividedSelection = index;
    // Choosing the none entry stores its text here, which writeToDefinition later turns into an
    // empty one.
    m_subdivisionText = m_subdividedEntries[static_cast<size_t>(index)];
}

uint32_t VOlapChartPageImpl::createDefinition(RDOlapValueGridDefinition*& definition)
{
    // The caller's pointer stays null unless every step succeeds; until release the unique_ptr
    // frees a partly built definition.
    definition = nullptr;
    auto made = std::unique_ptr<RDOlapValueGridDefinition>(new (std::nothrow) RDOlapValueGridDefinition(m_report));
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = writeToDefinition(*made))
        return status;
    for (int32_t i = 0; i < m_conditions.getSize(); ++i) {
        RDOlapGridQualifyDimCondition* condition = m_conditions.condition(i);
        RDOlapGridQualifyDimCondition* copy = nullptr;
        if (!condition || condition->copy(copy))
            return ReportError(Status::MemoryFull);
        // The definition takes over the copy only when the call succeeds, so a refused copy is
        // deleted here.
        if (!made->addCondition(copy, condition->getMemberName())) {
            delete copy;
            return ReportError(Status::MemoryFull);
        }
    }
    made->setGridObject(m_grid);
    definition = made.release();
    return 0;
}

CString VOlapChartPageImpl::levelText(const CString& name, int32_t level)
{
    return name + LevelSeparator + CString::FromUtf8(std::to_string(level));
}

void VOlapChartPageImpl::splitLevelText(const CString& text, CString& name, int32_t& level)
{
    // The text is cut at the comma and the rest is compared with the whole separator: "Time, Level
    // 2" gives "Time" and 2, while "Time" gives itself and 0.
    const int32_t comma = text.Find(u',');
    if (comma < 0) {
        name = text;
        level = 0;
        return;
    }
    name = text.Left(comma);
    const CString rest = text.Mid(comma);
    const CString separator(LevelSeparator);
    level = rest.Left(separator.GetLength()) == separator
        ? std::atoi(rest.Mid(separator.GetLength()).ToUtf8().c_str())
        : 0;
}

CString VOlapChartPageImpl::noneText()
{
    CSString none;
    // The combo entry and the test in writeToDefinition both take this text, so they agree in any
    // language and with the fallback.
    if (!none.loadStringSafe(NoneString))
        none = u"None";
    return CString(none.GetString());
}

uint32_t VOlapChartPageImpl::writeToDefinition(RDOlapValueGridDefinition& definition)
{
    m_hasSubdivision = 1;
    // An empty text and the none entry both mean no subdivision, except for a chart of the entire
    // grid, which keeps the flag at 1.
    if ((m_subdivisionText.IsEmpty() || m_subdivisionText == noneText()) && !m_chartOffEntireGrid) {
        m_hasSubdivision = 0;
        m_subdivisionText = CString();
    }
    std::vector<CString> names = {CString(), CString()};
    std::vector<uint32_t> levels = {0, 0};
    // For the entire grid no dimension is named: both names stay empty and both levels 0.
    if (!m_chartOffEntireGrid) {
        // The value grid finds its charted dimensions among the grid's by
        // their dimension names.
        int32_t level = 0;
        splitLevelText(m_onChangeText, names[0], level);
        // One is added for a label with a level, so that 0 stays free for the bare dimension:
        // "Time, Level 1" is stored as 2, "Time" as 0. This is the reverse of the reading in
        // loadDefinitionAndWorkingCopy.
        levels[0] = static_cast<uint32_t>(level) + (m_onChangeText != names[0] ? 1 : 0);
        if (m_hasSubdivision) {
            splitLevelText(m_subdivisionText, names[1], level);
            levels[1] = static_cast<uint32_t>(level) + (m_subdivisionText != names[1] ? 1 : 0);
        }
    }
    // The page keeps what it wrote, since initControls looks up the first name when a stored label
    // is no longer offered.
    m_names = names;
    m_levels = levels;
    definition.setDimensionLevels(levels);
    definition.setDimensionNames(names);
    definition.setLayout(m_valueA);
    definition.setOption(m_valueB);
    definition.setSecondDimension(m_hasSubdivision);
    definition.setChartOffEntireGrid(m_chartOffEntireGrid);
    return 0;
}

uint32_t VOlapChartPageImpl::copyConditions(const RDOlapGridQualifyDimConditionList& from)
{
    // The old copies go first, so the source must not be m_conditions itself. After a failure the
    // copies made so far stay until the next destroyAll.
    m_conditions.destroyAll();
    for (int32_t i = 0; i < from.getSize(); ++i) {
        RDOlapGridQualifyDimCondition* condition = from.condition(i);
        RDOlapGridQualifyDimCondition* copy = nullptr;
        if (!condition || condition->copy(copy))
            return ReportError(Status::MemoryFull);
        // The list owns the copy once it is added; a refused one is deleted here.
        if (!m_conditions.add(copy)) {
            delete copy;
            return ReportError(Status::MemoryFull);
        }
    }
    return 0;
}

int32_t VOlapChartPageImpl::findOnChangeEntry(const CString& text) const
{
    const auto found = std::find(m_onChangeEntries.begin(), m_onChangeEntries.end(), text);
    // A missing text gives NoSelection, which initControls tests before falling back to another
    // entry.
    return found == m_onChangeEntries.end() ? NoSelection : static_cast<int32_t>(found - m_onChangeEntries.begin());
}
