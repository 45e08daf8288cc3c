/*
 * Keeps one row or column band of a grid: its condition, heading object, total label, and the list
 * of cells that cross it. A group owns the first three and deletes them when they are replaced,
 * while the cells are only referred to. The grid owner, reached through the definition, makes and
 * measures the objects. The same state travels through three forms, the tagged records, the legacy
 * archive and the plain layout form, and in each of them the fields must be read in the order they
 * were written. Sizes are computed from the cells first, and the heading and label are then placed
 * against them.
 */
#include "analysis/grid/RDGridGroup.h"

#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/grid/RDGridOwner.h"
#include "analysis/grid/RDGridStyle.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObjectInCrossTab.h"
#include "objects/text/RDTextObjectInCrossTab.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDGroupOptions.h"

#include <algorithm>
#include <vector>

namespace {

// Grid lines whose widths the bands of rows and columns hold.
constexpr int32_t kRowLabelsVerticalLines = 0;
// Counted between the stacked cells when a column adds up its height.
constexpr int32_t kRowLabelsHorizontalLines = 1;
// Separates a column's heading from the total label below it.
constexpr int32_t kColumnLabelsHorizontalLines = 7;
// Counted between neighbouring cells when a row adds up its width.
constexpr int32_t kCellsVerticalLines = 12;
// The total label's width at creation, and its font's kind.
constexpr int32_t kTotalLabelWidth = 1440;
// Both createTotalLabel and fitObjectsToPreferredSize ask for the height with this kind, so a
// refitted label gets the height rule of a new one.
constexpr int32_t kTotalLabelFontKind = 3;

// Reduces a colour to its low three bytes but lets the NoColour marker through whole, since
// masking could turn the marker into an ordinary colour. For example 0xFF102030 becomes
// 0x00102030. The three loaders apply it right after reading the colour.
uint32_t clearTopByte(uint32_t colour)
{
    return colour == RDGridGroup::NoColour ? colour : (colour & 0x00FFFFFFu);
}

} // namespace

IMPLEMENT_DYNAMIC(RDGridGroup, CSObject)
IMPLEMENT_DYNAMIC(RDGridRow, RDGridGroup)
IMPLEMENT_DYNAMIC(RDGridColumn, RDGridGroup)

RDGridCell* RDGridCellList::cell(int32_t index) const
{
    // The cast is unchecked, so the list must hold nothing but RDGridCell objects.
    return static_cast<RDGridCell*>(getAt(index));
}

// Ownership ends here for the heading, the label and the condition. The cells are not deleted,
// because the group's list only refers to them.
RDGridGroup::~RDGridGroup()
{
    delete m_heading;
    delete m_totalLabel;
    delete m_condition;
    m_heading = nullptr;
    m_totalLabel = nullptr;
    m_condition = nullptr;
}

// Takes ownership of the condition and deletes the one it replaces; null just drops the old one.
// It does not attach the condition to this group, so a caller that needs the link must call
// attachToGroup itself, as takeOverOtherAxisFrom does.
void RDGridGroup::setCondition(RDGridGroupCondition* condition)
{
    // Setting the pointer already held must not delete it, or the group would keep a dangling
    // pointer. The heading and label setters follow the same rule.
    if (condition != m_condition)
        delete m_condition;
    m_condition = condition;
}

void RDGridGroup::setHeading(RDReportObject* heading)
{
    if (heading != m_heading)
        delete m_heading;
    m_heading = heading;
}

void RDGridGroup::setTotalLabel(RDReportObject* label)
{
    if (label != m_totalLabel)
        delete m_totalLabel;
    m_totalLabel = label;
}

// Moves the contents of another group into this one without copying the objects. The cells still
// name the old group as their row or column afterwards; takeOverOtherAxisFrom adds the step that
// points them here.
void RDGridGroup::takeOverFrom(RDGridGroup& other)
{
    setCondition(other.m_condition);
    m_cells.setSize(0);
    for (int32_t i = 0; i < other.m_cells.getSize(); ++i)
        m_cells.add(other.m_cells.getAt(i));
    // The cells now belong to this group's list alone, so the emptied group no longer reaches
    // them.
    other.m_cells.setSize(0);
    m_x = other.m_x;
    m_y = other.m_y;
    m_width = other.m_width;
    m_height = other.m_height;
    setHeading(other.m_heading);
    setTotalLabel(other.m_totalLabel);
    m_totalLabelWidth = other.m_totalLabelWidth;
    m_totalLabelHeight = other.m_totalLabelHeight;
    m_counted = other.m_counted;
    m_definition = other.m_definition;
    m_alias = other.m_alias;
    m_colour = other.m_colour;
    m_index = other.m_index;
    // This has to come last: until then both groups hold the same condition, heading and label,
    // and both destructors would delete them.
    other.releaseObjects();
}

// Turns a row's contents into a column's or the reverse. The type of this group, not of the other,
// decides which link of the cells is set, and the condition is then told of its new group.
void RDGridGroup::takeOverOtherAxisFrom(RDGridGroup& other)
{
    takeOverFrom(other);
    if (isRow())
        attachCellsAsRow();
    else
        attachCellsAsColumn();
    if (m_condition)
        m_condition->attachToGroup(this);
}

RDGridOwner* RDGridGroup::getOwner() const
{
    return m_definition ? m_definition->getOwner() : nullptr;
}

// Without a definition or an owner the width counts as 0, so sizes can still be computed for a
// group that is not yet in a grid.
int32_t RDGridGroup::gridLineWidth(int32_t line) const
{
    const RDGridOwner* owner = getOwner();
    return owner ? owner->getGridLineWidth(line) : 0;
}

void RDGridGroup::setIndex(int32_t index)
{
    // Only the low byte is kept, because the index is stored as a single byte: 5 stays 5, while
    // 257 becomes 1.
    m_index = static_cast<uint8_t>(index & 0xFF);
    // The condition is attached again so that it sees the group under its new index.
    if (m_condition)
        m_condition->attachToGroup(this);
}

int32_t RDGridGroup::isSpecifiedOrder() const
{
    return m_condition ? static_cast<int16_t>(m_condition->isSpecifiedOrder()) : 0;
}

uint32_t RDGridGroupCondition::assignHeadingField(RDReportObject& heading)
{
    return heading.showField(getHeadingField());
}

// Returns 0, the success value, when there is no heading or no condition, so a group without them
// is not treated as an error.
uint32_t RDGridGroup::assignHeadingField()
{
    if (!m_heading || !m_condition)
        return 0;
    return m_condition->assignHeadingField(*m_heading);
}

void RDGridGroup::visitGroupFields(RDFieldReferenceVisitor& visitor, int32_t flag)
{
    if (m_condition)
        m_condition->visitGroupFields(visitor, flag);
}

// Renames the group and carries the new name into the formulas that refer to it. Without an owner
// that has a report definition nothing happens, and the alias keeps its old value.
void RDGridGroup::setName(const CString& alias)
{
    RDGridOwner* owner = getOwner();
    if (!owner || !owner->hasReportDefinition())
        return;
    // A copy is needed because m_alias is overwritten before the owner is told of both names.
    const CString previous = m_alias;
    // References are renamed while the group still has its old alias; the owner hears of the
    // change only once the new one is in place.
    owner->renameFormulaReferences(previous, alias);
    m_alias = alias;
    owner->groupAliasChanged(previous, alias);
}

// ---- the heading and the total label ----

bool RDGridGroup::getObjectRole(const RDReportObject* object, RDGridObjectRole& role) const
{
    // Without this test a null object would match a missing label or heading and be given a role.
    if (!object)
        return false;
    if (object == m_totalLabel) {
        role.words[RDGridObjectRole::RoleWord] = RDGridObjectRole::TotalLabelRole;
        return true;
    }
    if (object == m_heading) {
        role.words[RDGridObjectRole::RoleWord] = RDGridObjectRole::HeadingRole;
        return true;
    }
    // The role is left untouched when the object is neither of the two, so callers must look at
    // the result first.
    return false;
}

RDReportObject* RDGridGroup::getObjectForRole(const RDGridObjectRole& role) const
{
    switch (role.words[RDGridObjectRole::RoleWord]) {
    case RDGridObjectRole::TotalLabelRole:
        return m_totalLabel;
    case RDGridObjectRole::HeadingRole:
        return m_heading;
    default:
        return nullptr;
    }
}

// Returns 0 when there is no heading or no owner, otherwise whatever the owner answers.
int32_t RDGridGroup::refreshHeadingFormat()
{
    RDGridOwner* owner = getOwner();
    return m_heading && owner ? owner->refreshFieldFormat(m_heading) : 0;
}

uint32_t RDGridGroup::setSection(RDSection* section)
{
    if (m_heading)
        m_heading->setSection(section);
    if (m_totalLabel)
        m_totalLabel->setSection(section);
    return 0;
}

void RDGridGroup::updateTotalLabelText()
{
    RDGridOwner* owner = getOwner();
    if (m_totalLabel && owner)
        owner->relayoutText(m_totalLabel);
}

void RDGridGroup::refreshObjectFormats()
{
    RDGridOwner* owner = getOwner();
    if (!owner)
        return;
    if (m_heading)
        owner->refreshDefaultFormats(m_heading);
    if (m_totalLabel)
        owner->refreshDefaultFormats(m_totalLabel);
}

// ---- margins and extents ----

RDGridCell* RDGridGroup::marginCell() const
{
    // A grid has few groups; the bound only guards a list that loops.
    const RDGridGroup* group = this;
    // Starts at this group and moves on through getNext until a group with cells is found, whose
    // first cell then supplies the margins. A group without cells thus borrows from a later one,
    // never from an earlier one.
    for (int32_t steps = 0; group && steps < 0x10000; ++steps) {
        if (group->m_cells.getSize() > 0)
            return group->m_cells.cell(0);
        group = group->getNext();
    }
    return nullptr;
}

// DefaultMargin applies only when neither this group nor a later one has a cell. The two extras
// fall back to 0 in the same case.
int32_t RDGridGroup::getVerticalMargin() const
{
    const RDGridCell* cell = marginCell();
    return cell ? cell->getVerticalMargin() : DefaultMargin;
}

int32_t RDGridGroup::getHorizontalMargin() const
{
    const RDGridCell* cell = marginCell();
    return cell ? cell->getHorizontalMargin() : DefaultMargin;
}

int32_t RDGridGroup::getVerticalExtra() const
{
    const RDGridCell* cell = marginCell();
    return cell ? cell->getVerticalExtra() : 0;
}

int32_t RDGridGroup::getHorizontalExtra() const
{
    const RDGridCell* cell = marginCell();
    return cell ? cell->getHorizontalExtra() : 0;
}

// The area is the object plus the inset on both sides: a heading 900 wide with an inset of 50
// takes 1000. A missing heading takes no room at all, not even its insets.
int32_t RDGridGroup::getHeadingAreaWidth() const
{
    return m_heading ? m_heading->getWidth() + 2 * horizontalInset() : 0;
}

int32_t RDGridGroup::getHeadingAreaHeight() const
{
    return m_heading ? m_heading->getHeight() + 2 * verticalInset() : 0;
}

int32_t RDGridGroup::getLabelObjectAreaWidth() const
{
    return m_totalLabel ? m_totalLabel->getWidth() + 2 * horizontalInset() : 0;
}

int32_t RDGridGroup::getLabelObjectAreaHeight() const
{
    return m_totalLabel ? m_totalLabel->getHeight() + 2 * verticalInset() : 0;
}

// The reverse of getLabelObjectAreaWidth: it takes the width of the whole area and gives the
// object what the insets leave. With an inset of 50, an area of 1000 gives 900, and one of 60
// gives 0 rather than -40.
void RDGridGroup::setTotalLabelObjectWidth(int32_t w)
{
    if (m_totalLabel)
        m_totalLabel->setWidth(std::max(w - 2 * horizontalInset(), 0));
}

void RDGridGroup::setTotalLabelObjectHeight(int32_t d)
{
    if (m_totalLabel)
        m_totalLabel->setHeight(std::max(d - 2 * verticalInset(), 0));
}

// The label's area with its insets, using the larger of the object's size and the stored one. A
// label 1000 wide with a stored width of 1440 and an inset of 50 gives a rectangle 1540 wide that
// starts 50 to the left of the object.
RDGridRect RDGridGroup::getTotalLabelRect() const
{
    if (!m_totalLabel)
        return {};
    const int32_t width = std::max(m_totalLabel->getWidth(), m_totalLabelWidth);
    const int32_t height = std::max(m_totalLabel->getHeight(), m_totalLabelHeight);
    // An extent of zero yields the empty rectangle; otherwise the insets alone would form an area
    // around nothing.
    if (width == 0 || height == 0)
        return {};
    const int32_t h = horizontalInset();
    const int32_t v = verticalInset();
    const POINT corner = m_totalLabel->getTopLeft();
    return {corner.x - h, corner.y - v, width + 2 * h, height + 2 * v};
}

// Unlike the total label, the heading has no stored size to compare with, so its object alone sets
// the rectangle.
RDGridRect RDGridGroup::getHeadingRect() const
{
    if (!m_heading)
        return {};
    const int32_t h = horizontalInset();
    const int32_t v = verticalInset();
    const POINT corner = m_heading->getTopLeft();
    return {corner.x - h, corner.y - v, m_heading->getWidth() + 2 * h, m_heading->getHeight() + 2 * v};
}

void RDGridGroup::setCellsVerticalExtra(int32_t v)
{
    for (int32_t i = 0; i < m_cells.getSize(); ++i)
        m_cells.cell(i)->setVerticalExtra(v);
}

void RDGridGroup::setCellsHorizontalExtra(int32_t v)
{
    for (int32_t i = 0; i < m_cells.getSize(); ++i)
        m_cells.cell(i)->setHorizontalExtra(v);
}

namespace {

// The cell with the greatest extent, the first on a tie; null when every
// cell has the same extent.
template <typename Extent> RDGridCell* findLargestCell(const RDGridCellList& cells, Extent extent)
{
    // The loop below compares with the first cell, so an empty list has to leave here.
    if (cells.getSize() == 0)
        return nullptr;
    RDGridCell* largest = cells.cell(0);
    bool differ = false;
    for (int32_t i = 1; i < cells.getSize(); ++i) {
        RDGridCell* cell = cells.cell(i);
        // Differences are judged against the first cell, which is enough to tell whether the
        // extents are equal throughout. Extents 200, 300, 300 give the second cell; 200, 200 give
        // null, and so does a single cell.
        differ = differ || extent(cell) != extent(cells.cell(0));
        if (extent(cell) > extent(largest))
            largest = cell;
    }
    return differ ? largest : nullptr;
}

} // namespace

// Null means either no cells or cells of one height, so callers cannot take it as a sign of an
// empty group.
RDGridCell* RDGridGroup::findTallestCell() const
{
    return findLargestCell(m_cells, [](const RDGridCell* cell) { return cell->getHeight(); });
}

RDGridCell* RDGridGroup::findWidestCell() const
{
    return findLargestCell(m_cells, [](const RDGridCell* cell) { return cell->getWidth(); });
}

// Exchanges two entries of this group's list only; the cells keep their own row and column links.
// Both indexes must lie within the list.
void RDGridGroup::swapCells(int32_t i, int32_t j)
{
    CSObject* first = m_cells.getAt(i);
    m_cells.setAt(i, m_cells.getAt(j));
    m_cells.setAt(j, first);
}

// The cast holds only when this group really is a row, which is why takeOverOtherAxisFrom asks
// isRow first.
void RDGridGroup::attachCellsAsRow()
{
    for (int32_t i = 0; i < m_cells.getSize(); ++i)
        m_cells.cell(i)->setRow(static_cast<RDGridRow*>(this));
}

void RDGridGroup::attachCellsAsColumn()
{
    for (int32_t i = 0; i < m_cells.getSize(); ++i)
        m_cells.cell(i)->setColumn(static_cast<RDGridColumn*>(this));
}

// ---- summaries ----

int32_t RDGridGroup::resizeSummaryObject(RDReportObject* object, const RDGridRect& rect)
{
    int32_t rowIndex = 0;
    int32_t columnIndex = 0;
    bool found = false;
    for (int32_t i = 0; i < m_cells.getSize() && !found; ++i)
        found = m_cells.cell(i)->resizeSummaryObject(object, rect, rowIndex, columnIndex) != 0;
    if (!found)
        return 0;
    // This pass starts again from the first cell, since the search may have stopped in the middle
    // of the list. The last argument tells the cells whether the band runs along a row or a
    // column.
    for (int32_t i = 0; i < m_cells.getSize(); ++i)
        m_cells.cell(i)->setSummaryBandExtent(rect, rowIndex, columnIndex, isRow());
    return 1;
}

// Finds the object's summary row in the cell that holds it, then passes value through the group's
// cells with that row. When the object is not found the result is 0 and value stays as the caller
// set it.
int32_t RDGridGroup::getMaxSummaryTextHeight(const RDReportObject* object, int32_t& value) const
{
    int32_t summaryRow = -1;
    int32_t summaryColumn = -1;
    bool found = false;
    for (int32_t i = 0; i < m_cells.getSize() && !found; ++i)
        found = m_cells.cell(i)->findSummaryPosition(object, summaryRow, summaryColumn);
    if (!found)
        return 0;
    for (int32_t i = 0; i < m_cells.getSize(); ++i)
        m_cells.cell(i)->getLineTextHeight(object, value, summaryRow);
    return 1;
}

// ---- objects ----

uint32_t RDGridGroup::createTotalLabel(const ObjectInGridFmtOptions* format)
{
    setTotalLabel(nullptr);
    RDGridOwner* owner = getOwner();
    if (!owner)
        return ReportError(Status::NotSupported);
    RDReportObject* label = nullptr;
    if (uint32_t status = owner->makeTotalLabel(format, label))
        return status;
    // A null label without an error status still counts as a failure, as the lines below use the
    // label.
    if (!label)
        return ReportError(Status::MemoryFull);
    if (RDReportObjectFormatInterface* labelFormat = label->getDesignObjectFormat())
        labelFormat->setCrossTabOptionWord(0);
    label->setHeight(owner->getNewObjectFontHeight(kTotalLabelFontKind));
    label->setWidth(kTotalLabelWidth);
    // A direct assignment is enough, since the old label was already deleted at the top.
    m_totalLabel = label;
    // The stored extents start out equal to the object's own size, without insets, so
    // getTotalLabelRect sees no difference between them at first.
    m_totalLabelWidth = label->getWidth();
    m_totalLabelHeight = label->getHeight();
    return 0;
}

// Builds a new heading for the condition's heading field. With no such field it reports success
// and leaves the present heading alone.
uint32_t RDGridGroup::createHeadingObject(const ObjectInGridFmtOptions* format)
{
    RDFieldDefinition* field = m_condition ? m_condition->getHeadingField() : nullptr;
    if (!field)
        return 0;
    // Past this point the old heading is gone, so an error below leaves the group without one.
    setHeading(nullptr);
    RDGridOwner* owner = getOwner();
    if (!owner || !owner->hasReportDefinition())
        return ReportError(Status::NotSupported);
    RDReportObject* heading = nullptr;
    if (uint32_t status = owner->makeFieldObject(field, format, heading))
        return status;
    m_heading = heading;
    return 0;
}

// The heading takes its natural size if it can report one and otherwise keeps the size it has. The
// label goes back to the fixed width and the font height it is created with.
void RDGridGroup::fitObjectsToPreferredSize()
{
    SIZE preferred{};
    if (m_heading && m_heading->getNaturalSize(preferred)) {
        m_heading->setHeight(preferred.cy);
        m_heading->setWidth(preferred.cx);
    }
    RDGridOwner* owner = getOwner();
    if (m_totalLabel && owner) {
        m_totalLabel->setHeight(owner->getNewObjectFontHeight(kTotalLabelFontKind));
        m_totalLabel->setWidth(kTotalLabelWidth);
    }
}

// ---- records ----

uint32_t RDGridGroup::store(CSRecordArchive& archive)
{
    return storeBody(archive);
}

uint32_t RDGridGroup::loadRecord(CSRecordArchive& archive, uint32_t& byteCount)
{
    return loadBody(archive, byteCount);
}

// Writes the group's own values as one record; the objects follow separately through storeParts.
// loadBody reads the fields in this same order, so a new field may only go at the end.
uint32_t RDGridGroup::storeBody(CSRecordArchive& archive)
{
    // These flags tell loadParts which objects follow, so they are set from the live pointers just
    // before they are written.
    m_hasHeading = m_heading ? 1 : 0;
    m_hasTotalLabel = m_totalLabel ? 1 : 0;
    if (uint32_t status = archive.beginRecord(BodyRecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = archive.writeDword(m_colour))
        return status;
    if (uint32_t status = archive.writePackedPair(m_width, m_height))
        return status;
    if (uint32_t status = archive.writePackedPair(m_x, m_y))
        return status;
    if (uint32_t status = archive.writeLong(m_totalLabelWidth))
        return status;
    if (uint32_t status = archive.writeLong(m_totalLabelHeight))
        return status;
    if (uint32_t status = archive.writeWord(m_counted))
        return status;
    if (uint32_t status = archive.writeByte(m_index))
        return status;
    if (uint32_t status = archive.writeWord(m_hasHeading))
        return status;
    if (uint32_t status = archive.writeWord(m_hasTotalLabel))
        return status;
    if (uint32_t status = archive.writeString(m_alias))
        return status;
    return archive.endRecord();
}

// Reads the body straight into the members, so a failure midway leaves the fields before it
// already changed. The caller's count grows by the record's length only after the whole record was
// read.
uint32_t RDGridGroup::loadBody(CSRecordArchive& archive, uint32_t& byteCount)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(BodyRecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = archive.readDword(m_colour))
        return status;
    m_colour = clearTopByte(m_colour);
    if (uint32_t status = archive.readPackedPair(m_width, m_height))
        return status;
    if (uint32_t status = archive.readPackedPair(m_x, m_y))
        return status;
    if (uint32_t status = archive.readLong(m_totalLabelWidth))
        return status;
    if (uint32_t status = archive.readLong(m_totalLabelHeight))
        return status;
    if (uint32_t status = archive.readWord(m_counted))
        return status;
    if (uint32_t status = archive.readByte(m_index))
        return status;
    if (uint32_t status = archive.readWord(m_hasHeading))
        return status;
    if (uint32_t status = archive.readWord(m_hasTotalLabel))
        return status;
    // Older records end before the alias, which then stays as it was.
    if (archive.bytesLeftInRecord() > 0)
        if (uint32_t status = archive.readString(m_alias))
            return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    byteCount += length;
    return 0;
}

// ---- the legacy archive ----

namespace {

// A report object the group takes, made by this read, or null; any other
// class is damage.
uint32_t readOwnedReportObject(CSArchive& archive, RDReportObject*& object)
{
    // Cleared first so that the caller holds null on an error as well as when the archive held no
    // object.
    object = nullptr;
    CObject* read = nullptr;
    if (uint32_t status = archive.readOwnedObjectSafe(nullptr, read))
        return status;
    object = dynamic_cast<RDReportObject*>(read);
    if (read && !object) {
        // An object of the wrong class is handed back to the archive to be discarded, because
        // nothing else would own it.
        archive.discardLoadedObject(read);
        return ReportError(Status::BadVersion);
    }
    return 0;
}

// The grid object the archive refers to (the one being read, so a
// reference back to it) and its definition.
uint32_t readGridReference(CSArchive& archive, RDGridObjectDefinition*& definition)
{
    // The object read is only referred to, so it is not deleted here even when its class is wrong.
    definition = nullptr;
    CObject* read = nullptr;
    if (uint32_t status = archive.readObjectReferenceSafe(nullptr, read))
        return status;
    const RDGridOwner* grid = dynamic_cast<const RDGridOwner*>(read);
    if (read && !grid)
        return ReportError(Status::BadVersion);
    definition = grid ? grid->getGridDefinition() : nullptr;
    return 0;
}

// Older writers kept the group's index in a side stream of the archive.
constexpr uint16_t kIndexSideStream = 1290;

} // namespace

// Reads the part that serialize and loadLegacyGroup share: colour, size, corner, cell references
// and heading. A stored null heading leaves the present one in place.
uint32_t RDGridGroup::loadLegacyBand(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive))
        return status;
    if (uint32_t status = archive.readDwordSafe(m_colour))
        return status;
    m_colour = clearTopByte(m_colour);
    SIZE size{};
    if (uint32_t status = archive.readSizeSafe(size))
        return status;
    m_width = size.cx;
    m_height = size.cy;
    POINT corner{};
    if (uint32_t status = archive.readPointSafe(corner))
        return status;
    m_x = corner.x;
    m_y = corner.y;
    // The definition owns the cells; the group's list refers to them.
    if (uint32_t status = m_cells.serializeReferences(archive, RUNTIME_CLASS(RDGridCell)))
        return status;
    RDReportObject* heading = nullptr;
    if (uint32_t status = readOwnedReportObject(archive, heading))
        return status;
    if (heading)
        setHeading(heading);
    return 0;
}

// Closes the legacy form with the reference back to the grid. The definition is replaced only when
// one was found, and the index is read only when the archive has that side stream; otherwise both
// keep their values.
uint32_t RDGridGroup::loadLegacyOwner(CSArchive& archive)
{
    RDGridObjectDefinition* definition = nullptr;
    if (uint32_t status = readGridReference(archive, definition))
        return status;
    if (definition)
        m_definition = definition;
    if (CSArchive* side = archive.getSlipStream(kIndexSideStream))
        if (uint32_t status = side->readByteSafe(m_index))
            return status;
    return 0;
}

// Reads the legacy form; there is no writing branch. The condition must already exist and be of
// the right kind, since the archive holds its data here and no flag says whether it is present.
uint32_t RDGridGroup::serialize(CSArchive& archive)
{
    if (uint32_t status = loadLegacyBand(archive))
        return status;
    if (m_condition)
        if (uint32_t status = m_condition->serialize(archive))
            return status;
    RDReportObject* label = nullptr;
    if (uint32_t status = readOwnedReportObject(archive, label))
        return status;
    if (label)
        setTotalLabel(label);
    if (uint32_t status = archive.readLongSafe(m_totalLabelWidth))
        return status;
    if (uint32_t status = archive.readLongSafe(m_totalLabelHeight))
        return status;
    if (uint32_t status = archive.readWordSafe(m_counted))
        return status;
    return loadLegacyOwner(archive);
}

// Reads the other legacy arrangement, in which group options stand where serialize reads the
// condition. It stores no label extents or count, so the label's extents are taken from the object
// itself.
uint32_t RDGridGroup::loadLegacyGroup(CSArchive& archive, RDGridGroup& group, RDGroupOptions& options)
{
    if (uint32_t status = group.loadLegacyBand(archive))
        return status;
    if (uint32_t status = options.serialize(archive))
        return status;
    options.setAttached(true);
    RDReportObject* label = nullptr;
    if (uint32_t status = readOwnedReportObject(archive, label))
        return status;
    if (label) {
        group.setTotalLabel(label);
        group.setTotalLabelSize(label->getWidth(), label->getHeight());
    }
    if (uint32_t status = group.loadLegacyOwner(archive))
        return status;
    RDGridGroupCondition* condition = group.m_condition;
    // A group without a stored name takes the formula name of its condition's field; a name that
    // was read is kept.
    if (group.m_alias.IsEmpty() && condition && condition->getField())
        group.m_alias = condition->getField()->getFormulaName();
    return 0;
}

// Puts the body record inside an outer record with the caller's tag. loadWrapped must be given the
// same tag to find it.
uint32_t RDGridGroup::storeWrapped(CSRecordArchive& archive, uint16_t tag)
{
    if (uint32_t status = archive.beginRecord(tag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = storeBody(archive))
        return status;
    return archive.endRecord();
}

uint32_t RDGridGroup::loadWrapped(CSRecordArchive& archive, uint16_t tag, uint32_t& byteCount)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(tag, version, RecordFormat::StopTag, length))
        return status;
    // The inner length is read but not passed on, so the caller's count grows by the outer
    // record's length alone.
    uint32_t inner = 0;
    if (uint32_t status = loadBody(archive, inner))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    byteCount += length;
    return 0;
}

// Writes the condition, the heading and the label in that order, leaving out those that are
// missing. It belongs after storeBody, whose flags tell the reader about the two objects.
uint32_t RDGridGroup::storeParts(CSRecordArchive& archive)
{
    if (m_condition)
        if (uint32_t status = m_condition->store(archive))
            return status;
    if (m_heading)
        if (uint32_t status = m_heading->store(archive))
            return status;
    if (m_totalLabel)
        if (uint32_t status = m_totalLabel->store(archive))
            return status;
    return 0;
}

// Needs the flags from loadBody, so the body must be loaded first. The condition has no flag: it
// must exist here exactly when it existed at storing, or the records no longer line up.
uint32_t RDGridGroup::loadParts(CSRecordArchive& archive)
{
    if (m_condition)
        if (uint32_t status = m_condition->loadRecord(archive))
            return status;
    RDGridOwner* owner = getOwner();
    // The owner makes both objects, so it is required only when at least one of them is due.
    if ((m_hasHeading || m_hasTotalLabel) && !owner)
        return ReportError(Status::NotSupported);
    if (m_hasHeading) {
        RDReportObject* heading = nullptr;
        uint32_t status = owner->loadFieldObject(archive, heading);
        // The object is adopted before the status is checked: even one that was only partly read
        // then has an owner and is deleted with the group.
        if (heading)
            setHeading(heading);
        if (status)
            return status;
    }
    if (m_hasTotalLabel) {
        RDReportObject* label = nullptr;
        uint32_t status = owner->loadTotalLabel(archive, label);
        if (label)
            setTotalLabel(label);
        if (status)
            return status;
    }
    if (m_alias.IsEmpty() && m_condition && m_condition->getField())
        m_alias = m_condition->getField()->getFormulaName();
    return 0;
}

// ---- layout form ----

namespace {

// The classes an object of a grid's plain form may be of beyond the report
// object kinds: the grid's own text and field objects. A plain form is
// outside input (the clipboard), so nothing else is made from it.
std::vector<const CRuntimeClass*>& allowedObjectClasses()
{
    // Built on first use, so allowObjectClass can add to the list before any object has been read.
    static std::vector<const CRuntimeClass*> classes{
        RUNTIME_CLASS(RDTextObjectInCrossTab), RUNTIME_CLASS(RDFieldObjectInCrossTab)};
    return classes;
}

} // namespace

void RDGridGroup::allowObjectClass(const CRuntimeClass* runtimeClass)
{
    auto& classes = allowedObjectClasses();
    // A null class is ignored and a class already listed is not added twice.
    if (runtimeClass && std::find(classes.begin(), classes.end(), runtimeClass) == classes.end())
        classes.push_back(runtimeClass);
}

uint32_t RDGridGroup::writeClipboardObject(CSArchive& archive, RDReportObject& object)
{
    return object.storeLegacy(archive);
}

// Reads the class first and makes the object only when that class is permitted. On success the
// caller owns the object; on an error it gets null and whatever was made here is deleted.
uint32_t RDGridGroup::readClipboardObject(CSArchive& archive, RDSection* section, RDReportObject*& object)
{
    object = nullptr;
    const CRuntimeClass* kind = nullptr;
    UINT schema = 0;
    if (uint32_t status = archive.readClassSafe(kind, schema))
        return status;
    const auto& classes = allowedObjectClasses();
    // A class is accepted either because the report object kinds have a maker for it or because it
    // is in the list. The maker is preferred; a listed class without one is created through its
    // runtime class.
    RDReportObjectKinds::Maker maker = kind ? RDReportObjectKinds::makerForClass(kind) : nullptr;
    const bool allowed = maker || (kind && std::find(classes.begin(), classes.end(), kind) != classes.end());
    if (!allowed)
        return ReportError(Status::BadVersion);
    CObject* made = maker ? maker() : kind->CreateObject();
    auto* read = dynamic_cast<RDReportObject*>(made);
    // Covers both a failed creation and an object that is no report object; deleting null does
    // nothing.
    if (!read) {
        delete made;
        return ReportError(Status::MemoryFull);
    }
    if (uint32_t status = read->loadLegacyForPaste(archive, nullptr, section)) {
        delete read;
        return status;
    }
    object = read;
    return 0;
}

// Adds the corner and the size after the object's own data, which readPlacedObject then applies on
// top of what the object loaded.
uint32_t RDGridGroup::writePlacedObject(CSArchive& archive, RDReportObject& object)
{
    if (uint32_t status = writeClipboardObject(archive, object))
        return status;
    if (uint32_t status = archive.writePointSafe(object.getTopLeft()))
        return status;
    return archive.writePairSafe(object.getWidth(), object.getHeight());
}

uint32_t RDGridGroup::readPlacedObject(CSArchive& archive, RDSection* section, RDReportObject*& object)
{
    object = nullptr;
    RDReportObject* read = nullptr;
    if (uint32_t status = readClipboardObject(archive, section, read))
        return status;
    read->setSection(section);
    POINT corner{};
    SIZE size{};
    uint32_t status = archive.readPointSafe(corner);
    // The size is read only if the corner was, and the first error is the one reported.
    status = status ? status : archive.readSizeSafe(size);
    if (status) {
        // The object has not reached the caller yet, so it must be deleted here.
        delete read;
        return status;
    }
    read->setTopLeft(corner);
    read->setHeight(size.cy);
    read->setWidth(size.cx);
    object = read;
    return 0;
}

namespace {

// A word of 1 or 0 comes before the object, so a missing heading or label still takes its place in
// the stream and the fields behind it stay aligned.
uint32_t writeLayoutObject(CSArchive& archive, RDReportObject* object)
{
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(object ? 1 : 0)))
        return status;
    return object ? RDGridGroup::writePlacedObject(archive, *object) : 0;
}

// A read object with its stored place and size, or null when the flag
// says there is none.
uint32_t readLayoutObject(CSArchive& archive, RDSection* section, RDReportObject*& object)
{
    object = nullptr;
    uint16_t present = 0;
    if (uint32_t status = archive.readWordSafe(present))
        return status;
    return present ? RDGridGroup::readPlacedObject(archive, section, object) : 0;
}

} // namespace

// Writes the plain form that readLayout reads back field by field. The index, the cells and the
// definition are not part of it, so they must be set up separately.
uint32_t RDGridGroup::writeLayout(CSArchive& archive)
{
    if (uint32_t status = archive.writeDwordSafe(m_colour))
        return status;
    if (uint32_t status = archive.writePairSafe(m_width, m_height))
        return status;
    if (uint32_t status = archive.writePairSafe(m_x, m_y))
        return status;
    if (m_condition)
        if (uint32_t status = m_condition->writeLayout(archive))
            return status;
    if (uint32_t status = writeLayoutObject(archive, m_heading))
        return status;
    if (uint32_t status = writeLayoutObject(archive, m_totalLabel))
        return status;
    if (uint32_t status = archive.writeLongSafe(m_totalLabelWidth))
        return status;
    if (uint32_t status = archive.writeLongSafe(m_totalLabelHeight))
        return status;
    if (uint32_t status = archive.writeWordSafe(m_counted))
        return status;
    return archive.writeStringSafe(m_alias);
}

// Reads into a group whose condition is present just as it was at writing, because no flag is
// stored for it. A heading or label marked as absent does not remove one the group already has.
uint32_t RDGridGroup::readLayout(CSArchive& archive, RDSection* section)
{
    if (uint32_t status = archive.readDwordSafe(m_colour))
        return status;
    m_colour = clearTopByte(m_colour);
    SIZE size{};
    if (uint32_t status = archive.readSizeSafe(size))
        return status;
    m_width = size.cx;
    m_height = size.cy;
    POINT corner{};
    if (uint32_t status = archive.readPointSafe(corner))
        return status;
    m_x = corner.x;
    m_y = corner.y;
    if (m_condition)
        if (uint32_t status = m_condition->readLayout(archive, this))
            return status;
    RDReportObject* heading = nullptr;
    if (uint32_t status = readLayoutObject(archive, section, heading))
        return status;
    if (heading)
        setHeading(heading);
    RDReportObject* label = nullptr;
    if (uint32_t status = readLayoutObject(archive, section, label))
        return status;
    if (label)
        setTotalLabel(label);
    if (uint32_t status = archive.readLongSafe(m_totalLabelWidth))
        return status;
    if (uint32_t status = archive.readLongSafe(m_totalLabelHeight))
        return status;
    if (uint32_t status = archive.readWordSafe(m_counted))
        return status;
    // The alias is set directly, without setName, so no formula references are renamed by reading.
    return archive.readStringSafe(m_alias);
}

// ---- rows ----

RDGridCell* RDGridRow::findCellFor(const RDGridGroup* column) const
{
    if (!column)
        return nullptr;
    for (int32_t i = 0; i < m_cells.getSize(); ++i)
        if (m_cells.cell(i)->getColumn() == column)
            return m_cells.cell(i);
    return nullptr;
}

// Looks up this row's place in the definition and returns the one after it. The last row gives
// null, as does a row the definition does not list or one without a definition.
RDGridGroup* RDGridRow::getNext() const
{
    if (!m_definition)
        return nullptr;
    const int32_t position = m_definition->indexOfRow(this);
    if (position < 0 || position + 1 >= m_definition->getRowGroupingCount())
        return nullptr;
    return m_definition->getRowGrouping(position + 1);
}

// Moves the row and its cells together, but not the heading or label. placeObjects uses m_y for
// the label, so it has to run after this.
void RDGridRow::setY(int32_t y)
{
    m_y = y;
    for (int32_t i = 0; i < m_cells.getSize(); ++i)
        m_cells.cell(i)->setY(y);
}

// Adds up the widths of the cells and the lines between them, and takes the height from the first
// cell whose height is not zero. Three cells 1000 wide with lines of 20 give 3 * 1000 + 2 * 20 =
// 3040.
void RDGridRow::computeSize()
{
    m_width = 0;
    m_height = 0;
    for (int32_t i = 0; i < m_cells.getSize(); ++i) {
        RDGridCell* cell = m_cells.cell(i);
        // The cell must work out its own size before its width and height are read.
        cell->recalcSize();
        m_width += cell->getWidth();
        if (m_height == 0)
            m_height = cell->getHeight();
    }
    // A width of zero gets no lines, which also keeps an empty row from adding -1 times the line
    // width.
    if (m_width > 0)
        m_width += (m_cells.getSize() - 1) * gridLineWidth(kCellsVerticalLines);
}

// Places the heading and label back from the right edge. With right 5000, an inset of 50, a label
// area of 1000, a heading area of 1000 and a line of 20, the label starts at 4050 and the heading
// at 5050 - 1000 - 1000 - 20 = 3030.
void RDGridRow::placeObjects(int32_t right, int32_t top)
{
    const int32_t h = horizontalInset();
    const int32_t v = verticalInset();
    const int32_t t = getTotalLabelAreaWidth();
    if (m_heading) {
        int32_t left = h + right - t;
        const RDGridStyle* style = m_definition ? m_definition->getStyle() : nullptr;
        // With indented row labels the heading is not moved left by its own width, so it starts at
        // the same x as the total label.
        if (!style || style->indentRowLabels == 0) {
            left -= getHeadingAreaWidth();
            // The line lies between heading and label, so it counts only when there is a label
            // area.
            if (t != 0)
                left -= gridLineWidth(kRowLabelsVerticalLines);
        }
        // The heading hangs from the given top, while the label below uses the row's own y.
        m_heading->setTopLeft(POINT{left, v + top});
    }
    if (m_totalLabel)
        m_totalLabel->setTopLeft(POINT{h + right - t, v + m_y});
}

SIZE RDGridRow::getLabelArea() const
{
    return SIZE{m_definition ? m_definition->getRowHeadingWidth() : 0, m_height};
}

// The label is fitted to the row's own height and the heading to the extent passed in, which may
// differ. With an inset of 50, a row 300 high gives its label 200, and an extent of 900 gives the
// heading 800.
void RDGridRow::fitObjectsToBand(int32_t extent)
{
    const int32_t v = verticalInset();
    if (m_totalLabel)
        m_totalLabel->setHeight(std::max(m_height - 2 * v, 0));
    // A band narrower than its insets leaves no room, never a negative one.
    if (m_heading)
        m_heading->setHeight(std::max(extent - 2 * v, 0));
}

// ---- columns ----

RDGridCell* RDGridColumn::findCellFor(const RDGridGroup* row) const
{
    if (!row)
        return nullptr;
    for (int32_t i = 0; i < m_cells.getSize(); ++i)
        if (m_cells.cell(i)->getRow() == row)
            return m_cells.cell(i);
    return nullptr;
}

// Works as for rows, but through the definition's list of columns; the margin search therefore
// stays on one axis.
RDGridGroup* RDGridColumn::getNext() const
{
    if (!m_definition)
        return nullptr;
    const int32_t position = m_definition->indexOfColumn(this);
    if (position < 0 || position + 1 >= m_definition->getColumnGroupingCount())
        return nullptr;
    return m_definition->getColumnGrouping(position + 1);
}

// Moves the column and its cells; placeObjects reads m_x for the label, so this comes first.
void RDGridColumn::setX(int32_t x)
{
    m_x = x;
    for (int32_t i = 0; i < m_cells.getSize(); ++i)
        m_cells.cell(i)->setX(x);
}

// The counterpart of the row's version: heights are added up with the lines between them, and the
// width comes from the first cell whose width is not zero.
void RDGridColumn::computeSize()
{
    m_width = 0;
    m_height = 0;
    for (int32_t i = 0; i < m_cells.getSize(); ++i) {
        RDGridCell* cell = m_cells.cell(i);
        cell->recalcSize();
        m_height += cell->getHeight();
        if (m_width == 0)
            m_width = cell->getWidth();
    }
    if (m_height > 0)
        m_height += (m_cells.getSize() - 1) * gridLineWidth(kRowLabelsHorizontalLines);
}

// Stacks the heading above the total label, measured up from the bottom edge. With bottom 2000, an
// inset of 50, a label area of 400, a heading area of 500 and a line of 20, the label's top is
// 1650 and the heading's is 2050 - 500 - 400 - 20 = 1130.
void RDGridColumn::placeObjects(int32_t left, int32_t bottom)
{
    const int32_t h = horizontalInset();
    const int32_t v = verticalInset();
    const int32_t t = m_totalLabel ? getTotalLabelAreaHeight() : 0;
    const int32_t d = getHeadingAreaHeight();
    if (m_heading) {
        int32_t top = v + bottom - d - t;
        if (t != 0)
            top -= gridLineWidth(kColumnLabelsHorizontalLines);
        m_heading->setTopLeft(POINT{h + left, top});
    }
    // The label stands over the column itself, at m_x, while the heading starts at the left edge
    // passed in.
    if (m_totalLabel)
        m_totalLabel->setTopLeft(POINT{h + m_x, v + bottom - t});
}

// Widths are fitted here where a row fits heights: the label to this column, the heading to the
// given extent, neither below zero.
void RDGridColumn::fitObjectsToBand(int32_t extent)
{
    const int32_t h = horizontalInset();
    if (m_totalLabel)
        m_totalLabel->setWidth(std::max(m_width - 2 * h, 0));
    if (m_heading)
        m_heading->setWidth(std::max(extent - 2 * h, 0));
}
