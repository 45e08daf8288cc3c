#pragma once
// The field a command names for browsing its values.
#include "platform/mfc/core/CString.h"

class RDFieldDefinition;
class RDFieldManager;

// The report's field written as `name` ("{customers.country}", braces
// optional): a database field of the report, or a formula or SQL
// expression by its marked name. Looking never adds a field to the report.
RDFieldDefinition* FindBrowsedField(RDFieldManager& manager, CString name);
