/*
 * Translates the codes and names an old report stores into those of the query engine. Each
 * function works from its arguments and constant tables alone, so calls may come in any order.
 * Libraries and server types are recognised by prefix, ignoring case, and the tables are searched
 * from the top, so a longer prefix must stand before a shorter one it begins with.
 * LegacyLogonDriverName joins the two lookups, trying the server type before the library.
 */
#include "database/legacy/LegacyConversionRules.h"

#include "engines/queryengine/IQELink.h"

#include <initializer_list>
#include <string_view>

namespace {

bool startsWith(const CString& text, std::u16string_view prefix, bool ignoreCase)
{
    if (text.GetLength() < static_cast<int>(prefix.size()))
        return false;
    const CString head = text.Left(static_cast<int>(prefix.size()));
    const CString wanted(prefix);
    return ignoreCase ? head.CompareNoCase(wanted) == 0 : head == wanted;
}

bool startsWithAny(const CString& text, std::initializer_list<std::u16string_view> prefixes, bool ignoreCase = true)
{
    for (const std::u16string_view prefix : prefixes)
        if (startsWith(text, prefix, ignoreCase))
            return true;
    return false;
}

bool isQuote(char16_t c)
{
    return c == u'"' || c == u'\'' || c == u'`';
}

// The old library names of a family and the driver name they stand for;
// the first row whose prefix matches wins.
struct DriverRow {
    std::initializer_list<std::u16string_view> prefixes;
    const char16_t* driver;
};
// "q2srfcfa" must stay above "q2srfc", which would otherwise claim it and give "opensql". An empty
// driver is an answer too: it ends the search, so those libraries do not reach the "lmdb_" naming.
const DriverRow LibraryRows[] = {
    {{u"q2sodbc", u"qdsodbc", u"q2ssql", u"qdssql"}, u"odbc"},
    {{u"q2sora7", u"qdsora7"}, u"oracle"},
    {{u"q2smon", u"qdsmon", u"q2soledb", u"qdsoledb"}, u"ado"},
    {{u"q2sfs", u"qdsfs"}, u"filesystem"},
    {{u"q2irdao", u"qdirdao", u"q2bdao", u"qdbdao"}, u"dao"},
    {{u"q2solap", u"qdsolap", u"qdsvelm"}, u"olap"},
    {{u"q2sevt", u"qdsevt", u"q2sexsr", u"qdsexsr"}, u""},
    {{u"q2srfcfa", u"qdsrfcfa"}, u"infoset"},
    {{u"q2srfc", u"qdsrfc"}, u"opensql"},
    {{u"q2sbwquery", u"qdsbwquery"}, u"bwquery"},
    {{u"q2sbaan", u"qdsbaan"}, u"baan"},
    {{u"q2sbnirt", u"qdsbnirt"}, u"bnibr"},
    {{u"q2ssiebel", u"qdssiebel"}, u"siebel"},
    {{u"q2smscrm", u"qdsmscrm"}, u"mscrm"},
    {{u"q2spsqry", u"qdspsqry"}, u"psqry"},
};

struct ServerTypeRow {
    std::initializer_list<std::u16string_view> prefixes;
    const char16_t* driver;
};
// "OLE DB for OLAP" has to come before "OLE DB", or cube connections would be given the "ado"
// driver.
const ServerTypeRow ServerTypeRows[] = {
    {{u"ODBC - ", u"FDSN - "}, u"odbc"},
    {{u"Active Data (ADO)"}, u"ado"},
    {{u"Active Data (DAO)"}, u"dao"},
    {{u"Active Data (RDO)"}, u"odbc"},
    {{u"Active Data (Field Definitions Only)"}, u"fielddef"},
    {{u"COM Data"}, u"com"},
    {{u"OLE DB for OLAP"}, u"OLAP"},
    {{u"OLE DB", u"OLEDB - "}, u"ado"},
    {{u"File System Data"}, u"filesystem"},
    {{u"Microsoft SQL Server"}, u"odbc"},
    {{u"NT Archived Event Log"}, u"q2sevta"},
    {{u"NT Current Event Log"}, u"q2sevtc"},
    {{u"Mailbox Admin"}, u"q2sexsrm"},
    {{u"Public Folder Admin"}, u"q2sexsrp"},
};

// The file name of a path without its folder and extension.
CString fileTitle(const CString& path)
{
    // Ends up just behind the last separator, or stays 0 when the path has none.
    int start = 0;
    for (int index = 0; index < path.GetLength(); ++index)
        if (path[index] == u'/' || path[index] == u'\\' || path[index] == u':')
            start = index + 1;
    CString title = path.Mid(start);
    const int dot = title.ReverseFind(u'.');
    // Only the last extension goes: "a.b.csv" gives "a.b". A dot in first place starts the name,
    // so ".csv" is kept whole.
    return dot > 0 ? title.Left(dot) : title;
}

} // namespace

// Kinds 4 to 6 choose the outer side and compare for equality; 7 to 11 are inner joins with
// another comparison. Any other value becomes a plain inner equal join, so an unknown kind still
// gives a usable link.
LegacyJoin LegacyLinkKindToJoin(uint16_t linkKind)
{
    switch (linkKind) {
    case 4:
    case 6:
        return {QELinkLeftOuter, QELinkEqual};
    case 5:
        return {QELinkRightOuter, QELinkEqual};
    case 7:
        return {QELinkInner, QELinkGreaterThan};
    case 8:
        return {QELinkInner, QELinkLessThan};
    case 9:
        return {QELinkInner, QELinkGreaterOrEqual};
    case 10:
        return {QELinkInner, QELinkLessOrEqual};
    case 11:
        return {QELinkInner, QELinkNotEqual};
    default:
        return {QELinkInner, QELinkEqual};
    }
}

LONG LegacyJoinKindToLinkType(uint16_t joinKind)
{
    // Indexed by the join kind, and not in rising order: 1 gives 256 and 2 gives 128. Kinds from 3
    // up give 0 and never reach the array.
    constexpr LONG further[] = {64, 256, 128};
    return joinKind < 3 ? further[joinKind] : 0;
}

bool IsLegacyPCDatabase(const CString& libraryName)
{
    return startsWithAny(libraryName, {u"q2b", u"qdb", u"q2ir", u"qdir"});
}

bool IsLegacyServerDatabase(const CString& libraryName)
{
    // Being prefixes, these cover longer names as well: "q2srfc" also accepts "q2srfcfa".
    return startsWithAny(libraryName,
        {u"q2sdb2", u"q2sifmx", u"q2ssql", u"q2ssyb10", u"q2sora7", u"q2sodbc", u"q2soledb", u"q2sbaan", u"q2sbnirt",
            u"q2smscrm", u"q2srfc", u"qdsdb2", u"qdsifmx", u"qdssql", u"qdssyb10", u"qdsora7", u"qdsodbc", u"qdsoledb",
            u"qdsbaan", u"qdsbnirt", u"qdsmscrm", u"qdsrfc"});
}

CString LegacyDllToDriverName(const CString& libraryName)
{
    // Names outside the two families have no driver here; the empty text passes through
    // LegacyLogonDriverName unchanged.
    if (!startsWithAny(libraryName, {u"q2", u"qd"}))
        return CString();
    for (const DriverRow& row : LibraryRows)
        if (startsWithAny(libraryName, row.prefixes))
            return CString(row.driver);
    // The older file drivers kept their names, under the current prefix.
    CString rest = u"q2" + libraryName.Mid(2);
    // Both old prefixes end up in one family: "qdirjet.dll" becomes "q2irjet.dll", then
    // "q2bjet.dll", and is returned as "lmdb_q2bjet.dll".
    if (startsWith(rest, u"q2ir", true))
        rest = u"q2b" + rest.Mid(4);
    return u"lmdb_" + rest;
}

CString LegacyServerTypeToDriverName(const CString& serverType)
{
    // Some logons hold a library name where the server type is expected, so such a text is looked
    // up as a library.
    if (startsWithAny(serverType, {u"q2", u"qd"}))
        return LegacyDllToDriverName(serverType);
    for (const ServerTypeRow& row : ServerTypeRows)
        if (startsWithAny(serverType, row.prefixes))
            return CString(row.driver);
    // An unknown type comes back unchanged, which LegacyLogonDriverName reads as "not found".
    return serverType;
}

CString LegacyLogonDriverName(const CString& serverType, const CString& libraryName)
{
    const CString byType = LegacyServerTypeToDriverName(serverType);
    // The library is asked only when the type gave nothing new: type "Custom" with "q2sfs.dll"
    // gives "filesystem". Without a library, the type itself is the answer.
    if (byType == serverType && !libraryName.IsEmpty())
        return LegacyDllToDriverName(libraryName);
    return byType;
}

LegacyTableShape LegacyTableShapeOf(const CString& sqlText, const CString& name, uint16_t kindWord)
{
    LegacyTableShape shape;
    shape.name = name;
    // Without SQL text the table is a stored object under its own name: kind 5 for kind word 2,
    // else 1.
    if (sqlText.IsEmpty()) {
        shape.kind = kindWord == 2 ? 5 : 1;
        return shape;
    }
    // A command: "(C)select 1" gives the command text "select 1", and the table keeps the name it
    // was given. The marker must match in case, "select " need not.
    if (startsWith(sqlText, u"(C)", false) || startsWith(sqlText, u"select ", true)) {
        shape.kind = 7;
        const int marker = sqlText.Find(u"(C)");
        shape.commandText = marker >= 0 ? sqlText.Mid(marker + 3) : sqlText;
        return shape;
    }
    shape.kind = 1;
    // Here the SQL text is the object's name and replaces the given one: "(O)dbo.Orders" gives
    // "dbo.Orders".
    shape.name = startsWith(sqlText, u"(O)", false) ? sqlText.Mid(3) : sqlText;
    return shape;
}

CString LegacyTableAlias(const CString& name, const CString& serverType, bool fieldDefinitionsOnly,
    const CString& location)
{
    if (fieldDefinitionsOnly)
        return fileTitle(location);
    int end = name.GetLength();
    int partStart = -1;
    // A closing backquote means the last part is quoted and may hold dots, so the part starts
    // behind the matching backquote: `db`.`Orders` gives Orders. Other names are split at their
    // last dot.
    if (end > 0 && name[end - 1] == u'`') {
        --end;
        for (int index = end - 1; index >= 0 && partStart < 0; --index)
            if (name[index] == u'`')
                partStart = index + 1;
    } else {
        const int dot = name.ReverseFind(u'.');
        if (dot >= 0)
            partStart = dot + 1;
    }
    if (partStart < 0)
        return name.Left(end);
    const CString part = name.Mid(partStart, end - partStart);
    // In "orders.csv" the last part is a file extension and would make a poor alias, so the whole
    // name is used.
    for (const char16_t* extension : {u"csv", u"txt", u"xls", u"dbf", u"db"})
        if (part.CompareNoCase(extension) == 0)
            return name.Left(end);
    // Names from these server types are not divided by dots into owner and table, so they stay
    // whole.
    for (const char16_t* wholeNames : {u"Local File System", u"Exchange Folders/Address Book", u"Outlook"})
        if (serverType == wholeNames)
            return name.Left(end);
    return part;
}

CString CleanLegacyTableName(const CString& name, const CString& driverName)
{
    CString cleaned = name;
    // The wrapper goes before the quotes, so that Proc("X") loses both and gives X. The 5 is the
    // length of "Proc(", and the closing bracket is searched from where the wrapper stood, so an
    // earlier one stays.
    const int wrapper = cleaned.Find(u"Proc(");
    if (wrapper >= 0) {
        cleaned = cleaned.Left(wrapper) + cleaned.Mid(wrapper + 5);
        const int closing = cleaned.Find(u')', wrapper);
        if (closing >= 0)
            cleaned = cleaned.Left(closing) + cleaned.Mid(closing + 1);
    }
    // Names of the cube driver keep their quotes. For others the closing mark may be of another
    // kind than the opening one, and the second emptiness test covers a name that is a single
    // quote.
    if (!cleaned.IsEmpty() && isQuote(cleaned[0]) && driverName.CompareNoCase(u"lmdb_olap.dll") != 0) {
        cleaned = cleaned.Mid(1);
        if (!cleaned.IsEmpty() && isQuote(cleaned[cleaned.GetLength() - 1]))
            cleaned.Truncate(cleaned.GetLength() - 1);
    }
    return cleaned;
}
