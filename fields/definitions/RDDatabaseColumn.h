#pragma once
// A column of a table of the report as the database layer describes it to
// the field definitions.
#include "platform/mfc/core/CString.h"

#include <cstdint>

struct RDDatabaseColumn {
    CString tableAlias;
    CString name;
    // Empty when the column has none.
    CString description;
    // The report's internal value type, after the report's date-time
    // conversion.
    int32_t valueType = 11;
    uint32_t length = 0;
    // The database layer's flag that makes the column known before records
    // are read.
    uint16_t knownBeforeReading = 0;

    // "alias.name", as formulas write it in braces.
    CString getQualifiedName() const { return tableAlias + u"." + name; }
};
