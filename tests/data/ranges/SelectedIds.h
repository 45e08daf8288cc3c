#pragma once
// The ids a query reads with a range tree's selection sent to its driver,
// and the statement the driver was sent, and the ids SQLite itself selects
// for a statement: the ranges tests compare the two.
#include "data/ranges/DataInterfaceSelections.h"
#include "data/ranges/FieldRangeTree.h"
#include "database/interface/DBDataInterface.h"
#include "database/query/DBDatabaseQuery.h"
#include "database/query/DBRowset.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <set>
#include <string>

namespace rangetest {

// The values of `id` in the rows the tree's selection keeps; `sql`, when
// given, gets the first statement sent.
inline std::set<int64_t> SelectedIds(DBDataInterface& data, RDDatabaseFieldDefinition& id, const FieldRangeTree& tree,
    std::string* sql = nullptr)
{
    std::set<int64_t> ids;
    DBDatabaseQuery query(&data);
    EXPECT_EQ(query.prepare(true), Status::Ok);
    EXPECT_EQ(query.addResultField(id), Status::Ok);
    DataInterfaceSelectionFactory factory(data);
    IDispatch* condition = nullptr;
    EXPECT_EQ(tree.buildCondition(factory, condition), Status::Ok) << tree.describe();
    if (condition) {
        EXPECT_EQ(query.addRestriction(condition), Status::Ok);
        condition->Release();
    }
    CStringArray texts;
    EXPECT_EQ(query.getSqlTexts(texts), Status::Ok);
    const std::string sent = texts.GetSize() ? texts.GetAt(0).ToUtf8() : std::string();
    if (sql)
        *sql = sent;
    DBRowset rowset;
    if (query.execute(rowset, false, true) != Status::Ok) {
        ADD_FAILURE() << "the query did not run: " << sent << " (" << tree.describe() << ")";
        ClearCurrentError();
        return ids;
    }
    for (;;) {
        bool atEnd = true;
        if (rowset.moveNext(atEnd) != Status::Ok || atEnd)
            break;
        VARIANT value;
        EXPECT_EQ(rowset.getValue(0, value), Status::Ok);
        VARIANT whole;
        VariantInit(&whole);
        EXPECT_EQ(VariantChangeType(&whole, &value, 0, VT_I8), S_OK);
        ids.insert(whole.llVal);
        VariantClear(&value);
    }
    return ids;
}

// The first column of the rows sqlite3 selects with `sql` on the file at
// `path`; none when the file does not open, a failure when `sql` does not
// prepare.
inline std::set<int64_t> SqliteIds(const std::string& path, const std::string& sql)
{
    std::set<int64_t> ids;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(database);
        return ids;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            ids.insert(sqlite3_column_int64(statement, 0));
    else
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(database);
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return ids;
}

} // namespace rangetest
