/*
 * Delegates by reading m_record afresh on each call, so a source set with setRecordSource takes
 * effect from the next question on. Out-parameters are reset before the null test, which makes a
 * missing source look like a successful call that found nothing.
 */
#include "report/formulas/FormulaRecordForwarder.h"

FLFormulaState* FormulaRecordForwarder::getFormulaState()
{
    return m_record ? m_record->getFormulaState() : nullptr;
}

uint32_t FormulaRecordForwarder::getPreviousFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values)
{
    // Without a source the return value is 0, the same as for success, so the null list is the
    // caller's only sign that there is no value.
    values = nullptr;
    return m_record ? m_record->getPreviousFieldValueList(field, values) : 0;
}

uint32_t FormulaRecordForwarder::getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    value = nullptr;
    return m_record ? m_record->getPreviousFieldValue(field, value) : 0;
}

uint32_t FormulaRecordForwarder::getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values)
{
    values = nullptr;
    return m_record ? m_record->getFieldValueList(field, values) : 0;
}

uint32_t FormulaRecordForwarder::getFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    value = nullptr;
    return m_record ? m_record->getFieldValue(field, value) : 0;
}

uint32_t FormulaRecordForwarder::getNextFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values)
{
    values = nullptr;
    return m_record ? m_record->getNextFieldValueList(field, values) : 0;
}

uint32_t FormulaRecordForwarder::getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    value = nullptr;
    return m_record ? m_record->getNextFieldValue(field, value) : 0;
}

bool FormulaRecordForwarder::isInRepeatedGroupHeader()
{
    // The null test has to come first; && then skips the call and yields false.
    return m_record && m_record->isInRepeatedGroupHeader();
}

bool FormulaRecordForwarder::isOnFirstRecord()
{
    return m_record && m_record->isOnFirstRecord();
}

bool FormulaRecordForwarder::isOnLastRecord()
{
    return m_record && m_record->isOnLastRecord();
}

uint32_t FormulaRecordForwarder::getDrillDownGroupLevel(uint16_t& level)
{
    // This write is the only one when there is no source, so the caller can read the level
    // whenever 0 comes back.
    level = 0;
    return m_record ? m_record->getDrillDownGroupLevel(level) : 0;
}

uint32_t FormulaRecordForwarder::getJobId()
{
    return m_record ? m_record->getJobId() : 0;
}
