// The plan that turns saved records of 8-bit strings into the current
// layout: every kept value gets its new offset, and every record part its
// new length. An 8-bit string of width w takes w / 2 more bytes as UTF-16
// (a wide one at most 256 more), so each string moves what follows it.
#include "data/state/DSReportState.h"

#include "data/changes/DSLayoutChangeSet.h"
#include "data/items/DSDataFieldOffsetItem.h"
#include "data/items/DSFormulaFieldOffsetItem.h"
#include "data/items/DSSQLExpressionFieldOffsetItem.h"
#include "data/items/DSSummaryFieldOffsetItem.h"
#include "data/state/DSReportStateSupport.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"

#include <algorithm>

namespace {

// Strings of this width or wider grow by WideStringShift.
constexpr uint32_t WideStringWidth = 513;
// Equals what the halving gives just below the limit: width 512 grows by 512 / 2 = 256, and width
// 513 or 2000 by 256 as well.
constexpr uint32_t WideStringShift = 256;

using ItemAt = DSChangeItem* (DSLayoutChangeSet::*)(int32_t) const;

// Gives each value of a plan list its new offset, in list order, and
// answers how far the last one moved.
uint32_t shiftList(const DSLayoutChangeSet& plan, int32_t count, ItemAt itemAt)
{
    // Sums the growth of the strings passed so far. With a string of length 20 at offset 4, a
    // number at 24 and another at 32, the offsets become 4, 34 and 42 and the answer is 10.
    uint32_t shift = 0;
    for (int32_t i = 0; i < count; ++i) {
        DSChangeItem* entry = (plan.*itemAt)(i);
        // The offset is set before this entry's own growth is counted, since a string moves only
        // what follows it. It starts from the key, which keeps the old offset, and an entry
        // without an item still shifts the later ones.
        if (DSFieldOffsetItem* item = entry->getOffsetItem())
            item->setRecordOffset(entry->getKey() + shift);
        if (static_cast<int32_t>(entry->getValueType()) == RDFieldDefinitionInterface::StringType)
            shift += entry->getLength() >= WideStringWidth ? WideStringShift : entry->getLength() / 2;
    }
    return shift;
}

// The buffer description of one plan list: old offsets are the keys, new
// ones the items' offsets once shifted.
void describeList(const DSLayoutChangeSet& plan, int32_t count, ItemAt itemAt, DSSavedBufferLayout& layout)
{
    for (int32_t i = 0; i < count; ++i) {
        const DSChangeItem* entry = (plan.*itemAt)(i);
        const DSFieldOffsetItem* item = entry->getOffsetItem();
        DSSavedBufferField field;
        field.valueType = static_cast<int32_t>(entry->getValueType());
        field.width = entry->getLength();
        field.oldOffset = entry->getKey();
        // Correct only after shiftList has run on the same list, because until then the item holds
        // its old offset. An entry without an item is described as unmoved, with null index 0.
        field.newOffset = item ? item->getRecordOffset() : entry->getKey();
        field.nullIndex = item ? item->getFieldNumber() : 0;
        layout.fields.push_back(field);
    }
}

// A value's present bit is its item's field number.
template <typename List> uint32_t highestNullIndexPlusOne(const List& list)
{
    // An empty list answers 0, which sets it apart from a list whose highest field number is 0 and
    // which answers 1.
    uint32_t highest = 0;
    for (int32_t i = 0; i < list.getSize(); ++i)
        highest = std::max<uint32_t>(highest, list.item(i)->getFieldNumber() + 1u);
    return highest;
}

} // namespace

// Hands out the existing plan, or makes it on request. Ok does not promise a plan: `plan` is null
// if none exists and either `create` is false or the state is not up to date. Once a plan exists,
// `keepMask` has no effect.
uint32_t DSReportState::getConversionPlan(DSLayoutChangeSet*& plan, bool create, uint32_t keepMask)
{
    plan = m_conversionPlan;
    if (plan || !create || !m_upToDate)
        return Status::Ok;
    if (const uint32_t status = convertToUnicodeLayout(keepMask))
        return status;
    plan = m_conversionPlan;
    return Status::Ok;
}

// Lists the values of each kept part in a plan under their old offsets, then moves the state's own
// items and lengths to the new layout. The plan is what still knows both sides afterwards: its
// keys and old lengths describe the saved records, the items the current ones.
uint32_t DSReportState::convertToUnicodeLayout(uint32_t keepMask)
{
    DiagnosticLogger trace;
    trace.start(u"Converting report state to Unicode", 0);
    trace.writeNumberEntry(u"Old database record length", static_cast<int32_t>(m_lengths.databaseRecord));
    trace.writeNumberEntry(u"Old recurring formula length", static_cast<int32_t>(m_recurringOffset));
    trace.writeNumberEntry(u"Old constant formula length", static_cast<int32_t>(m_constantOffset));
    trace.writeNumberEntry(u"Old constant database length", static_cast<int32_t>(m_lengths.constantDatabase));
    // The conversion overwrites the offsets and lengths it starts from, so a second pass would add
    // the growth twice. An existing plan means that it has been started already.
    if (m_conversionPlan)
        return Status::Ok;
    DSLayoutChangeSet* plan = DSLayoutChangeSet::create();
    if (!plan)
        return ReportError(Status::MemoryFull);
    // The reference held on behalf of m_conversionPlan.
    plan->addReference();
    m_conversionPlan = plan;

    const auto added = [](uint32_t status) { return status == Status::Ok; };
    if (keepMask & KeepDatabaseRecords) {
        for (int32_t i = 0; i < m_databaseFields.getSize(); ++i) {
            DSDataFieldOffsetItem* item = m_databaseFields.item(i);
            RDFieldDefinition* field = item->getFieldDefinition();
            if (!field)
                continue;
            // Constant fields are listed apart because they lie in a record of their own, with its
            // own offsets. They are gathered in this step, so it has to run before the constant
            // database part below shifts their list.
            const bool constant = ReportStateSupport::IsConstantDatabaseField(field);
            const uint32_t status = constant ? plan->addConstantDatabaseField(field, item->getRecordOffset(), item)
                                             : plan->addDatabaseField(field, item->getRecordOffset(), item);
            if (!added(status))
                return status;
        }
        // SQL expressions share the database record with the fields above. They must be in the
        // plan before the single shift below, or the growth of a string would not reach the values
        // behind it.
        for (int32_t i = 0; i < m_sqlExpressionFields.getSize(); ++i) {
            DSSQLExpressionFieldOffsetItem* item = m_sqlExpressionFields.item(i);
            if (RDFieldDefinition* field = item->getFieldDefinition()) {
                if (const uint32_t status = plan->addDatabaseField(field, item->getRecordOffset(), item))
                    return status;
            }
        }
        // Above the details the server's summaries are database values.
        for (int32_t i = 0; !m_reachesDetails && i < m_summaryFields.getSize(); ++i) {
            DSSummaryFieldOffsetItem* item = m_summaryFields.item(i);
            if (RDFieldDefinition* field = item->getFieldDefinition()) {
                if (const uint32_t status = plan->addDatabaseField(field, item->getRecordOffset(), item))
                    return status;
            }
        }
        const uint32_t shift = shiftList(*plan, plan->getDatabaseFieldCount(), &DSLayoutChangeSet::getDatabaseField);
        // The old length is taken before the member is changed. The record grows by the shift and
        // one byte more: length 100 with a shift of 10 becomes 111. The recurring formula record
        // is treated the same way, while both constant records grow by the shift alone.
        plan->databaseLengths.oldLength = m_lengths.databaseRecord;
        m_lengths.databaseRecord += shift + 1;
        plan->databaseLengths.newLength = m_lengths.databaseRecord;
    }
    // No values are added here: the list was filled while the database fields were sorted above,
    // and this step only moves them and records the lengths.
    if (keepMask & KeepConstantDatabase) {
        const uint32_t shift = shiftList(*plan, plan->getConstantDatabaseFieldCount(),
            &DSLayoutChangeSet::getConstantDatabaseField);
        plan->constantDatabaseLengths.oldLength = m_lengths.constantDatabase;
        m_lengths.constantDatabase += shift;
        plan->constantDatabaseLengths.newLength = m_lengths.constantDatabase;
    }
    if (keepMask & KeepConstantFormulas) {
        for (int32_t i = 0; i < m_constantFormulas.getSize(); ++i) {
            DSFormulaFieldOffsetItem* item = m_constantFormulas.item(i);
            if (RDFieldDefinition* field = item->getFieldDefinition()) {
                if (const uint32_t status = plan->addConstantFormulaField(field, item->getRecordOffset(), item))
                    return status;
            }
        }
        const uint32_t shift = shiftList(*plan, plan->getConstantFormulaFieldCount(),
            &DSLayoutChangeSet::getConstantFormulaField);
        plan->constantFormulaLengths.oldLength = m_constantOffset;
        m_constantOffset += shift;
        plan->constantFormulaLengths.newLength = m_constantOffset;
    }
    if (keepMask & KeepRecurringFormulas) {
        for (int32_t i = 0; i < m_recurringFormulas.getSize(); ++i) {
            DSFormulaFieldOffsetItem* item = m_recurringFormulas.item(i);
            if (RDFieldDefinition* field = item->getFieldDefinition()) {
                if (const uint32_t status = plan->addRecurringFormulaField(field, item->getRecordOffset(), item))
                    return status;
            }
        }
        // Field numbers can have gaps, so the item count alone may be too small. Three items
        // numbered 0, 2 and 5 need six bits, because the last one's present bit has index 5.
        plan->recurringFormulaNullBits = std::max<uint32_t>(static_cast<uint32_t>(m_recurringFormulas.getSize()),
            highestNullIndexPlusOne(m_recurringFormulas));
        const uint32_t shift = shiftList(*plan, plan->getRecurringFormulaFieldCount(),
            &DSLayoutChangeSet::getRecurringFormulaField);
        plan->recurringFormulaLengths.oldLength = m_recurringOffset;
        m_recurringOffset += shift + 1;
        plan->recurringFormulaLengths.newLength = m_recurringOffset;
    }
    // Comes after both shifts, so that the items already carry their new offsets when the sort
    // information is built. It is left out if neither of these two records was kept.
    if (keepMask & (KeepDatabaseRecords | KeepRecurringFormulas)) {
        if (const uint32_t status = buildSortInfo())
            return status;
    }
    trace.writeNumberEntry(u"New database record length", static_cast<int32_t>(m_lengths.databaseRecord));
    trace.writeNumberEntry(u"New recurring formula length", static_cast<int32_t>(m_recurringOffset));
    trace.writeNumberEntry(u"New constant formula length", static_cast<int32_t>(m_constantOffset));
    return Status::Ok;
}

// Describes one kind of saved buffer from the plan, with old and new offsets side by side. It
// needs convertToUnicodeLayout to have run: without a plan the answer is NotSupported, as for an
// unknown kind, and `layout` is left empty.
uint32_t DSReportState::getSavedBufferLayout(uint32_t kind, DSSavedBufferLayout& layout) const
{
    layout = DSSavedBufferLayout();
    const DSLayoutChangeSet* plan = m_conversionPlan;
    if (!plan)
        return ReportError(Status::NotSupported);
    try {
        switch (kind) {
        case DatabaseRowBuffer:
            describeList(*plan, plan->getDatabaseFieldCount(), &DSLayoutChangeSet::getDatabaseField, layout);
            layout.bitmapCount = static_cast<uint32_t>(plan->getDatabaseFieldCount());
            return Status::Ok;
        case RecurringFormulaBuffer:
            describeList(*plan, plan->getRecurringFormulaFieldCount(), &DSLayoutChangeSet::getRecurringFormulaField,
                layout);
            // Differs from the other kinds, whose bitmap count is their number of plan entries:
            // here the count made during the conversion allows for gaps in the field numbers.
            layout.bitmapCount = plan->recurringFormulaNullBits;
            return Status::Ok;
        case ConstantDatabaseBuffer:
            describeList(*plan, plan->getConstantDatabaseFieldCount(), &DSLayoutChangeSet::getConstantDatabaseField,
                layout);
            layout.bitmapCount = static_cast<uint32_t>(plan->getConstantDatabaseFieldCount());
            return Status::Ok;
        case ConstantFormulaBuffer:
            describeList(*plan, plan->getConstantFormulaFieldCount(), &DSLayoutChangeSet::getConstantFormulaField,
                layout);
            layout.bitmapCount = static_cast<uint32_t>(plan->getConstantFormulaFieldCount());
            return Status::Ok;
        default:
            return ReportError(Status::NotSupported);
        }
    } catch (const std::bad_alloc&) {
        // Drops the fields described before memory ran out, so the caller never gets a partial
        // layout along with the error.
        layout = DSSavedBufferLayout();
        return ReportError(Status::MemoryFull);
    }
}
