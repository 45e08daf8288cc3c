/*
 * Ties an OLAP grid to its report: it creates the grid with its definition, sizes it together with
 * an optional section heading, answers hits and locators for both, and refreshes it through an
 * installed cube hook. layout records the size of the grid alone before enlarging the object, and
 * getBoundsWithHeading builds on that record, so layout has to run first. After a load, stored
 * member selections become value ranges on the report groups that use the same member fields. The
 * text of those ranges comes from MakeOlapMemberCondition, whose form the range search here relies
 * on.
 */
#include "analysis/olap/object/RDOlapGridObject.h"

#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "database/olap/OlapLevelNames.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/datasources/DSObjectInstanceOperations.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDValueRange.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>
#include <string>

IMPLEMENT_SERIAL(RDOlapGridObject, RDGridObject, 1)

namespace {

// The grid-line kinds the indented row header adds: between dimensions,
// and the label area's two borders.
constexpr int32_t DimensionLine = 0;
constexpr int32_t LabelAreaBorderA = 5;
constexpr int32_t LabelAreaBorderB = 4;

// The level a member field stands for: the decimal number its name ends
// in (a name like "city12" is level 12, not 2); -1 for a name without one,
// whose field then stands for no level.
int32_t levelOfField(const RDFieldDefinitionInterface& field)
{
    // Reads back from the end over at most nine digits, so the number fits an int32_t; of a longer
    // run only the last nine count.
    const std::u16string name(field.getName().GetString());
    size_t start = name.size();
    while (start > 0 && name[start - 1] >= u'0' && name[start - 1] <= u'9' && name.size() - start < 9)
        --start;
    if (start == name.size())
        return -1;
    int32_t level = 0;
    for (size_t i = start; i < name.size(); ++i)
        level = level * 10 + (name[i] - u'0');
    return level;
}

// The quoted member part of a condition made by MakeOlapMemberCondition.
CString quotedPart(const CString& condition)
{
    const std::u16string text(condition.GetString());
    const size_t at = text.find(u" = \"");
    // The searched text is four characters long and ends in the quote, so adding 3 keeps the
    // opening quote: from `{f} = "x"` comes `"x"`. Both quotes in the result keep a search for x
    // from matching xy.
    return at == std::u16string::npos ? CString() : CString(text.substr(at + 3).c_str());
}

// The ranges of `options` with one range per member of `condition` at the
// field's level; 14594 when they cannot be made.
uint32_t addMemberRanges(const RDGroupOptions& options, const RDOlapGridQualifyDimCondition& condition,
    const RDFieldDefinitionInterface& field, bool oleDb, RDValueRangeList& ranges)
{
    // Starts from the group's existing ranges, so those not replaced below survive when the caller
    // sets the list.
    if (const RDValueRangeList* own = options.getValueRangeList(); own && !ranges.copyFrom(*own))
        return ReportError(Status::MemoryFull);
    const RDOlapFieldInfoList& members = condition.getSelection()->getMembers();
    const int32_t level = levelOfField(field);
    for (int32_t i = 0; i < members.getCount(); ++i) {
        const CString& path = members.getItem(i)->name;
        // A field stands for one level only: a city field named "city2" takes the members of depth
        // 2 and leaves the others to the fields of their levels.
        if (OlapMemberPathDepth(path) != level)
            continue;
        const CString text = MakeOlapMemberCondition(field.getFormulaForm(), condition.getDimensionPreferredName(),
            path, oleDb);
        const std::u16string quoted(quotedPart(text).GetString());
        auto* range = new (std::nothrow) RDValueRange(path, text);
        if (!range)
            return ReportError(Status::MemoryFull);
        int32_t at = -1;
        // A range that already tests for the same quoted member is replaced in its place, so that
        // a member does not get two ranges. The quoted part is compared because the field in front
        // of it may be written differently.
        for (int32_t r = 0; r < ranges.getCount() && at < 0; ++r) {
            if (std::u16string(ranges.ranges.range(r)->condition.GetString()).find(quoted) != std::u16string::npos)
                at = r;
        }
        if (at >= 0) {
            delete ranges.ranges.range(at);
            ranges.ranges.setAt(at, range);
        } else if (!ranges.ranges.insertAt(range, 0)) {
            // A range that was not taken into the list still belongs to this function.
            delete range;
            return ReportError(Status::MemoryFull);
        }
    }
    return 0;
}

// One hook for the whole program; while it is null, refreshFromCube succeeds without doing
// anything.
RDOlapGridCubeRefresh g_cubeRefresh = nullptr;

} // namespace

RDOlapGridCubeRefresh SetOlapGridCubeRefresh(RDOlapGridCubeRefresh refresh)
{
    RDOlapGridCubeRefresh previous = g_cubeRefresh;
    g_cubeRefresh = refresh;
    return previous;
}

// Acts only while the definition still holds stored column selections. For each group on a
// database field with a level, the conditions listing that field among their member fields add
// their ranges to the group's options.
uint32_t RDOlapGridObject::resolveAfterLoad()
{
    if (uint32_t status = RDGridObject::resolveAfterLoad())
        return status;
    RDOlapGridDefinition* definition = getOlapGridDefinition();
    if (!definition || !definition->getColumnDimensionSelection(0))
        return 0;
    const RDOlapCubeInfo* cube = definition->getCubeInfo();
    if (!cube)
        return ReportError(Status::NotSupported);
    const bool oleDb = cube->isOleDbForOlap();
    RDReportDefinition* report = RDReportObject::getReportDefinition();
    const int32_t groups = report ? report->getNGroups() : 0;
    RDOlapGridQualifyDimConditionList& conditions = definition->getQualifyDimConditions();
    for (int32_t g = groups - 1; g >= 0; --g) {
        RDGroupAreaPair* pair = report->getGroupAreaPair(g);
        const RDFieldDefinitionInterface* field = pair ? pair->getGroupOptions().getConditionField() : nullptr;
        // Fields without a level must go here: their -1 would equal the depth OlapMemberPathDepth
        // gives a path without separators, and such members would get ranges.
        if (!field || !field->isDatabaseField() || levelOfField(*field) < 0)
            continue;
        for (int32_t c = 0; c < conditions.getSize(); ++c) {
            const RDOlapGridQualifyDimCondition* condition = conditions.condition(c);
            if (!condition || !condition->getSelection() || condition->getMemberFields().find(field->asFieldDefinition()) < 0)
                continue;
            RDValueRangeList ranges;
            if (uint32_t status = addMemberRanges(pair->getGroupOptions(), *condition, *field, oleDb, ranges))
                return status;
            // Works on a copy that is set back whole. A second matching condition then starts from
            // the ranges of the first, so both are kept.
            RDGroupOptions options(pair->getGroupOptions());
            options.setValueRangeList(&ranges);
            pair->setGroupOptions(options);
        }
    }
    return 0;
}

RDOlapGridObject::RDOlapGridObject(RDSection* section) : RDGridObject(section)
{
    static_cast<void>(registerWithReport());
    if (RDReportObjectFormatInterface* format = getDesignObjectFormat())
        format->setCrossTabOptionWord(1);
}

RDOlapGridObject::~RDOlapGridObject()
{
    // Dependents are told while the grid is still in the report's list; it leaves the list after
    // that.
    notifyDependents(2, nullptr);
    leaveReportList();
}

void RDOlapGridObject::setSection(RDSection* section)
{
    RDGridObject::setSection(section);
    // A heading left behind would name a section that a merge or delete may
    // free while the grid still lays the heading out.
    if (auto* heading = dynamic_cast<RDReportObject*>(m_sectionHeading.get()))
        heading->setSection(section);
}

// The style is deleted by hand only when no definition could be made to take it over.
uint32_t RDOlapGridObject::createDefinition()
{
    auto* style = new (std::nothrow) RDOlapGridStyle;
    if (!style)
        return ReportError(Status::MemoryFull);
    auto* definition = new (std::nothrow) RDOlapGridDefinition(style);
    if (!definition) {
        delete style;
        return ReportError(Status::MemoryFull);
    }
    setDefinition(definition);
    return 0;
}

RDOlapGridDefinition* RDOlapGridObject::getOlapGridDefinition() const
{
    return dynamic_cast<RDOlapGridDefinition*>(getDefinition());
}

// None without a style, at the report's limit of OLAP grids, when memory runs out or when the cube
// cannot be bound. A grid without a section, or whose section has no report, is not counted
// against the limit.
RDOlapGridObject* RDOlapGridObject::createNew(RDSection* section, RDOlapCubeInfo* cubeInfo, RDOlapGridStyle* style,
    const TextAndFieldLabelInGridFmtArray* rowLabelFormats, const TextAndFieldLabelInGridFmtArray* columnLabelFormats,
    const ObjectInGridFmtOptionsArray* cellFormats)
{
    RDReportDefinition* report = section ? section->getReportDefinition() : nullptr;
    if (!style || (report && report->getOlapGridObjectCount() >= MostOlapGridsInReport))
        return nullptr;
    auto* definition = new (std::nothrow) RDOlapGridDefinition(style);
    if (!definition)
        return nullptr;
    std::unique_ptr<RDOlapGridObject> object(new (std::nothrow) RDOlapGridObject(section));
    if (!object) {
        delete definition;
        return nullptr;
    }
    // From here the object has the definition, so a failed bind needs no separate delete.
    object->setDefinition(definition);
    if (!definition->bindCubeInfo(cubeInfo))
        return nullptr;
    // A missing or empty array leaves the style's own formats as they are. Otherwise they are
    // replaced by copies, so the caller keeps its entries; each entry must be non-null.
    auto copyFormats = [](auto& to, const auto* from) {
        if (!from || from->empty())
            return;
        to.clear();
        for (const auto& entry : *from)
            to.push_back(std::make_unique<std::remove_cvref_t<decltype(*entry)>>(*entry));
    };
    copyFormats(style->rowLabelFormats, rowLabelFormats);
    copyFormats(style->columnLabelFormats, columnLabelFormats);
    copyFormats(style->cellFormats, cellFormats);
    return object.release();
}

// The grid's own text wins if it is not empty, then the string resource, then the fixed English
// words.
CString RDOlapGridObject::getDescriptiveText() const
{
    CString own;
    if (getPlainText(own) && !own.IsEmpty())
        return own;
    CSString text;
    if (!text.loadStringSafe(DescriptiveTextString))
        text = u"OLAP Grid";
    return CString(text);
}

void RDOlapGridObject::layout()
{
    RDGridObject::layout();
    // The grid's size must be noted before the heading enlarges the object. With a grid of 300 by
    // 200 and a heading of 400 by 50, Above gives 400 by 250 and Beside gives 700 by 200, while
    // the recorded size stays 300 by 200.
    m_gridWidth = getWidth();
    m_gridHeight = getHeight();
    if (!m_sectionHeading)
        return;
    m_sectionHeading->rebuildRows();
    const int32_t headingWidth = m_sectionHeading->getOuterWidth();
    const int32_t headingHeight = m_sectionHeading->getOuterHeight();
    switch (m_sectionHeading->getPlacement()) {
    case RDOlapGridHeading::Above:
        setHeight(m_gridHeight + headingHeight);
        setWidth(std::max(m_gridWidth, headingWidth));
        break;
    case RDOlapGridHeading::Beside:
        setWidth(m_gridWidth + headingWidth);
        setHeight(std::max(m_gridHeight, headingHeight));
        break;
    default:
        break;
    }
}

// The room the heading takes from the grid's corner: only y when it stands above, only x when
// beside, and nothing when it is missing or not placed.
POINT RDOlapGridObject::getHeadingExtent() const
{
    POINT extent{0, 0};
    if (!m_sectionHeading)
        return extent;
    if (m_sectionHeading->getPlacement() == RDOlapGridHeading::Above)
        extent.y = m_sectionHeading->getOuterHeight();
    else if (m_sectionHeading->getPlacement() == RDOlapGridHeading::Beside)
        extent.x = m_sectionHeading->getOuterWidth();
    return extent;
}

POINT RDOlapGridObject::getBodyOffset() const
{
    const POINT extent = getHeadingExtent();
    return POINT{getRowHeadingWidth() + extent.x, getColumnHeadingHeight() + extent.y};
}

POINT RDOlapGridObject::getGridTopLeft() const
{
    const POINT corner = getTopLeft();
    const POINT extent = getHeadingExtent();
    return POINT{corner.x + extent.x, corner.y + extent.y};
}

int32_t RDOlapGridObject::getRightBorderWidth() const
{
    return getOuterBounds().right - getBounds().right;
}

int32_t RDOlapGridObject::getRowHeaderWidth() const
{
    const RDGridStyle* style = getStyle();
    if (!style || style->indentRowLabels == 0)
        return getRowHeadingWidth();
    return computeRowHeaderWidth();
}

// The width with indented labels: per dimension the widest of its rows, then the lines between
// dimensions and the two borders.
int32_t RDOlapGridObject::computeRowHeaderWidth() const
{
    const RDOlapGridDefinition* definition = getOlapGridDefinition();
    const RDGridStyle* style = getStyle();
    if (!definition || !style)
        return 0;
    const int32_t dimensions = definition->getRowDimensionCount();
    int32_t total = 0;
    for (int32_t d = dimensions - 1; d >= 0; --d) {
        const int32_t first = definition->getFirstRowOfDimension(d);
        const int32_t count = definition->getRowCountOfDimension(d);
        int32_t widest = 0;
        for (int32_t k = 0; k < count; ++k) {
            const RDGridRow* row = definition->getRowGrouping(first + k);
            // Row k is indented k steps, so a deeper row can decide the width though its own
            // heading is narrower: widths 100, 90, 80 with an indent of 20 give 100, 110, 120, and
            // 120 counts.
            if (row)
                widest = std::max(widest, row->getHeadingAreaWidth() + k * style->rowLabelIndent);
        }
        total += widest;
    }
    // n dimensions have n - 1 lines between them; the max keeps a grid without row dimensions from
    // subtracting one.
    total += getGridLineWidth(DimensionLine) * std::max(dimensions - 1, 0);
    return total + getGridLineWidth(LabelAreaBorderA) + getGridLineWidth(LabelAreaBorderB);
}

// Not const, since asking for the bounds also places the heading for (x, y). Only the right and
// bottom edges are worked out anew; left and top stay those of the grid object.
RECT RDOlapGridObject::getBoundsWithHeading(int32_t x, int32_t y, bool withBorder)
{
    const RECT plain = getBounds();
    RECT bounds = plain;
    if (m_sectionHeading) {
        const POINT corner = getTopLeft();
        const RECT heading = m_sectionHeading->placeAt(x, y);
        if (m_sectionHeading->getPlacement() == RDOlapGridHeading::Above) {
            bounds.bottom = heading.bottom + m_gridHeight;
            bounds.right = std::max(heading.right, corner.x + m_gridWidth);
        } else if (m_sectionHeading->getPlacement() == RDOlapGridHeading::Beside) {
            bounds.bottom = std::max(heading.bottom, corner.y + m_gridHeight);
            bounds.right = heading.right + m_gridWidth;
        }
    }
    if (withBorder) {
        // The border is the difference between the outer and the plain bounds, so it is measured
        // against `plain` and not against the edges just moved.
        bounds.bottom += getOuterBounds().bottom - plain.bottom;
        bounds.right += getRightBorderWidth();
    }
    return bounds;
}

// The heading is asked before the grid. On a hit `row` carries the label's element index and
// `column` is -1; on the heading itself `row` becomes -1 too.
int32_t RDOlapGridObject::hitTest(int32_t x, int32_t y, int32_t& row, int32_t& column, RDReportObject*& object) const
{
    uint32_t element = 0xFFFFFFFF;
    if (m_sectionHeading && m_sectionHeading->hitTest(x, y, element)) {
        row = static_cast<int32_t>(element);
        column = -1;
        object = nullptr;
        return element != 0xFFFFFFFF ? HeadingLabelHit : HeadingHit;
    }
    return RDGridObject::hitTest(x, y, row, column, object);
}

bool RDOlapGridObject::locateObject(const RDReportObject* object, RDGridObjectLocator& locator) const
{
    if (!m_sectionHeading || !object)
        return false;
    if (object == dynamic_cast<const RDReportObject*>(m_sectionHeading.get())) {
        // Only the flag is set for the heading itself. objectAtLocator finds the way back only if
        // `row` is still at NoIndex16 or above, so the caller passes a fresh locator.
        locator.sectionHeading = true;
        return true;
    }
    return m_sectionHeading->locateObject(object, locator);
}

RDReportObject* RDOlapGridObject::objectAtLocator(const RDGridObjectLocator& locator) const
{
    // A locator without the heading flag stands for a cell's object.
    if (!m_sectionHeading || !locator.sectionHeading)
        return nullptr;
    if (locator.row >= RDGridObjectLocator::NoIndex16)
        return dynamic_cast<RDReportObject*>(m_sectionHeading.get());
    return m_sectionHeading->objectAtLocator(locator);
}

// Discards the instances first and the fetched grids after them; a failure in the first step
// leaves the grids in place. A report without a document is an error, but one without a data
// source manager has nothing to discard.
uint32_t RDOlapGridObject::invalidateInstances(int32_t flag)
{
    const RDReportDefinition* report = RDReportObject::getReportDefinition();
    RDReportDocument* document = report ? report->getDocument() : nullptr;
    if (!document)
        return ReportError(Status::NotSupported);
    DSDataSourceManager* manager = document->getDataSourceManager();
    if (!manager)
        return 0;
    if (auto* instances = dynamic_cast<DSObjectInstanceOperations*>(manager->getObjectInstanceManager())) {
        if (uint32_t status = instances->discardInstances(this, flag))
            return status;
    }
    if (auto* grids = dynamic_cast<DSObjectGridOperations*>(manager->getGridManager()))
        return grids->discardGrids(this);
    return 0;
}

bool RDOlapGridObject::hasConsistentSelections() const
{
    const RDOlapGridDefinition* definition = getOlapGridDefinition();
    return definition && definition->saveInfosMatchRows() && definition->saveInfosMatchColumns();
}

uint32_t RDOlapGridObject::refreshFromCube()
{
    const RDOlapGridDefinition* definition = getOlapGridDefinition();
    RDOlapCubeInfo* cube = definition ? definition->getCubeInfo() : nullptr;
    return g_cubeRefresh && cube ? g_cubeRefresh(*cube, *this) : 0;
}

// The cube is refreshed first, and a failure there leaves the grid unturned and its dependents
// untold. Once pivot has run, they are notified whatever its status.
uint32_t RDOlapGridObject::pivot()
{
    RDOlapGridDefinition* definition = getOlapGridDefinition();
    if (!RDReportObject::getReportDefinition() || !definition)
        return ReportError(Status::NotSupported);
    if (uint32_t status = refreshFromCube())
        return status;
    const uint32_t status = definition->pivot();
    notifyDependents(PivotedHint, nullptr);
    return status;
}

// One less than the number of double backslashes: `\\a\\b` has two and depth 1, and a path without
// them has depth -1. Stepping on by 2 keeps four backslashes in a row from counting as three
// pairs.
int32_t OlapMemberPathDepth(const CString& path)
{
    const std::u16string text(path.GetString());
    int32_t pairs = 0;
    for (size_t at = text.find(u"\\\\"); at != std::u16string::npos; at = text.find(u"\\\\", at + 2))
        ++pairs;
    return pairs - 1;
}

// For dimension Time and a converted name N this gives `field = "[Time].N"` with `oleDb`, and
// `field = "TimeN"` without it, where no separator is added. quotedPart looks for the same ` = "`,
// so the two must change together.
CString MakeOlapMemberCondition(const CString& field, const CString& dimension, const CString& path, bool oleDb)
{
    CString name;
    ToOlapMemberPath(path, name, oleDb);
    CString qualifier = dimension;
    if (oleDb) {
        StripOlapNameSuffixes(name);
        qualifier = CString(u"[") + qualifier + CString(u"].");
    }
    std::u16string quoted(u"\"");
    for (char16_t c : std::u16string((qualifier + name).GetString())) {
        quoted += c;
        // A quote inside the name is doubled, so that it does not end the string literal: a"b
        // becomes "a""b".
        if (c == u'"')
            quoted += c;
    }
    quoted += u'"';
    return field + CString(u" = ") + CString(quoted.c_str());
}
