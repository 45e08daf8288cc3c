#pragma once
// What older-version area records hold: a picture record per BLOB field,
// OLE, chart and map object, and a line-of-objects record per line of a
// section with the field-object records of the objects on that line.
#include "export/records/ExportRecord.h"
#include "export/records/ExportSectionRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDReportObject;
class RDSection;
struct ExportRecordContext;

// A picture's record, its top moved down by `offset`: 0, 5 for a null
// object, 2 when memory runs out.
[[nodiscard]] uint32_t CreatePictureRecord(
    std::unique_ptr<ExportRecord>& out, const RDReportObject* object, int32_t offset);

// Per object of a section (in list order): its line position, top, left
// and height; a top of -1 marks an object placed already, or one not to
// place (the objects that are no field or text object).
struct SectionLineState {
    std::vector<int32_t> linePositions;
    std::vector<int32_t> tops;
    std::vector<int32_t> lefts;
    std::vector<int32_t> heights;
};

// The state of a section's objects before its first line: field and text
// objects with their line positions, tops (plus `offset`), lefts and
// heights; every other object -1 in all four.
SectionLineState MakeSectionLineState(const std::vector<SectionLineObject>& objects, int32_t offset);

// The line ending at `lineBottom`: the objects not yet placed whose line
// position is above it, else those above the next line's bottom that are
// at least as near to this one; they are marked placed, and their
// field-object records are listed in section order (by left position
// when the context's sort flag is set). 0, 5 for a null section, 2 or a
// field-object record's failure.
[[nodiscard]] uint32_t CreateLineOfObjectsRecord(std::unique_ptr<ExportRecord>& out, const RDSection* section,
    int32_t lineHeight, int32_t lineBottom, SectionLineState& state, int32_t offset, ExportRecordContext& context);
