#pragma once
// How sections and areas are described to a format library: the
// section-options record with the drill-down adjustment, and for
// libraries below version 0x500 the area kind codes and the division of a
// section into lines of objects.
#include "export/records/ExportRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDReportObject;
class RDSection;
class RDSectionOptionsInstance;
struct ExportRecordContext;

// Where a section-options record belongs: the kind of its area pair (the
// kinds of RDSectionOptionsInstance), the pair's group number (1 for the
// outermost group), whether it is an area's own record, and the report's
// detail level.
struct ExportSectionPlace {
    uint32_t areaPairKind = 0;
    int32_t groupNumber = 0;
    bool areaRecord = false;
    int32_t detailLevel = 0;
};

// The record of design options with their formulas, adjusted for a
// drill-down export when the context's group depth limit is not 0. 0, 5
// for a null options, 2 when memory runs out (out stays null).
[[nodiscard]] uint32_t CreateSectionOptionsRecord(std::unique_ptr<ExportRecord>& out,
    const RDSectionOptionsInstance* options, const ExportSectionPlace& place, const ExportRecordContext& context);
// Refills the values from computed options (formula fields untouched),
// then adjusts for a depth limit above 0.
void FillSectionOptionsRecord(ExportRecord& record, const RDSectionOptionsInstance& computed,
    const ExportSectionPlace& place, uint16_t groupDepthLimit);
// Drill-down: report and page areas hidden; groups outside the depth
// hidden, the areas within it shown; the detail area shown from the
// detail level on. A dropped option's formula goes too.
void AdjustSectionOptionsForDrillDown(ExportRecord& record, const ExportSectionPlace& place, int32_t depthLimit);

// One record for several sections shown as one (older-version area
// records): empty when `empty` is set or there are no sections; else
// visible when any section is (1 for a `section` given alone), the page
// and keeping options of the last (or given) section or its area, the
// area's show-area option, the section's underlay, colour and formulas.
// 0, or 2 when memory runs out (out null).
[[nodiscard]] uint32_t CreateUnionSectionOptionsRecord(std::unique_ptr<ExportRecord>& out, const RDSection* section,
    const std::vector<const RDSection*>& sections, bool empty);

// The kind code of an older-version area record and whether its objects
// are built, kept in the context: the first report footer is 5, later ones
// 7; with a depth limit of 2 or more the first limit - 1 group headers
// (and apart from them the footers) carry no objects.
struct OlderAreaKind {
    uint16_t code = 0;
    bool objectsBuilt = false;
};
OlderAreaKind OlderAreaKindOf(uint32_t areaPairKind, bool header, ExportRecordContext& context);

// One object of a section as the line division sees it.
struct SectionLineObject {
    enum class Kind { FieldOrText, Picture, Other };
    Kind kind = Kind::Other;
    int32_t left = 0;
    int32_t top = 0;
    int32_t height = 0;
};
// A section's objects in list order: field and text objects, pictures
// (BLOB field, OLE, chart and map objects) and the others.
std::vector<SectionLineObject> SectionLineObjectsOf(const RDSection& section);

struct SectionLines {
    int32_t lineHeight = 0;
    int32_t lineCount = 0;
    int32_t pictureCount = 0;
};
// Without objects, max(1, h / 240) lines of 240; else lines of 240 when
// every object is a picture, of the smallest field or text height
// otherwise, and one line more when there is a picture.
SectionLines DivideSectionIntoLines(int32_t sectionHeight, const std::vector<SectionLineObject>& objects);
// Each field or text object's line position: the top (plus `offset`) of
// the first leader, by top, that overlaps it vertically; -1 for the other
// objects and for one that overlaps none. Touching objects do not overlap.
std::vector<int32_t> AssignLinePositions(const std::vector<SectionLineObject>& objects, int32_t offset);
