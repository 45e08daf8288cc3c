/*
 * Turns the value a record is grouped on into the text that names the group. The first
 * GroupNameText reads up to three fields of the record through readGroupValue: the condition
 * field, the order formula and the custom name formula. FormatGroupValueText then chooses from
 * these which text applies, and the second GroupNameText wraps the result in a cached value.
 * Missing fields and null values are not failures; they lead on to another text or to an empty
 * one.
 */
#include "data/records/GroupNameText.h"

#include "data/records/DSRecord.h"
#include "data/records/DSTextDataValue.h"
#include "data/records/RecordSlots.h"
#include "data/records/RecordStatus.h"
#include "data/values/CompareDataValues.h"
#include "data/values/DSValueTextServices.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDGroupOptions.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The grouping kinds whose group names are the caller's text.
bool takesCallersGroupText(int32_t groupingKind)
{
    return groupingKind == 1 || groupingKind == 5;
}

// The type `value` compares as; -1 for a value without a field.
int32_t groupValueType(DSDataValue* value)
{
    const auto* field = dynamic_cast<const DSFieldDataValue*>(value);
    return field ? field->getComparedType() : -1;
}

// The value of `field` in `record` and its bytes (none for a null value).
uint32_t readGroupValue(DSRecord& record, RDFieldDefinitionInterface* field, DSFieldDataValue*& value,
    const void*& bytes)
{
    value = nullptr;
    bytes = nullptr;
    if (!field)
        return Status::Ok;
    uint32_t status = record.getFieldValue(field->asFieldDefinition(), value);
    if (!status && value)
        status = value->getValuePointer(bytes);
    return status ? ReportError(DSRecordStatus::GroupNameTextFailed, status) : Status::Ok;
}

// The terminated text at `bytes`, read byte by byte: a text in a record
// slot need not be aligned.
CString groupTextOf(const void* bytes)
{
    const uint32_t size = BoundedTextSize(bytes, 0x7FFFFFFE);
    // The size counts the terminator: 8 bytes give 8 / 2 - 1 = 3 characters.
    std::u16string text(size ? size / 2 - 1 : 0, u'\0');
    std::memcpy(text.data(), bytes, text.size() * 2);
    return CString(std::move(text));
}

} // namespace

uint32_t FormatGroupValueText(CString& text, const double* kindNumber, DSDataValue* value, const CString* altText,
    const RDGroupOptions& group, const RDFieldFormat* format)
{
    text.Empty();
    int32_t kind = 2;
    if (kindNumber) {
        // Cut toward zero: 250 gives 2, -250 gives -2 and -50 gives 0. The range test must come
        // before the cast, which is undefined for NaN or a number too large for the integer.
        const double number = std::trunc(*kindNumber / 100);
        // A number no kind stands for names no group.
        kind = std::isfinite(number) && std::fabs(number) < 0x40000000 ? static_cast<int32_t>(number) : 1;
    }
    switch (kind) {
    case -1:
        text = group.getTopNOthersName();
        return Status::Ok;
    case 0:
        text = group.getSpecifiedOthersName();
        return Status::Ok;
    case 1:
        return Status::Ok;
    case 2:
        break;
    default: {
        const RDValueRangeList* named = group.getValueRangeList();
        const int32_t count = named ? named->getCount() : 0;
        // With three named groups, -4 gives index 0 and -2 gives index 2. Anything else, such as 3
        // giving 7 or -5 giving -1, falls outside the list and leaves the text empty.
        const int32_t index = count + kind + 1;
        if (index >= 0 && index < count)
            text = named->ranges.range(index)->name;
        return Status::Ok;
    }
    }
    // Asked before `value` is looked at, so a null group value still gets the caller's text.
    if (takesCallersGroupText(group.getGroupingKind())) {
        if (altText)
            text = *altText;
        return Status::Ok;
    }
    if (!value)
        return Status::Ok;
    const void* bytes = nullptr;
    if (const uint32_t status = value->getValuePointer(bytes))
        return ReportError(DSRecordStatus::GroupNameTextFailed, status);
    if (!bytes)
        return Status::Ok;
    if (groupValueType(value) == DSValueType::String) {
        text = groupTextOf(bytes);
        return Status::Ok;
    }
    // The four-argument overload does the formatting; this is no recursion. A text it left half
    // made is emptied before the failure is returned.
    if (const uint32_t status = FormatGroupValueText(*value, group.getCondition(), format, text)) {
        text.Empty();
        return ReportError(DSRecordStatus::GroupNameTextFailed, status);
    }
    return Status::Ok;
}

uint32_t GroupNameText(DSRecord& record, const RDGroupOptions& group, const RDFieldFormat* format, CString& text)
{
    text.Empty();
    DSFieldDataValue* value = nullptr;
    const void* bytes = nullptr;
    if (const uint32_t status = readGroupValue(record, group.getConditionField(), value, bytes))
        return status;
    const int32_t groupingKind = group.getGroupingKind();
    // A string of kind 0 needs neither formula; the long way round would reach the same text after
    // reading the value again.
    if (groupingKind == 0 && bytes && groupValueType(value) == DSValueType::String) {
        text = groupTextOf(bytes);
        return Status::Ok;
    }
    double number = 0;
    const double* kindNumber = nullptr;
    if (groupingKind >= 3) {
        DSFieldDataValue* order = nullptr;
        const void* orderBytes = nullptr;
        RDFieldDefinitionInterface* orderField = group.getOrderFormulaField();
        if (const uint32_t status = readGroupValue(record, orderField, order, orderBytes))
            return status;
        // Bytes are present only if the order formula field was, which is what lets it be
        // dereferenced here. Without them `kindNumber` stays null and counts as kind 2.
        if (orderBytes) {
            number = ValueToNumber(orderField->getValueType(), orderBytes);
            kindNumber = &number;
        }
    }
    CString custom;
    const CString* altText = nullptr;
    if (takesCallersGroupText(groupingKind)) {
        DSFieldDataValue* name = nullptr;
        const void* nameBytes = nullptr;
        if (const uint32_t status = readGroupValue(record, group.getCustomNameFormula(), name, nameBytes))
            return status;
        // A custom name that is null or no string leaves `altText` null, which stands for no
        // caller's text, not for a failure.
        if (nameBytes && IsStringValueType(groupValueType(name))) {
            custom = groupTextOf(nameBytes);
            altText = &custom;
        }
    }
    return FormatGroupValueText(text, kindNumber, value, altText, group, format);
}

uint32_t GroupNameText(DSRecord& record, const RDGroupOptions& group, const RDFieldFormat* format,
    RDFieldDefinition* groupNameField, DSCachedDataValue*& value)
{
    value = nullptr;
    CString text;
    if (const uint32_t status = GroupNameText(record, group, format, text))
        return status;
    if (text.IsEmpty())
        return Status::Ok;
    DSTextDataValue* made = nullptr;
    // make copies the text, so the local one may go afterwards. Its own code is replaced: a
    // failure leaves here as MemoryFull.
    if (DSTextDataValue::make(groupNameField, text.GetString(), made))
        return ReportError(Status::MemoryFull);
    value = made;
    return Status::Ok;
}
