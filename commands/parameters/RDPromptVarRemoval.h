#pragma once
// What the parameter commands share: the report's field manager and the
// removal of a parameter found by name.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldManager;
class RDReportDefinition;

// The report's own field manager; none without one.
RDFieldManager* PromptVarFieldsOf(const RDReportDefinition* definition);
// Deletes the parameter field named `name` (its dependants hear hint 2 as
// it goes); 14594 when no parameter has the name.
[[nodiscard]] uint32_t RemovePromptVarField(const RDReportDefinition* definition, const CString& name);
