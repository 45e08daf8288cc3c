#pragma once
// What a table's database says of its keys: the columns its primary key
// and indexes hold, and its foreign keys. A table of a source that tells
// nothing answers none of either.
#include "platform/com/IUnknown.h"

#include <string>
#include <vector>

// What a column of a table is to the table's indexes: a column of the
// primary key, the one column of a unique index, or a column of another
// index. A column of several indexes is marked by the strongest.
struct QEColumnKey {
    static constexpr LONG Indexed = 1;
    static constexpr LONG Unique = 2;
    static constexpr LONG Primary = 3;
    std::u16string column;
    LONG mark = Indexed;
};

// A column of the table pointing at a column of another table.
struct QEForeignKey {
    std::u16string fromColumn;
    std::u16string toTable;
    std::u16string toColumn;
};

struct IQETableKeys : IUnknown {
    virtual HRESULT getColumnKeys(std::vector<QEColumnKey>& keys) = 0;
    // `toTable` is the other table's name in the database.
    virtual HRESULT getForeignKeys(std::vector<QEForeignKey>& keys) = 0;

protected:
    ~IQETableKeys() = default;
};
