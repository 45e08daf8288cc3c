#pragma once
// The ODBC connection text of the private PostgreSQL server that
// scripts/private-postgres starts for the tests, holding the sample data;
// absent when no server runs, and the tests that need one skip.
#include "platform/base/Utf.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace odbctest {

inline std::optional<std::u16string> serverConnectionText()
{
    const char* text = std::getenv("LUMORA_TEST_ODBC");
    if (!text || !*text)
        return std::nullopt;
    return FromUtf8(text);
}

} // namespace odbctest
