#pragma once
// The SQLite engine's collections, whose items are found by the name they
// answer: a property's, field's or table's name, a table's alias first.
#include "engines/queryengine/common/QEItemCollection.h"

class SqliteCollection final : public QEItemCollection {
public:
    static SqliteCollection* create() { return new SqliteCollection; }

private:
    SqliteCollection() = default;
    ~SqliteCollection() override = default;
    std::u16string nameOf(IDispatch* item) const override;
};

// The name an item of a collection answers, empty when it has none.
std::u16string SqliteNameOfItem(IDispatch* item);
