#pragma once
// What the summary insert commands share: the summary field definition
// found or made through the field manager, and the steps that place a
// field object for it in the footer of its area pair. The footer section
// is the first of the footer area that is not read-only (a section is
// added when there is none); a suppressed one is shown; unless the section
// is placed freely the object's baseline goes on its topmost guideline
// (the section's default guidelines are laid first when it has none).
// Each step is a sub-command or is taken back on undo, so that undo leaves
// the report exactly as it was.
#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <memory>

class RDAddSectionGuidelinesCommand;
class RDAreaPair;
class RDFieldDefinition;
class RDInsertFieldObjectCommand;
class RDInsertSectionCommand;
class RDReportDefinition;
class RDReportObject;
class RDReportDocument;
class RDSection;
class RDShowHideSectionCommand;
class RDSummaryFieldDefinition;

// The options besides field, operation, second field and argument that
// the field manager tells summaries apart by; passed through unchanged.
struct RDSummaryFieldOptions {
    uint16_t hierarchicalType = 0;
    int16_t percentageGroup = -1;
    int16_t percentageFlag = 0;
    uint16_t crossTabDirection = 0;
};

// An equal summary taken at `pair` (none: the report), or a new one added
// to the field manager; 28966 with the cause when it cannot be made.
[[nodiscard]] uint32_t findOrAddSummaryField(RDReportDefinition* definition, RDAreaPair* pair,
    RDFieldDefinition* field, int32_t operation, RDFieldDefinition* secondField, int32_t argument,
    const RDSummaryFieldOptions& options, RDSummaryFieldDefinition*& summary);
// Group number 1 to the group count: that group's pair (outermost first);
// any other number the report header and footer pair.
RDAreaPair* SummaryAreaPair(const RDReportDefinition& definition, int32_t groupNumber);
// The first field object of the report showing `field`, in area-pair
// order; none when there is none.
const RDReportObject* FindFieldObjectForField(const RDReportDefinition& definition,
    const RDFieldDefinition* field);
// The rectangle a new field object gets where nothing else places it: at
// the left edge, one inch wide and, with a font, as tall as its lines.
RECT DefaultFieldRectangle(int32_t fontHeight);
// Moves `rectangle` so that its bottom (with a font ascent above 0, the
// text's baseline) lies on `guideline`, keeping its height.
void AlignOnGuideline(RECT& rectangle, int32_t guideline, int32_t fontAscent);

class RDSummaryObjectPlacement {
public:
    RDSummaryObjectPlacement();
    ~RDSummaryObjectPlacement();
    RDSummaryObjectPlacement(const RDSummaryObjectPlacement&) = delete;
    RDSummaryObjectPlacement& operator=(const RDSummaryObjectPlacement&) = delete;

    // Places a field object for `summary` in the footer of `pair` at
    // `rectangle`, in `font` with `fontColour`; with `alignOnGuideline` the
    // rectangle goes on the section's topmost guideline unless the section
    // is placed freely. The sub-commands made stay here.
    [[nodiscard]] uint32_t perform(RDReportDocument* document, RDAreaPair* pair, RDSummaryFieldDefinition* summary,
        const LOGFONTW& font, RECT rectangle, uint32_t fontColour, bool alignOnGuideline);
    // Each step taken back, last first; the first failure stops it.
    [[nodiscard]] uint32_t undo(RDReportDocument* document);
    // Each step again, first first; the first failure stops it.
    [[nodiscard]] uint32_t redo(RDReportDocument* document);

    RDInsertFieldObjectCommand* getFieldCommand() const { return m_field.get(); }

private:
    std::unique_ptr<RDInsertSectionCommand> m_section;
    std::unique_ptr<RDShowHideSectionCommand> m_show;
    std::unique_ptr<RDInsertFieldObjectCommand> m_field;
    // The default guidelines laid in a section that had none.
    std::unique_ptr<RDAddSectionGuidelinesCommand> m_guidelines;
};
