#pragma once
// `lumora fields REPORT --definitions KIND`: the report's field definitions
// of one kind as an automation host reaches them, one line each: the Name
// hosts read, the automation kind and the value type, separated by tabs.
#include <string>

// Whether `kind` is one the listing knows: formula, sql, special,
// group-name or database.
bool IsFieldDefinitionKind(const std::string& kind);

// The listing of the definitions of `kind` in `file`, printed: 0; 1 when
// the file does not open or a member fails, reported.
int PrintFieldDefinitions(const std::string& file, const std::string& kind);
