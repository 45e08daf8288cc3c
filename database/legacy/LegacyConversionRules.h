#pragma once
// The decisions taken for each older entry when it becomes engine objects:
// the old driver libraries' families and driver names, the link type and
// comparison of an older link, the kind, name and alias of an older table.
// Pure functions of their arguments.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// The link type and comparison operator (IQELink values) of an older link
// kind: 3 and every kind outside 3 to 11 is an inner equal link.
struct LegacyJoin {
    LONG linkType;
    LONG comparison;
};
LegacyJoin LegacyLinkKindToJoin(uint16_t linkKind);
// The further link types of the join kinds 0, 1 and 2 of PC-database links
// (64, 256, 128); 0 for any other join kind.
LONG LegacyJoinKindToLinkType(uint16_t joinKind);

// Driver families by the old library name's prefix, ignoring case.
bool IsLegacyPCDatabase(const CString& libraryName);
bool IsLegacyServerDatabase(const CString& libraryName);

// The driver name an old library name stands for ("odbc", "oracle",
// "lmdb_q2bbtrv.dll" ...); empty for a name that has none.
CString LegacyDllToDriverName(const CString& libraryName);
// The driver name of a server type text; the text itself when no rule
// names it.
CString LegacyServerTypeToDriverName(const CString& serverType);
// The driver name of a logon: its server type's, unless that names no
// driver, then its library's.
CString LegacyLogonDriverName(const CString& serverType, const CString& libraryName);

// What an older table becomes in the engine: 7 a command (with its text),
// 5 a stored procedure, 1 a database table of `name`.
struct LegacyTableShape {
    LONG kind = 1;
    CString name;
    CString commandText;
};
// From the table's SQL text, name and kind word (2: a stored procedure). A
// SQL text that begins with "(C)" or "select " is a command; any other is a
// table name, without a leading "(O)".
LegacyTableShape LegacyTableShapeOf(const CString& sqlText, const CString& name, uint16_t kindWord);

// The alias of a table name: its last part after a full stop, or between
// the last two grave accents, unless that part is a file extension of a
// file database or the server type keeps whole names; then the whole name.
// A table that carries field definitions only takes the title of its file.
CString LegacyTableAlias(const CString& name, const CString& serverType, bool fieldDefinitionsOnly,
    const CString& location);
// Without a "Proc(" ... ")" wrapper and, unless the driver is the OLAP one,
// without a quote character around it.
CString CleanLegacyTableName(const CString& name, const CString& driverName);
