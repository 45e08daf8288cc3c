#pragma once
// What a table link object keeps of one link of the report: the positions
// of its two tables in the report's table list and of its fields in their
// tables' field lists, and how it joins them; and the positions the link
// objects look up in the database layer.
#include "typelib/Lumora/LMLinkJoinType.h"
#include "typelib/Lumora/LMLinkLookUpType.h"

#include <cstdint>

class DBDatabaseField;
class DBDatabaseFieldList;
class DBDatabaseJoin;
class DBDatabaseTable;
class DBDataInterface;

// "Lumora Reports: Link Error": a link object whose link is gone.
constexpr uint32_t TableLinkErrorStatus = 16764;
// "Failed to create link between tables."
constexpr uint32_t TableLinkNotMadeStatus = 31828;

struct TableLinkSnapshot {
    // A link joins at most this many field pairs.
    static constexpr int32_t MaxFieldPairs = 32;

    uint16_t sourceTable = 0;
    uint16_t destinationTable = 0;
    uint16_t sourceFields[MaxFieldPairs] = {};
    uint16_t sourceFieldCount = 0;
    uint16_t destinationFields[MaxFieldPairs] = {};
    uint16_t destinationFieldCount = 0;
    int16_t joinType = lmJTEqual;
    int16_t lookupType = lmLTLookupProduct;
    uint16_t partialMatch = 0;
    int16_t indexUsed = -1;

    // `join` read: its first link's tables as source and destination, each
    // pair's fields on their sides (a link of the join that runs the other
    // way is read from its end), the join type and for lmJTAdvance the
    // look-up type of the first link. A table or field the report's lists
    // do not hold is 16764; a join of more than MaxFieldPairs pairs keeps
    // the first ones. The snapshot is only changed on success.
    [[nodiscard]] uint32_t read(DBDataInterface& data, const DBDatabaseJoin& join);
};

// The table's position in the report's table list, -1 when it has none.
int32_t TablePositionOf(const DBDataInterface& data, const DBDatabaseTable& table);
// The position of the field that holds `field`'s column in `fields`, -1
// when none does.
int32_t FieldPositionOf(const DBDatabaseFieldList& fields, const DBDatabaseField& field);
