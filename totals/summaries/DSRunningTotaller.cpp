/*
 * Runs a set of running totals over the records, one accumulateRecord call per record. For each
 * running total it tests the reset condition, clears the total if it holds, refills the divisor of
 * a percentage by walking a second context ahead, and then feeds the record if the evaluate
 * condition holds. The condition tests work from the current record, the previous one and the
 * group marks. initialize or assign must first have found a summary; until then records are
 * ignored and results are null.
 */
#include "totals/summaries/DSRunningTotaller.h"

#include "data/records/DSDataContext.h"
#include "data/records/DSRecord.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSSummaryInfo.h"

#include <cstring>

namespace {

// The bytes of `field` on `record`: whether there is a value object with
// bytes, and the value object (null: none).
DSFieldDataValue* presentValue(DSRecord* record, RDFieldDefinition* field, bool& failed)
{
    failed = false;
    if (!record || !field)
        return nullptr;
    DSFieldDataValue* value = nullptr;
    if (record->getFieldValue(field, value) != Status::Ok) {
        // A failed read is told apart from a null value, since a null can count as a change and a
        // failure must not.
        failed = true;
        return nullptr;
    }
    const void* bytes = nullptr;
    if (!value || value->getValuePointer(bytes) != Status::Ok || !bytes)
        return nullptr;
    return value;
}

bool fieldChanged(RDFieldDefinition* field, DSDataContextInterface& context)
{
    bool failed = false;
    DSFieldDataValue* current = presentValue(context.getCurrentRecord(), field, failed);
    if (failed)
        return false;
    // The first record has nothing before it, so its field counts as changed if it has a value: a
    // running total that resets on a change also resets there.
    DSFieldDataValue* previous = context.isFirstRecord() ? nullptr : presentValue(context.getPreviousRecord(), field, failed);
    if (failed)
        return false;
    if (!current || !previous)
        return (current != nullptr) != (previous != nullptr);
    bool equal = false;
    if (current->isEqualValue(previous, equal) != Status::Ok)
        return false;
    return !equal;
}

// Outer groups have the smaller levels. For level 2, a record that opens level 1 counts, since
// group 2 starts anew with it, while one that opens only level 3 does not.
bool groupOpens(uint16_t level, const DSDataContextInterface& context)
{
    const DSRecordGroupMarks marks = context.getGroupMarks();
    return marks.groupStart && marks.groupStartLevel <= level;
}

bool groupCloses(uint16_t level, const DSDataContextInterface& context)
{
    const DSRecordGroupMarks marks = context.getGroupMarks();
    return marks.groupEnd && marks.groupEndLevel <= level;
}

bool formulaIsTrue(RDFormulaFieldDefinition* formula, DSDataContextInterface& context)
{
    if (!formula)
        return false;
    // A formula of this kind is evaluated here before its value is read from the record; a failed
    // evaluation counts as false.
    if (formula->isWhilePrintingRecords() && context.evaluateFormula(formula) != Status::Ok)
        return false;
    bool failed = false;
    DSFieldDataValue* value = presentValue(context.getCurrentRecord(), formula, failed);
    if (!value || formula->getValueType() != DSValueType::Boolean)
        return false;
    const void* bytes = nullptr;
    (void)value->getValuePointer(bytes);
    int16_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word != 0;
}

uint32_t conditionKind(const RDRTotalConditionRef* condition)
{
    return condition ? condition->getConditionKind() : RDRTotalConditionRef::NoCondition;
}

const RDRunningTotalFieldDefinition* runningTotalOf(const DSSummaryInfo* info)
{
    return dynamic_cast<const RDRunningTotalFieldDefinition*>(info ? info->getSummaryField() : nullptr);
}

} // namespace

DSRunningTotaller::DSRunningTotaller(const DSRunningTotaller& other)
    : CSObject()
{
    *this = other;
}

DSRunningTotaller& DSRunningTotaller::operator=(const DSRunningTotaller& other)
{
    m_union = other.m_union;
    m_ready = other.m_ready;
    return *this;
}

void DSRunningTotaller::releaseUse()
{
    if (m_useCount == 0 || --m_useCount == 0)
        delete this;
}

uint32_t DSRunningTotaller::initialize(DSSummaryInfoList* list)
{
    if (const uint32_t status = m_union.initialize(list))
        return status;
    m_ready = m_union.getSummaryCount() > 0 ? 1 : 0;
    return m_ready ? Status::Ok : ReportError(Status::NotImplemented);
}

bool DSRunningTotaller::assign(const DSRunningTotalSummaryUnion& other)
{
    m_union = other;
    m_ready = m_union.getSummaryCount() > 0 ? 1 : 0;
    return m_ready != 0;
}

uint32_t DSRunningTotaller::getResultValue(const RDFieldDefinition* runningTotal, DSCachedDataValue*& value)
{
    value = nullptr;
    return m_ready ? m_union.getResultValue(runningTotal, value) : Status::Ok;
}

bool DSRunningTotaller::conditionHolds(const RDRTotalConditionRef* condition, DSDataContextInterface& context)
{
    // conditionKind answers NoCondition for a null pointer, so the cases below that use the
    // condition have one.
    switch (conditionKind(condition)) {
    case RDRTotalConditionRef::NoCondition:
        // Only an evaluate condition asks this: every record counts.
        return true;
    case RDRTotalConditionRef::OnChangeOfField:
        return fieldChanged(condition->getField(), context);
    case RDRTotalConditionRef::OnChangeOfGroup:
        return groupOpens(condition->getGroupNumber(), context);
    case RDRTotalConditionRef::OnFormula:
        return formulaIsTrue(condition->getFormula(), context);
    default:
        return false;
    }
}

// Adds the records from the current one to the end of its span to the base, on a context of its
// own so that the caller's pass keeps its place. The current record is counted before any end
// test, because it is the one that starts the span.
uint32_t DSRunningTotaller::readAhead(const RDRunningTotalFieldDefinition& runningTotal, uint16_t baseIndex,
    DSDataContextInterface& context)
{
    std::unique_ptr<DSDataContextInterface> ahead;
    if (const uint32_t status = context.openAtCurrentPosition(ahead))
        return status;
    if (!ahead)
        return ReportError(Status::MemoryFull);
    DSSummaryUnion& base = m_union.getBaseUnion();
    const RDRTotalConditionRef* reset = runningTotal.getResetCondition();
    const uint32_t kind = conditionKind(reset);
    while (DSRecord* record = ahead->getCurrentRecord()) {
        if (conditionHolds(runningTotal.getEvaluateCondition(), *ahead)) {
            if (const uint32_t status = base.accumulate(baseIndex, *record, false))
                return status;
        }
        // The record that closes the group still belongs to the span, so this test follows the
        // accumulation and precedes the next read.
        if (kind == RDRTotalConditionRef::OnChangeOfGroup && groupCloses(reset->getGroupNumber(), *ahead))
            break;
        if (ahead->isLastRecord())
            break;
        // A field change or a true formula shows on the first record of the next span, so those
        // kinds are tested after the read and before that record is added: for field values A, A,
        // B the base gets the two A records.
        if (const uint32_t status = ahead->readNextRecord())
            return status;
        // The next span starts where the reset condition holds again.
        if ((kind == RDRTotalConditionRef::OnChangeOfField || kind == RDRTotalConditionRef::OnFormula) &&
            conditionHolds(reset, *ahead))
            break;
    }
    return Status::Ok;
}

uint32_t DSRunningTotaller::accumulateRecord(DSDataContextInterface& context)
{
    if (!m_ready)
        return Status::Ok;
    DSRecord* record = context.getCurrentRecord();
    if (!record)
        return ReportError(Status::NotSupported);
    DSSummaryUnion& base = m_union.getBaseUnion();
    const bool first = context.isFirstRecord();
    for (uint16_t i = 0; i < m_union.getSummaryCount(); ++i) {
        DSSummaryInfoList* list = m_union.getInfoList();
        const RDRunningTotalFieldDefinition* runningTotal = runningTotalOf(list->getAt(i));
        if (!runningTotal)
            continue;
        // The base union lists percentages only, so its index can differ from i: if only the third
        // of three totals is a percentage, i is 2 and baseIndex is 0.
        uint16_t baseIndex = 0;
        const bool hasBase = base.getInfoList() && base.findIndex(runningTotal, baseIndex) == Status::Ok;
        // conditionHolds answers true for no condition, which here would reset the total on every
        // record, so that kind is ruled out first.
        const bool resets = conditionKind(runningTotal->getResetCondition()) != RDRTotalConditionRef::NoCondition &&
            conditionHolds(runningTotal->getResetCondition(), context);
        if (resets) {
            if (const uint32_t status = m_union.resetSummary(runningTotal, false))
                return status;
        }
        // A percentage's base is the span ahead: read at each reset, and on
        // the first record for every percentage (the whole pass for one
        // that never resets).
        if (hasBase && (resets || first)) {
            // A base left from an earlier pass is not added to.
            if (!resets) {
                if (const uint32_t status = base.resetSummary(runningTotal, false))
                    return status;
            }
            if (const uint32_t status = readAhead(*runningTotal, baseIndex, context))
                return status;
        }
        // Fed after the reset, so a resetting record counts in the new span: summing 10, 20, 5
        // with a reset on the third record gives 10, 30, 5.
        if (conditionHolds(runningTotal->getEvaluateCondition(), context)) {
            if (const uint32_t status = m_union.accumulate(i, *record, false))
                return status;
        }
    }
    return Status::Ok;
}
