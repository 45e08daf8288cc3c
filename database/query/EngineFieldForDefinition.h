#pragma once
// The engine column a report's field definition stands for, found among the
// report's tables by the definition's table alias and column name.
#include <cstdint>

class DBDataInterface;
class DBDatabaseField;
class RDFieldDefinition;

// 31811 when no table of `data` has the column, 14596 for a definition that
// is no database field.
[[nodiscard]] uint32_t MakeEngineFieldForDefinition(const DBDataInterface& data, const RDFieldDefinition& definition,
    DBDatabaseField& field);
