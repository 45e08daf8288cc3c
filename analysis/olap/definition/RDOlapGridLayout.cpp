// The OLAP grid definition's group descriptions and kept formats: the
// designer's layout applied and filled, the descriptions captured, stored
// and loaded, and the formats of field objects kept by generation and cell
// keys while their groups and cells are away.
#include "analysis/grid/RDGridOwner.h"
#include "analysis/olap/definition/RDOlapGridCell.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/style/VGridObjectLayoutDesc.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"

#include <memory>
#include <new>

namespace {

constexpr int32_t FetchOptionChangedHint = 13;
// Start value given to the layout before it is asked for a group's colour.
constexpr uint32_t DefaultGroupColour = 0x00FFFFFF;
// Size for a set option word 1. fillLayoutFromDefinition reports that word as 1 only when the
// corner's size value is exactly this number, so writing and reading must share it.
constexpr int32_t FullCellSize = 100;

// Tries both OLAP kinds, since the generation field is not reachable through the plain group. A
// null group or one of another kind answers null, which makeGroupKey turns into an error.
RDOlapGenerationFieldDefinition* layoutGenerationOf(const RDGridGroup* group)
{
    if (const auto* row = dynamic_cast<const RDOlapGridRow*>(group))
        return row->getGenerationField();
    if (const auto* column = dynamic_cast<const RDOlapGridColumn*>(group))
        return column->getGenerationField();
    return nullptr;
}

// The map is written first, so a failure there leaves the group's colour and name as they were.
// The name is the alias, or the generation field's name when the alias is empty; with neither it
// is set to empty.
uint32_t describeGroup(RDGridGroup& group, VOlapGroupDescMap& map, uint32_t colour, const CString& key,
    const CString& alias)
{
    if (uint32_t status = map.setDescription(key, colour, alias))
        return status;
    group.setColour(colour);
    CString name = alias;
    if (name.IsEmpty())
        if (const RDOlapGenerationFieldDefinition* field = layoutGenerationOf(&group))
            name = field->getName();
    group.setName(name);
    return 0;
}

} // namespace

uint32_t RDOlapGridDefinition::makeGroupKey(const RDGridGroup* group, CString& key)
{
    const RDOlapGenerationFieldDefinition* field = layoutGenerationOf(group);
    const RDOlapDimensionFieldDefinition* dimension = field ? field->getDimension() : nullptr;
    if (!dimension)
        return ReportError(Status::NotSupported);
    // The key joins the dimension's key with the generation less one, so generation 1 is keyed
    // with 0 and generation 3 with 2. Descriptions and kept formats are both found by this key, so
    // changing it loses the match with those already stored.
    key = MakeOlapGenerationKey(dimension->getKey(), field->getGeneration() - 1);
    return 0;
}

// Row key, a plus sign, then column key. A null cell is stopped by the first makeGroupKey call,
// which rejects a null group, so the column is read only from a real cell. If the column fails,
// the key already holds the row's part.
uint32_t RDOlapGridDefinition::makeCellKey(const RDGridCell* cell, CString& key)
{
    CString column;
    if (uint32_t status = makeGroupKey(cell ? cell->getRow() : nullptr, key))
        return status;
    if (uint32_t status = makeGroupKey(cell->getColumn(), column))
        return status;
    key += u"+";
    key += column;
    return 0;
}

// Rows, then columns, then the options. A group the layout has no entry for is skipped and keeps
// its look. An error stops at once, with the groups handled before it already changed.
uint32_t RDOlapGridDefinition::applyLayout(const VGridObjectLayoutDesc& layout)
{
    for (int32_t i = 0; i < getRowGroupingCount(); ++i) {
        uint32_t colour = DefaultGroupColour;
        CString key;
        CString alias;
        if (!layout.getRowGroup(i, key, colour, alias))
            continue;
        if (uint32_t status = describeGroup(*getRowGrouping(i), m_groupDescriptions, colour, key, alias))
            return status;
    }
    for (int32_t i = 0; i < getColumnGroupingCount(); ++i) {
        uint32_t colour = DefaultGroupColour;
        CString key;
        CString alias;
        if (!layout.getColumnGroup(i, key, colour, alias))
            continue;
        if (uint32_t status = describeGroup(*getColumnGrouping(i), m_groupDescriptions, colour, key, alias))
            return status;
    }
    // Fetched data is dropped only when the option really changes, so applying the same layout
    // twice does not force a new fetch. The member is set before the owner is notified, so whoever
    // reacts reads the new value.
    if (layout.getOptionWord(2) != m_fetchOption) {
        m_fetchOption = layout.getOptionWord(2);
        if (RDGridOwner* owner = getOwner()) {
            owner->notifyGridChanged(FetchOptionChangedHint);
            owner->dropFetchedData();
        }
    }
    const int32_t size = layout.getOptionWord(1) ? FullCellSize : 0;
    for (int32_t i = 0; i < getCellCount(); ++i)
        if (auto* cell = dynamic_cast<RDOlapGridCell*>(getCellAt(i)))
            cell->setSizeValues(size);
    // Runs after the loop above because it works on the sizes the cells have just been given.
    if (RDGridOwner* owner = getOwner())
        owner->equaliseCellSizes();
    (void)updateLayout();
    return 0;
}

uint32_t RDOlapGridDefinition::fillLayoutFromDefinition(VGridObjectLayoutDesc& layout) const
{
    // Both key counts are set before any group is written by index below.
    if (uint32_t status = layout.setRowKeyCount(getRowGroupingCount()))
        return status;
    if (uint32_t status = layout.setColumnKeyCount(getColumnGroupingCount()))
        return status;
    // The map can still describe groups that are not in the grid now, so its entries are handed
    // over in addition to the groups present.
    if (uint32_t status = layout.addMissingGroupDescriptions(m_groupDescriptions))
        return status;
    for (int32_t i = 0; i < getRowGroupingCount(); ++i) {
        CString key;
        if (uint32_t status = makeGroupKey(getRowGrouping(i), key))
            return status;
        const RDGridGroup* row = getRowGrouping(i);
        if (!layout.setRowGroup(i, key, row->getColour(), row->getAlias()))
            return ReportError(Status::MemoryFull);
    }
    for (int32_t i = 0; i < getColumnGroupingCount(); ++i) {
        CString key;
        if (uint32_t status = makeGroupKey(getColumnGrouping(i), key))
            return status;
        const RDGridGroup* column = getColumnGrouping(i);
        if (!layout.setColumnGroup(i, key, column->getColour(), column->getAlias()))
            return ReportError(Status::MemoryFull);
    }
    // The corner cell speaks for the whole grid, as applyLayout gives all OLAP cells one size.
    // Without an OLAP corner the word is 0.
    const auto* corner = dynamic_cast<const RDOlapGridCell*>(getCornerCell());
    layout.setOptionWord(1, corner && corner->getSizeValue(0) == FullCellSize ? 1 : 0);
    layout.setOptionWord(2, m_fetchOption);
    // Without a style, words 0 and 3 to 9, the indent width and the line options keep what the
    // layout held before.
    if (m_style) {
        layout.setOptionWord(0, m_style->showGridLines);
        layout.setOptionWord(3, m_style->keepColumnsTogether);
        layout.setOptionWord(4, m_style->repeatRowLabels);
        layout.setOptionWord(5, m_style->suppressEmptyRows);
        layout.setOptionWord(6, m_style->suppressEmptyColumns);
        layout.setOptionWord(7, m_style->isColumnTotalsOnTop() ? 1 : 0);
        layout.setOptionWord(8, m_style->isRowTotalsOnLeft() ? 1 : 0);
        layout.setOptionWord(9, m_style->indentRowLabels);
        layout.setIndentWidth(static_cast<uint32_t>(m_style->rowLabelIndent));
        layout.setGridLineOptions(m_style->formattingOptions);
    }
    return 0;
}

// Starts from an empty map, so descriptions of groups no longer in the grid are forgotten. A group
// without a dimension stops the capture, leaving the map with the groups before it.
uint32_t RDOlapGridDefinition::captureGroupDescriptions()
{
    m_groupDescriptions.deleteAll();
    for (bool rows : {true, false}) {
        const int32_t count = rows ? getRowGroupingCount() : getColumnGroupingCount();
        for (int32_t i = 0; i < count; ++i) {
            const RDGridGroup* group = rows ? static_cast<const RDGridGroup*>(getRowGrouping(i))
                                            : static_cast<const RDGridGroup*>(getColumnGrouping(i));
            CString key;
            if (uint32_t status = makeGroupKey(group, key))
                return status;
            if (uint32_t status = m_groupDescriptions.setDescription(key, group->getColour(), group->getAlias()))
                return status;
        }
    }
    return 0;
}

// Writes a word count, then key, colour and alias for each entry. loadGroupDescriptions reads in
// exactly this order, so the two must change together.
uint32_t RDOlapGridDefinition::storeGroupDescriptions(CSArchive& archive) const
{
    // The count is a word: a map it cannot count is not written at all.
    if (m_groupDescriptions.getCount() > 0xFFFF)
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_groupDescriptions.getCount())))
        return status;
    POSITION position = m_groupDescriptions.getStartPosition();
    while (position) {
        CString key;
        CObject* value = nullptr;
        m_groupDescriptions.getNextAssoc(position, key, value);
        // The map hands its values out as plain objects and the cast is unchecked, so only group
        // descriptions may be put in it.
        const auto* description = static_cast<const VOlapGroupDesc*>(value);
        if (uint32_t status = archive.writeStringSafe(key))
            return status;
        if (uint32_t status = archive.writeDwordSafe(description->colour))
            return status;
        if (uint32_t status = archive.writeStringSafe(description->alias))
            return status;
    }
    return 0;
}

// Does not clear the map first: entries are added through addIfMissing to whatever is there. A
// read error keeps those already added.
uint32_t RDOlapGridDefinition::loadGroupDescriptions(CSArchive& archive)
{
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    // A word counter is enough even for the largest count: at 65535 it runs from 0 to 65534 and
    // stops on reaching 65535, before it could wrap.
    for (uint16_t i = 0; i < count; ++i) {
        CString key;
        uint32_t colour = 0;
        CString alias;
        if (uint32_t status = archive.readStringSafe(key))
            return status;
        if (uint32_t status = archive.readDwordSafe(colour))
            return status;
        if (uint32_t status = archive.readStringSafe(alias))
            return status;
        if (uint32_t status = m_groupDescriptions.addIfMissing(key, colour, alias))
            return status;
    }
    return 0;
}

// The first format kept under a key wins; later saves under it do nothing until
// applyGroupCellFormat removes it. That lets the rebuild offer the same cell twice without harm.
uint32_t RDOlapGridDefinition::saveGroupCellFormat(const CString& key, RDReportObject* object)
{
    if (!object || m_cellFormats.find(key))
        return 0;
    std::unique_ptr<VOlapGroupCellFormat> format(new (std::nothrow) VOlapGroupCellFormat);
    if (!format)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = format->copyFrom(*object))
        return status;
    if (!m_cellFormats.setAt(key, format.get()))
        return ReportError(Status::MemoryFull);
    // The map owns the format only once setAt has succeeded. Releasing earlier would leak it on
    // failure, and not releasing would delete it while the map still points at it.
    format.release();
    return 0;
}

// A kept format is used once: it leaves the map even when giving it fails. Having none for the key
// is normal and counts as success.
uint32_t RDOlapGridDefinition::applyGroupCellFormat(const CString& key, RDReportObject* object)
{
    VOlapGroupCellFormat* format = object ? m_cellFormats.find(key) : nullptr;
    if (!format)
        return 0;
    const uint32_t status = format->giveTo(*object);
    m_cellFormats.removeKeyAndDelete(key);
    return status;
}

uint32_t RDOlapGridDefinition::transferCellFormat(RDGridCell* cell, bool save)
{
    // Only the first summary's format is carried. A null cell, or one without that object, is
    // passed over before a key is made, so its groups need no dimension.
    RDReportObject* object = cell ? cell->getSummaryObject(0) : nullptr;
    if (!object)
        return 0;
    CString key;
    if (uint32_t status = makeCellKey(cell, key))
        return status;
    return save ? saveGroupCellFormat(key, object) : applyGroupCellFormat(key, object);
}

// The heading goes under the group's key and each cell under its row and column key. The first
// failure ends the walk. A null group is refused by makeGroupKey before it is used.
uint32_t RDOlapGridDefinition::saveGroupFormats(RDGridGroup* group)
{
    CString key;
    if (uint32_t status = makeGroupKey(group, key))
        return status;
    if (uint32_t status = saveGroupCellFormat(key, group->getHeading()))
        return status;
    const RDGridCellList& cells = group->getCells();
    for (int32_t i = 0; i < cells.getSize(); ++i)
        if (uint32_t status = transferCellFormat(cells.cell(i), true))
            return status;
    return 0;
}

// Mirrors saveGroupFormats. The rebuild calls it on a new group before that group receives its
// cell list, so there it serves the heading; the cells get theirs after the commit.
uint32_t RDOlapGridDefinition::applyGroupFormats(RDGridGroup* group)
{
    CString key;
    if (uint32_t status = makeGroupKey(group, key))
        return status;
    if (uint32_t status = applyGroupCellFormat(key, group->getHeading()))
        return status;
    const RDGridCellList& cells = group->getCells();
    for (int32_t i = 0; i < cells.getSize(); ++i)
        if (uint32_t status = transferCellFormat(cells.cell(i), false))
            return status;
    return 0;
}
