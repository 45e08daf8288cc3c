#pragma once
// The designer's section and area operations: each builds its command from
// the section's state and runs it through the document's history, as the
// designer's section, area and report automation do. Every status is the
// command's; 14594 when the command cannot be made, 14596 for a section or
// area the document's report does not hold.
#include "commands/sections/RDFormatSectionCommand.h"

#include <cstdint>

class RDArea;
class RDReportDocument;
class RDSection;

// Sets the height, raised to the section's minimum height, keeping its
// line guidelines in step unless its objects are placed freely.
[[nodiscard]] uint32_t changeSectionHeight(RDReportDocument& document, RDSection* section, int32_t height);
// A new empty section just below `section` in its area.
[[nodiscard]] uint32_t insertSectionBelow(RDReportDocument& document, RDSection* section);
// Merges the section with the next one of its area, keeping its own options.
[[nodiscard]] uint32_t mergeSectionBelow(RDReportDocument& document, RDSection* section);
[[nodiscard]] uint32_t deleteSection(RDReportDocument& document, RDSection* section);
[[nodiscard]] uint32_t showHideSection(RDReportDocument& document, RDSection* section);
// Hides the area for drill-down, or shows it again; nothing (0) for an
// area whose options do not permit hiding.
[[nodiscard]] uint32_t showHideArea(RDReportDocument& document, RDArea* area);
// Applies the section expert's lists (read once, during the call).
[[nodiscard]] uint32_t formatSections(RDReportDocument& document,
    const std::vector<RDSectionOptionChange>& optionChanges,
    const std::vector<RDSectionStructureEdit>& structuralEdits, bool multipleColumns,
    const RDMultiColumnInfo& multiColumnInfo);
