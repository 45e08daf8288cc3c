#pragma once
// The engine field a report's field definition stands for: a database
// field's column, found among the report's tables by the definition's table
// alias and column name, or the computed field of an SQL expression over
// the columns it refers to.
#include <cstdint>

class DBDataInterface;
class DBDatabaseField;
class RDFieldDefinition;

// 31811 when no table of `data` has a column named; 14596 for a definition
// of another kind, for an SQL expression not compiled (its value type is
// not known), when the driver does not say "Expressions Supported" and when
// the engine computes no SQL.
[[nodiscard]] uint32_t MakeEngineFieldForDefinition(const DBDataInterface& data, const RDFieldDefinition& definition,
    DBDatabaseField& field);
