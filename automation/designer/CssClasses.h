#pragma once
// The targets of a CSS class name chosen in the CSS class dialog, by kind:
//   0        every section of the report;
//   1 to 7   the sections of one area kind: 1 report header, 2 page header,
//            3 group header, 4 details, 5 group footer, 6 page footer,
//            7 report footer (not the type library's area kinds);
//   8        the field objects that show a summary or a running total;
//   9        every report object of every section;
//   10 to 16 the report objects of the sections of area kind (kind - 9).
// The change is made directly in the model, in instance mode on the
// instance formats: no command, no history change, no notification (the
// caller fires it).
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDReportDocument;
class RDSection;

constexpr int32_t CssAllSections = 0;
constexpr int32_t CssSummaryFields = 8;
constexpr int32_t CssAllObjects = 9;

// The section's area kind in the numbering above; 0 for none.
int32_t CssClassAreaKind(const RDSection& section);

void applyCssClass(RDReportDocument& document, int32_t kind, const CString& className);
