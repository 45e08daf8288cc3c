#pragma once
// A named value of the SQLite engine: a logon property of a connection or
// one of its capabilities; the engines' property, secret values write-only.
#include "engines/queryengine/common/QEPropertyValue.h"

class SqliteProperty final : public QEPropertyValue {
public:
    static SqliteProperty* create() { return new SqliteProperty; }
    // A property holding `value` (copied) with `attributes`; null when the
    // value cannot be copied.
    static SqliteProperty* create(const std::u16string& name, const VARIANT& value, LONG attributes = 0);

private:
    SqliteProperty() = default;
    ~SqliteProperty() override = default;
};
