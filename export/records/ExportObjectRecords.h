#pragma once
// The records of a section and of its report objects: the object record
// with its object-format, border and kind record (field format info,
// text, line or box, or an empty record for pictures), the text record
// with its paragraphs, elements, text runs and tab stops.
#include "export/records/ExportSectionRecords.h"

#include <cstdint>
#include <memory>

class RDReportObject;
class RDSection;
class RDTextObject;
struct ExportRecordContext;

// The object kinds of object records, in the order objects are asked.
enum class ExportObjectKind : uint16_t {
    Field = 0,
    BlobField = 1,
    Text = 2,
    Line = 3,
    Box = 4,
    Ole = 5,
    Subreport = 6,
    Grid = 7,
    Chart = 8,
    Map = 9,
    OlapHeading = 10,
};
// False for an object of no kind the records know (its kind stays 0).
bool ExportObjectKindOf(const RDReportObject& object, ExportObjectKind& kind);

// 0, 5 for a null object or out, 2 when memory runs out (out null).
[[nodiscard]] uint32_t CreateObjectFormatRecord(std::unique_ptr<ExportRecord>& out, const RDReportObject* object);
// The record as constructed: shown, kept together, vertical alignment 6,
// the rest 0 (the supervisor refills it per record). 0, or 2.
[[nodiscard]] uint32_t CreateEmptyObjectFormatRecord(std::unique_ptr<ExportRecord>& out);
[[nodiscard]] uint32_t CreateBorderRecord(std::unique_ptr<ExportRecord>& out, const RDReportObject* object);
// A text object's paragraphs; every paragraph but the last ends in a line
// feed, a field element at its end getting one more element for it.
[[nodiscard]] uint32_t CreateTextRecord(
    std::unique_ptr<ExportRecord>& out, const RDTextObject* text, ExportRecordContext& context);
// The object record with all its sub-records (a subreport's report record
// among them); a cross-tab's kind record is its grid object record.
[[nodiscard]] uint32_t CreateObjectRecord(
    std::unique_ptr<ExportRecord>& out, const RDReportObject* object, ExportRecordContext& context);
// A section's record: its height, its options record (placed by `place`)
// and one object record per object in list order.
[[nodiscard]] uint32_t CreateSectionRecord(std::unique_ptr<ExportRecord>& out, const RDSection* section,
    const ExportSectionPlace& place, ExportRecordContext& context);
