// The record layout from the report state's lists: every item gets its
// index among the values of its evaluation time, print-time values their
// place in the print-time buffer, and each group level the range of its
// print-time values.
#include "data/state/DSReportState.h"

#include "data/state/DSReportStateSupport.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/sections/RDAreaPair.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

constexpr uint16_t kMaxLayoutCount = std::numeric_limits<uint16_t>::max();

// Takes the next index of a 16-bit counter; false when it is used up.
bool takeIndex(uint16_t& counter, uint16_t& index)
{
    // The counter doubles as the number of values, so 65535 must remain a valid count: the last
    // index handed out is 65534.
    if (counter == kMaxLayoutCount)
        return false;
    index = counter++;
    return true;
}

// Level 0 for the report and for any pair that is not a group, else the
// group number + 1.
int32_t summaryLevelOf(const RDAreaPair& pair)
{
    return std::max(pair.getLevel(), 0);
}

template <typename List> uint32_t placeAll(DSReportState& state, const List& list)
{
    // Stops at the first item that is refused; those before it stay placed.
    for (int32_t i = 0; i < list.getSize(); ++i) {
        if (const uint32_t status = state.placeItem(list.item(i)))
            return status;
    }
    return Status::Ok;
}

} // namespace

// Gives one item its index and, at print time, its offset in the print buffer. It needs an
// existing layout and an item with a definition, and it refuses a definition that is already
// placed, so each field has one place. Indexes follow the order of the calls, which makes the
// order in fillRecordLayout part of the layout.
uint32_t DSReportState::placeItem(DSFieldOffsetItem* item)
{
    if (!m_layout || !item || !item->getFieldDefinition())
        return ReportError(Status::NotSupported);
    RDFieldDefinition* definition = item->getFieldDefinition();
    if (findPlacedItem(definition))
        return ReportError(Status::BadVersion);
    const int32_t time = item->getEvaluationTime();
    if (time < BeforeReading || time > WhilePrinting)
        return ReportError(Status::NotSupported);
    DSRecordLayout& layout = *m_layout;
    const bool memoOrBlob = definition->isMemoField() || definition->isBlobField();
    auto* summary = dynamic_cast<DSSummaryFieldOffsetItem*>(item);
    const bool formula = dynamic_cast<const DSFormulaFieldOffsetItem*>(item) != nullptr;
    uint32_t printWidth = 0;
    // Every count is checked before anything changes, so that a refused
    // item leaves the layout as it was.
    bool fits = true;
    if (time == BeforeReading) {
        fits = layout.constantCount < kMaxLayoutCount;
    } else if (time == WhileReading) {
        // Memo and blob values are counted apart from the other recurring values, and their limit
        // is 32767 because the index is stored as a signed 16-bit number.
        fits = memoOrBlob ? layout.memoCount < static_cast<uint16_t>(std::numeric_limits<int16_t>::max())
                          : layout.recurringCount < kMaxLayoutCount;
    } else {
        // Only print-time values add to a byte size here. Strings are cut to the buffered width,
        // so a long string takes no more room than that.
        printWidth = definition->getValueLength();
        if (definition->getValueType() == RDFieldDefinitionInterface::StringType)
            printWidth = std::min(printWidth, MaxBufferedStringWidth);
        // A secondary flag costs an extra index among the recurring values, so that counter needs
        // room too, and the byte size must not wrap.
        fits = layout.printCount < kMaxLayoutCount
            && (item->getSecondaryFlag() == 0 || layout.recurringCount < kMaxLayoutCount)
            && printWidth <= std::numeric_limits<uint32_t>::max() - layout.printByteSize
            && (!formula || layout.printFormulaCount < kMaxLayoutCount);
    }
    if (!fits)
        return ReportError(Status::NotSupported);
    // The last step that can fail. The counters move only after it, and since their limits were
    // tested above, the results of takeIndex can be ignored from here on.
    if (!m_placedItems.place(ReportStateSupport::PlacementKey(definition), item))
        return ReportError(Status::MemoryFull);
    notePlacementChange();

    uint16_t index = 0;
    if (time == BeforeReading) {
        (void)takeIndex(layout.constantCount, index);
        item->setValueIndex(index);
    } else if (time == WhileReading) {
        if (memoOrBlob) {
            (void)takeIndex(layout.memoCount, index);
            item->setMemoIndex(static_cast<int16_t>(index));
        } else {
            (void)takeIndex(layout.recurringCount, index);
            item->setValueIndex(index);
        }
    } else {
        (void)takeIndex(layout.printCount, index);
        item->setValueIndex(index);
        if (item->getSecondaryFlag() != 0) {
            uint16_t secondary = 0;
            (void)takeIndex(layout.recurringCount, secondary);
            if (summary)
                summary->setSecondaryIndex(secondary);
        }
        // A summary keeps its print offset in a field of its own, and its record offset is left as
        // it was; other items store the print offset as their record offset.
        if (summary)
            summary->setPrintOffset(layout.printByteSize);
        else
            item->setRecordOffset(layout.printByteSize);
        // The offset is stored before the size grows: at a size of 20, a value of width 8 gets
        // offset 20 and the next one 28.
        layout.printByteSize += printWidth;
        if (formula)
            ++layout.printFormulaCount;
    }
    return Status::Ok;
}

// Takes ownership of the item. Null is read as a failed allocation, so callers can pass the result
// of a nothrow new directly. If placing fails after the add, the item stays with m_fieldOffsets
// and must not be deleted by the caller.
uint32_t DSReportState::placeNewItem(DSFieldOffsetItem* item)
{
    if (!item)
        return ReportError(Status::MemoryFull);
    if (!m_fieldOffsets.add(item)) {
        delete item;
        return ReportError(Status::MemoryFull);
    }
    return placeItem(item);
}

// Lays out everything from the start, whatever was placed before. An error part way leaves a
// partly filled layout, which the next call resets.
uint32_t DSReportState::fillRecordLayout()
{
    if (!m_definition)
        return ReportError(Status::NotSupported);
    if (!m_layout) {
        m_layout.reset(new (std::nothrow) DSRecordLayout(*m_definition));
        if (!m_layout)
            return ReportError(Status::MemoryFull);
    }
    if (!m_layout->reset(*m_definition))
        return ReportError(Status::MemoryFull);
    // Emptied before m_fieldOffsets frees its items, because the index may point to them; it would
    // also refuse every definition placed last time as a duplicate.
    m_placedItems.clear();
    notePlacementChange();
    m_fieldOffsets.deleteItems();
    DSRecordLayout& layout = *m_layout;

    // Lists placed earlier get the lower indexes of a shared counter. If 5 database fields and 3
    // recurring formulas all count as plain recurring values, with nothing between them, the
    // fields take 0 to 4 and the formulas 5 to 7.
    if (const uint32_t status = placeAll(*this, m_databaseFields))
        return status;
    if (const uint32_t status = placeAll(*this, m_sqlExpressionFields))
        return status;
    if (const uint32_t status = placeAll(*this, m_constantFormulas))
        return status;
    if (const uint32_t status = placeAll(*this, m_recurringFormulas))
        return status;
    // The early print-time formulas first: a record moving on keeps the
    // print states from here on.
    for (bool early : {true, false}) {
        for (int32_t i = 0; i < m_printTimeFormulas.getSize(); ++i) {
            DSFormulaFieldOffsetItem* item = m_printTimeFormulas.item(i);
            if (item->isEarlyPrintTime() != early)
                continue;
            if (const uint32_t status = placeItem(item))
                return status;
        }
        // Read between the two passes, when only early formulas have been counted; after the
        // second pass the number would cover all print-time formulas.
        if (early)
            layout.earlyPrintCount = layout.printFormulaCount;
    }
    if (const uint32_t status = placeAll(*this, m_specialVariables))
        return status;

    RDFieldManagerInterface* manager = fieldManager();
    if (!manager)
        return ReportError(Status::NotSupported);
    for (uint32_t kind : PrintTimeSpecialVariables) {
        RDFieldDefinitionInterface* special = nullptr;
        if (const uint32_t status = manager->getSpecialField(kind, special))
            return status;
        // One the special-variable list holds is placed already.
        if (!special || findPlacedItem(special))
            continue;
        // These items are in none of the state's other lists, so m_fieldOffsets has to own them.
        const uint32_t status
            = placeNewItem(new (std::nothrow) DSSpecialVarFieldOffsetItem(special->asFieldDefinition(), 0, 0));
        if (status)
            return status;
    }

    const int32_t groupCount = m_definition->getNGroups();
    // The bound is inclusive: level 0 is the report, and level n stands for the group at index n -
    // 1, so 2 groups give 3 levels.
    for (int32_t level = 0; level <= groupCount; ++level) {
        // Taken before anything of this level is placed, so that it marks where the level's values
        // begin.
        const uint32_t firstValue = layout.printCount;
        uint32_t placed = 0;
        if (level > 0) {
            const RDGroupAreaPair* pair = m_definition->getGroupAreaPair(level - 1);
            RDFieldDefinitionInterface* groupName = pair ? pair->getGroupOptions().getGroupNameField() : nullptr;
            // A group name field that already has a place is neither placed again nor counted for
            // this level.
            if (groupName && !findPlacedItem(groupName)) {
                if (const uint32_t status
                    = placeNewItem(new (std::nothrow) DSFieldOffsetItem(groupName->asFieldDefinition(), 0, 0)))
                    return status;
                ++placed;
            }
        }
        for (int32_t i = 0; i < m_summaryFields.getSize(); ++i) {
            DSSummaryFieldOffsetItem* item = m_summaryFields.item(i);
            const RDFieldDefinition* summary = item->getFieldDefinition();
            const RDAreaPair* pair = summary ? summary->getAreaPair() : nullptr;
            // A summary without an area pair matches no level and gets no place here. The list is
            // read once per level, so that the summaries of one level get neighbouring indexes
            // whatever their order in the list.
            if (!pair || summaryLevelOf(*pair) != level)
                continue;
            if (const uint32_t status = placeItem(item))
                return status;
            ++placed;
        }
        // With 6 print values so far, a group name and two print-time summaries give first value 6
        // and count 3, and the next level starts at 9.
        layout.setLevel(level, firstValue, placed);
    }
    return Status::Ok;
}

// Finds where a recurring record keeps the 4-byte slot of a group. A null pair, or one not among
// the original-order groups, leaves both results 0; the first group also has slot 0, so the slot
// number alone does not tell whether the pair was found.
void DSReportState::getGroupSlotOffset(const RDAreaPair* areaPair, uint32_t& outOffset, uint16_t& outSlot) const
{
    outOffset = 0;
    outSlot = 0;
    if (!areaPair)
        return;
    // Has no upper bound of its own: it ends at the pair or at the first slot for which
    // OriginalOrderGroupAt gives null.
    for (int32_t slot = 0;; ++slot) {
        const RDGroupAreaPair* pair = ReportStateSupport::OriginalOrderGroupAt(m_definition, slot);
        if (!pair)
            return;
        if (pair == areaPair) {
            // m_recurringFormulaCount includes the group slots and must be complete at this point,
            // since it sets the length of the bitmap in front. Slot 2 lies 8 bytes after that
            // bitmap.
            outOffset = ReportStateSupport::BitmapBytes(m_recurringFormulaCount) + 4 * static_cast<uint32_t>(slot);
            outSlot = static_cast<uint16_t>(slot);
            return;
        }
    }
}
