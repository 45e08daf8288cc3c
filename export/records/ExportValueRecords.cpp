#include "export/records/ExportValueRecords.h"

#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "foundation/errors/StatusCodes.h"

#include <new>
#include <string>
#include <vector>

namespace {

constexpr uint32_t TextFields[] = {XR_ExportFormattedValueRecord_second, XR_ExportFormattedValueRecord_empty14,
    XR_ExportFormattedValueRecord_eighth, XR_ExportFormattedValueRecord_text, XR_ExportFormattedValueRecord_tenth,
    XR_ExportFormattedValueRecord_empty40, XR_ExportFormattedValueRecord_fifth};

void clearNumbers(ExportRecord& record)
{
    for (uint32_t offset = 2; offset + 4 <= XR_FORMATTED_VALUE_SIZE; offset += 4)
        record.set(offset, 4, 0);
    record.set(XR_ExportFormattedValueRecord_third, 4, 1);
    record.set(XR_ExportFormattedValueRecord_sixth, 4, 1);
}

void clear(ExportRecord& record)
{
    clearNumbers(record);
    for (uint32_t offset : TextFields)
        record.clearReference(offset);
}

uint32_t length(const std::u16string& text)
{
    return static_cast<uint32_t>(text.size());
}

} // namespace

uint32_t CreateFormattedValueRecord(std::unique_ptr<ExportRecord>& out)
{
    out.reset();
    try {
        auto record = std::make_unique<ExportRecord>(XR_FORMATTED_VALUE_SIZE);
        clear(*record);
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

namespace {

// Every text is set again in place of the one before, so that a record
// refilled for each value keeps its entries and their storage, and every
// number is written once with its value, so that what did not change
// stays unchanged for the next republish.
uint32_t fill(ExportRecord& record, const NumberTextParts& parts, uint32_t alignment, const char16_t* first)
{
    for (uint32_t offset : TextFields)
        record.set(offset, 4, 0);
    record.set(XR_ExportFormattedValueRecord_first, 4, length(parts.fixedLeadingReserve));
    record.setSigned16(XR_ExportFormattedValueRecord_third, static_cast<int16_t>(parts.fixedLeadingOutsideSign));
    record.set(XR_ExportFormattedValueRecord_fourth, 4, length(parts.fixedTrailingReserve));
    record.setSigned16(XR_ExportFormattedValueRecord_sixth, static_cast<int16_t>(parts.fixedTrailingOutsideSign));
    record.set(XR_ExportFormattedValueRecord_seventh, 4, length(parts.floatingLeadingReserve));
    record.set(XR_ExportFormattedValueRecord_ninth, 4, length(parts.floatingTrailingReserve));
    record.set(XR_ExportFormattedValueRecord_layoutKind, 2, alignment <= 3 ? alignment : 0);
    try {
        if (record.setText(XR_ExportFormattedValueRecord_second, parts.fixedLeadingText.c_str()) != Status::Ok
            || record.setText(XR_ExportFormattedValueRecord_fifth, parts.fixedTrailingText.c_str()) != Status::Ok
            || record.setText(XR_ExportFormattedValueRecord_eighth, parts.floatingLeadingText.c_str()) != Status::Ok
            || record.setText(XR_ExportFormattedValueRecord_tenth, parts.floatingTrailingText.c_str()) != Status::Ok
            || record.setText(XR_ExportFormattedValueRecord_empty14, u"") != Status::Ok
            || record.setText(XR_ExportFormattedValueRecord_empty40, u"") != Status::Ok
            || record.setText(XR_ExportFormattedValueRecord_text, first) != Status::Ok)
            return XR_NO_MEMORY;
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

} // namespace

uint32_t FillFormattedValueRecord(ExportRecord& record, const PFFormattedFieldValue& value)
{
    try {
        return fill(record, value.getParts(), value.getAlignment(), value.getFirstLineText());
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
}

namespace {

const NumberTextParts& noParts()
{
    static const NumberTextParts none;
    return none;
}

// The bytes a text alone leaves in a value record.
std::vector<uint8_t> textOnlyBytes()
{
    ExportRecord record(XR_FORMATTED_VALUE_SIZE);
    (void)fill(record, noParts(), 0, u"");
    return record.bytes();
}

// Whether `record` holds all that a fill with a text alone leaves but the
// text: then the text is all that the next such fill changes.
bool holdsTextOnlyFill(const ExportRecord& record)
{
    static const std::vector<uint8_t> bytes = textOnlyBytes();
    if (record.bytes() != bytes)
        return false;
    for (uint32_t offset : TextFields) {
        if (offset == XR_ExportFormattedValueRecord_text)
            continue;
        const std::u16string* text = record.getText(offset);
        if (!text || !text->empty())
            return false;
    }
    return true;
}

// Every value of a record export is a text alone, into one record: the
// record's mark says it still holds the last such fill, else its bytes
// and texts are compared. `setText` puts the text in such a record.
template <typename SetText>
uint32_t fillText(ExportRecord& record, const char16_t* text, SetText setText)
{
    uint32_t status = Status::Ok;
    if (record.isUnchangedSinceMark() || holdsTextOnlyFill(record)) {
        try {
            status = setText();
        } catch (const std::bad_alloc&) {
            status = XR_NO_MEMORY;
        }
    } else {
        status = fill(record, noParts(), 0, text);
    }
    if (status == Status::Ok)
        record.mark();
    return status;
}

} // namespace

uint32_t FillFormattedValueText(ExportRecord& record, const char16_t* text)
{
    return fillText(record, text, [&] { return record.setText(XR_ExportFormattedValueRecord_text, text); });
}

uint32_t FillFormattedValueText(ExportRecord& record, std::u16string& text)
{
    return fillText(
        record, text.c_str(), [&] { return record.exchangeText(XR_ExportFormattedValueRecord_text, text); });
}

uint32_t FillFormattedValueRecord(ExportRecord& record, const void* raw, size_t size)
{
    clear(record);
    return record.setBytes(XR_ExportFormattedValueRecord_text, static_cast<const uint8_t*>(raw), size);
}

uint32_t CreateRecordPositionRecord(std::unique_ptr<ExportRecord>& out)
{
    out.reset();
    try {
        out = std::make_unique<ExportRecord>(XR_RECORD_POSITION_SIZE);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

void FillRecordPositionRecord(
    ExportRecord& record, uint32_t recordNumber, uint16_t groupHeaders, uint16_t groupFooters, bool lastRecord)
{
    record.set(XR_RecordPosition_recordNumber, 4, recordNumber);
    record.set(XR_RecordPosition_groupHeaders, 2, groupHeaders);
    record.set(XR_RecordPosition_groupFooters, 2, groupFooters);
    record.set(XR_RecordPosition_lastRecord, 4, lastRecord ? 1 : 0);
}
