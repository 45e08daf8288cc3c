/*
 * Hands each question to m_record and returns its answer unchanged, keeping nothing between calls.
 * The methods with an out-parameter reset it and then forward, so without a record they return 0
 * beside a null value or a level of 0.
 */
#include "report/formulas/FormulaGridCellSource.h"

FLFormulaState* FormulaGridCellSource::getFormulaState()
{
    return m_record ? m_record->getFormulaState() : nullptr;
}

uint32_t FormulaGridCellSource::getPreviousFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values)
{
    // Reset before the record is tested: with no record nothing else writes the pointer, and the
    // caller would otherwise go on with one left from an earlier call.
    values = nullptr;
    return m_record ? m_record->getPreviousFieldValueList(field, values) : 0;
}

uint32_t FormulaGridCellSource::getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    value = nullptr;
    return m_record ? m_record->getPreviousFieldValue(field, value) : 0;
}

uint32_t FormulaGridCellSource::getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values)
{
    values = nullptr;
    return m_record ? m_record->getFieldValueList(field, values) : 0;
}

uint32_t FormulaGridCellSource::getFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    value = nullptr;
    return m_record ? m_record->getFieldValue(field, value) : 0;
}

uint32_t FormulaGridCellSource::getNextFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values)
{
    values = nullptr;
    return m_record ? m_record->getNextFieldValueList(field, values) : 0;
}

uint32_t FormulaGridCellSource::getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    value = nullptr;
    return m_record ? m_record->getNextFieldValue(field, value) : 0;
}

bool FormulaGridCellSource::isInRepeatedGroupHeader()
{
    // The && stops at a null record, so a cell without a record counts as not repeated.
    return m_record && m_record->isInRepeatedGroupHeader();
}

bool FormulaGridCellSource::isOnFirstRecord()
{
    return m_record && m_record->isOnFirstRecord();
}

bool FormulaGridCellSource::isOnLastRecord()
{
    return m_record && m_record->isOnLastRecord();
}

uint32_t FormulaGridCellSource::getDrillDownGroupLevel(uint16_t& level)
{
    // Cleared first so that a missing record reads as level 0 and not as whatever the caller's
    // variable held.
    level = 0;
    return m_record ? m_record->getDrillDownGroupLevel(level) : 0;
}

uint32_t FormulaGridCellSource::getJobId()
{
    return m_record ? m_record->getJobId() : 0;
}
