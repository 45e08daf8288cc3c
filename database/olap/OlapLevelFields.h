#pragma once
// Report fields of OLAP levels: a level's field and the long form of it,
// "<dimension>, Level <n> (long)", in the same table.
class RDDatabaseFieldDefinition;
class RDFieldDefinition;

// The database field of the long form of `field`'s level name in `field`'s
// table: the report's own when it has one, else one the field manager makes
// when the table has such a column. `longField` is left as it was when
// there is none.
void FindLongLevelField(const RDDatabaseFieldDefinition* field, RDFieldDefinition*& longField);
