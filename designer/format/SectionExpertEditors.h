#pragma once
// The section expert as the designer interface opens it: prepared on a
// report with the section to show first, then run modally; on OK the
// changes it collected, whose option records stay here until the expert is
// prepared again. With it the highlighting expert, which the report
// document asks its designer host for.
#include <cstdint>

class RDReportDocument;
struct SectionExpertChanges;

// Builds the expert's list on the report, selecting the report's section
// `sectionNumber` (its place in the report's list of sections); a status.
[[nodiscard]] uint32_t InitSectionExpert(RDReportDocument& document, int16_t sectionNumber);
// Runs the prepared expert: IDOK with its changes, or IDCANCEL (also when
// none is prepared for the document), which lets the expert go at once.
int32_t RunSectionExpert(RDReportDocument& document, SectionExpertChanges& changes);
// Lets the expert go with the sections it made; its changes are then no
// longer to be read. Due before the report it was prepared on is closed.
void ReleaseSectionExpert();

// Registers the section expert on the designer's editor factory and the
// highlighting expert on the designer's host.
void RegisterSectionExpertEditors();
