/*
 * Answers a formula's request for a previous, current or next field value from the record the data
 * context stands on. All three go through valueIn, which turns what the context finds into one
 * evaluation value held here. The pointer handed out is good only until the next request, which
 * resets that value first.
 */
#include "formatting/adapters/PFRecordFormulaSource.h"

#include "data/records/DSDataContext.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueEvalConversion.h"
#include "formula/values/FLEvalValue.h"

PFRecordFormulaSource::PFRecordFormulaSource(FormulaDataSource& dataSource, DSDataContext* context)
    : FormulaRecordForwarder(&dataSource), m_context(context)
{
}

PFRecordFormulaSource::~PFRecordFormulaSource() = default;

uint32_t PFRecordFormulaSource::getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    return valueIn(DSDataContext::PreviousRecord, field, value);
}

uint32_t PFRecordFormulaSource::getFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    return valueIn(DSDataContext::CurrentRecord, field, value);
}

uint32_t PFRecordFormulaSource::getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    return valueIn(DSDataContext::NextRecord, field, value);
}

uint32_t PFRecordFormulaSource::valueIn(int32_t which, RDFieldDefinition* field, FLEvalValue*& value)
{
    value = nullptr;
    m_value.reset();
    if (!m_context)
        return 0;
    DSFieldDataValue* found = nullptr;
    bool owned = false;
    if (const uint32_t status = m_context->getFieldValue(field, found, which, owned))
        return status;
    if (!found)
        return 0;
    // Convert before the release, which may end an owned value; test the status after it, so that
    // a failed conversion also gives back its use.
    const uint32_t status = MakeEvalValue(*found, m_value);
    if (owned)
        found->release();
    if (status)
        return status;
    value = m_value.get();
    return 0;
}
