#include "database/engine/DBLegacyDriverNames.h"

namespace {

struct DriverMapping {
    const char16_t* name;
    // Whether `name` is only the beginning of the names it maps.
    bool prefix;
    const char16_t* library;
};

// Compared ignoring case, in this order. The older SQL Server drivers reach
// their servers through ODBC here.
constexpr DriverMapping Mappings[] = {
    {u"lmdb_sqlite", false, u"lmdb_sqlite.dll"},
    {u"lmdb_odbc", false, u"lmdb_odbc.dll"},
    {u"lmdb_query", false, u"lmdb_query.dll"},
    {u"lmdb_dictionary", false, u"lmdb_dictionary.dll"},
    {u"SQLite", false, u"lmdb_sqlite.dll"},
    {u"ODBC", false, u"lmdb_odbc.dll"},
    {u"ODBC (RDO)", false, u"lmdb_odbc.dll"},
    {u"Microsoft SQL Server", false, u"lmdb_odbc.dll"},
    {u"q2ssql", true, u"lmdb_odbc.dll"},
    {u"qdssql", true, u"lmdb_odbc.dll"},
};

// The name without a trailing ".dll" or ".so" and surrounding blanks.
CString withoutSuffix(const CString& name)
{
    CString base = name;
    base.TrimLeft();
    base.TrimRight();
    for (const char16_t* suffix : {u".dll", u".so"}) {
        const int length = CString(suffix).GetLength();
        if (base.GetLength() > length && base.Right(length).CompareNoCase(suffix) == 0)
            return base.Left(base.GetLength() - length);
    }
    return base;
}

} // namespace

CString MapLegacyDriverName(const CString& name)
{
    const CString base = withoutSuffix(name);
    if (base.IsEmpty())
        return CString();
    for (const DriverMapping& mapping : Mappings) {
        const CString known(mapping.name);
        const bool matches = mapping.prefix ? base.GetLength() >= known.GetLength()
                && base.Left(known.GetLength()).CompareNoCase(known) == 0
                                            : base.CompareNoCase(known) == 0;
        if (matches)
            return CString(mapping.library);
    }
    return CString();
}
