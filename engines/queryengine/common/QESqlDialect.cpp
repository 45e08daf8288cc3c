/*
 * Translates between dialects and their names through one table, so that both directions agree.
 */
#include "engines/queryengine/common/QESqlDialect.h"

#include <algorithm>

namespace {

struct DialectName {
    QESqlDialect dialect;
    std::u16string_view name;
};

// The views cover string literals, so data() ends in a NUL and can be returned as a plain pointer.
constexpr DialectName dialectNames[] = {
    {QESqlDialect::Standard, u"SQL"},
    {QESqlDialect::Sqlite, u"SQLite"},
    {QESqlDialect::PostgreSql, u"PostgreSQL"},
};

char16_t lowered(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

} // namespace

const char16_t* QESqlDialectName(QESqlDialect dialect)
{
    for (const DialectName& entry : dialectNames)
        if (entry.dialect == dialect)
            return entry.name.data();
    // A value without an entry gets the first name, so the standard dialect has to stay first.
    return dialectNames[0].name.data();
}

bool QESqlDialectFromName(std::u16string_view name, QESqlDialect& dialect)
{
    for (const DialectName& entry : dialectNames) {
        // Given both ends, std::equal compares lengths too, so "SQL" does not match "SQLite".
        if (std::equal(name.begin(), name.end(), entry.name.begin(), entry.name.end(),
                [](char16_t a, char16_t b) { return lowered(a) == lowered(b); })) {
            dialect = entry.dialect;
            return true;
        }
    }
    return false;
}
