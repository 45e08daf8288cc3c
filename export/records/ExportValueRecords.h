#pragma once
// The records the supervisor makes once and fills again for each value
// and record: the formatted value of a field and the record's position.
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportRecord.h"

#include <memory>
#include <string>
#include <vector>

class PFFormattedFieldValue;

// 10 and 52 at 1, everything else 0.
[[nodiscard]] uint32_t CreateFormattedValueRecord(std::unique_ptr<ExportRecord>& out);
// The value's parts in its order: per fixed leading, fixed trailing,
// floating leading and floating trailing symbol the character count of
// its reserve and its text (the fixed ones with their outside-sign flags),
// the first line at 26 and the alignment (0 to 3) as the line layout.
// 0, or 2 when memory runs out.
[[nodiscard]] uint32_t FillFormattedValueRecord(ExportRecord& record, const PFFormattedFieldValue& value);
// The same for a value that is only its text (no parts, alignment 0), up
// to its terminator; the caller's storage is only read, so a value's own
// text goes in with no copy between.
[[nodiscard]] uint32_t FillFormattedValueText(ExportRecord& record, const char16_t* text);
// The same taking `text` by ExportRecord::exchangeText where it can: `text`
// may be left holding the record's text before.
[[nodiscard]] uint32_t FillFormattedValueText(ExportRecord& record, std::u16string& text);
// FillFormattedValueText of `text` and the record's republish into
// `blocks` in one step, for a record that holds a text alone as this left
// it and stands in `blocks` as last republished: only the text's block is
// written. Its handle; 0 when that does not hold, and nothing is done then.
inline uint32_t RepublishFormattedValueText(
    ExportRecord& record, exportlibs::TableBuilder& table, const std::vector<uint32_t>& blocks, std::u16string& text)
{
    // A record written to since its fill may hold more than its text.
    if (!record.isUnchangedSinceMark())
        return 0;
    const uint32_t handle = record.republishText(table, blocks, XR_ExportFormattedValueRecord_text, text);
    if (handle)
        record.mark();
    return handle;
}
// Only a raw value: its bytes at 26, 1 at 10 and 52, the rest 0.
[[nodiscard]] uint32_t FillFormattedValueRecord(ExportRecord& record, const void* raw, size_t size);

// All 0 but the size.
[[nodiscard]] uint32_t CreateRecordPositionRecord(std::unique_ptr<ExportRecord>& out);
void FillRecordPositionRecord(
    ExportRecord& record, uint32_t recordNumber, uint16_t groupHeaders, uint16_t groupFooters, bool lastRecord);
