/*
 * Turns an explorer item's internal name into the text to show, by searching a fixed table of
 * names and string ids and loading the string for the id found. ExplorerItemNames hands out the
 * same rows that translateItemName searches, so a row added here reaches both.
 */
#include "database/explorer/TranslateItemName.h"

#include "foundation/strings/CSString.h"

#include <array>

namespace {

// The size must match the rows: with more rows the array does not compile, and with fewer it would
// end in rows with a null name and id 0.
constexpr std::array<ExplorerItemName, 49> FixedNames = {{
    {u"More Data Sources", 22753},
    {u"Current Connections", 22756},
    {u"Connect Using Data Link File", 24312},
    {u"Lumora Dictionary Files", 22804},
    {u"Dictionary / Query", 22802},
    {u"Favorites", 22757},
    {u"Database Files", 22754},
    {u"Connect Using File Data Source", 24329},
    {u"Find Database File", 24330},
    {u"Find New File", 22807},
    {u"History", 22755},
    {u"Vistaboard Files", 22805},
    {u"Make New Connection", 22770},
    {u"Make New Recordset", 22809},
    {u"Metadata / Query", 22803},
    {u"Microsoft Repository", 22808},
    {u"Create New Data Source", 24331},
    {u"ODBC", 22752},
    {u"Lumora SQL Query Files", 22806},
    {u"Create New Connection", 22826},
    {u"Data Environment", 17605},
    {u"...no items found...", 24444},
    {u"OLEDB", 22810},
    {u"Project Data", 22811},
    {u"ADO", 22812},
    {u"ADO.NET DataSets", 22813},
    {u".NET Objects", 22833},
    {u"Database DLL Name", 22758},
    {u"Directory", 22759},
    {u"Datasource Type", 22760},
    {u"File", 22761},
    {u"SQL", 22762},
    {u"Recurring File", 22763},
    {u"Qualifiers", 20539},
    {u"Stored Procedures", 22764},
    {u"Tables", 22765},
    {u"Views", 20540},
    {u"System Tables", 20541},
    {u"Synonyms", 20542},
    {u"Alias", 20543},
    {u"Rowset Tables", 20544},
    {u"Add Command", 20545},
    {u"Table Type", 22766},
    {u"Server", 22767},
    {u"Database", 22768},
    {u"User Name", 22769},
    {u"Server Type", 22776},
    {u"Table Name", 24303},
    {u"Alias Name", 24382},
}};

} // namespace

// The span views static storage, so a caller may keep it for as long as the program runs.
std::span<const ExplorerItemName> ExplorerItemNames()
{
    return FixedNames;
}

CString translateItemName(const CString& name)
{
    for (const ExplorerItemName& row : FixedNames) {
        // The whole name must match, case included: "Favorites" leads to string 22757, while
        // "favorites" matches no row and comes back unchanged.
        if (name != CString(row.name))
            continue;
        CSString text;
        // A string table without the entry still shows the name.
        if (text.loadStringSafe(row.stringId))
            return text;
        return name;
    }
    return name;
}
