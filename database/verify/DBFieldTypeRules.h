#pragma once
// Which value type of a database field can stand in for a report field's,
// on the internal field value types (0 to 7 numbers, 11 string, 12 and 13
// memos, 14 blob). The strict form keeps a field definition in place; the
// loose form accepts what a user chose by hand.
#include <cstdint>

bool FieldTypesCompatible(bool strict, int32_t reportType, int32_t databaseType);
