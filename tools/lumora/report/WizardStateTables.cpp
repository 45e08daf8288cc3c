/*
 * Moves a wizard state's tables and links into a report's data interface and back. Adding takes
 * the tables first, since findColumn looks up both ends of a link among the tables the data
 * already has. Describing walks the report's tables, then its links, and refuses what the state
 * has no form for. Both directions translate comparisons and joins through arrays matched by
 * position, so a word and its engine value must share an index. A failure stops the work where it
 * stands and leaves earlier additions in place.
 */
#include "tools/lumora/report/WizardStateTables.h"

#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/interface/DBHostTables.h"
#include "database/links/DBDatabaseLink.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/common/QEDriverNames.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/base/Utf.h"
#include "tools/lumora/report/WizardStateFile.h"

#include <algorithm>
#include <array>

namespace {

// The engine's operators and link types, in the order of the state's words.
constexpr std::array<LONG, WizardStateComparisons.size()> Comparisons = {QELinkEqual, QELinkNotEqual,
    QELinkLessThan, QELinkLessOrEqual, QELinkGreaterThan, QELinkGreaterOrEqual};
constexpr std::array<LONG, WizardStateJoins.size()> Joins = {QELinkInner, QELinkLeftOuter, QELinkRightOuter,
    QELinkFullOuter, QELinkLookupParallel, QELinkLookupSeries, QELinkLookupProduct};

// A word that is not in the list gives the first value, equal or inner, instead of a failure; the
// match is exact, case included.
template <size_t Count>
LONG valueOfWord(const std::array<const char*, Count>& words, const std::array<LONG, Count>& values,
    const std::string& word)
{
    for (size_t i = 0; i < Count; ++i) {
        if (word == words[i])
            return values[i];
    }
    return values[0];
}

// Empty for a value the state has no word for.
template <size_t Count>
std::string wordOfValue(const std::array<const char*, Count>& words, const std::array<LONG, Count>& values,
    LONG value)
{
    // The position found among the values picks the word: QELinkLessOrEqual is at index 3, and so
    // is "<=".
    const auto found = std::find(values.begin(), values.end(), value);
    return found == values.end() ? std::string() : words[static_cast<size_t>(found - values.begin())];
}

// Finds the column for an ALIAS.FIELD name, without regard to case. The pointer handed back comes
// from `columns`, so the caller keeps that list, unchanged, for as long as it uses the column.
bool findColumn(DBDataInterface& data, const std::string& name, DBDatabaseFieldList& columns,
    DBDatabaseField*& column, std::string& error)
{
    // Only the first dot parts the name: "orders.ship.date" is field "ship.date" of alias
    // "orders". A name without a dot gives an empty alias, which only a table with an empty alias
    // matches.
    const size_t dot = name.find('.');
    const CString alias = CString::FromUtf8(name.substr(0, dot == std::string::npos ? 0 : dot));
    const CString field = CString::FromUtf8(dot == std::string::npos ? name : name.substr(dot + 1));
    for (int32_t t = 0; t < data.getNumberOfTables(); ++t) {
        DBDatabaseTable* candidate = data.getTables().getTable(t);
        if (candidate->getAlias().CompareNoCase(alias) != 0 || candidate->getFields(columns))
            continue;
        for (int32_t c = 0; c < columns.getSize(); ++c) {
            if (columns.getField(c)->getName().CompareNoCase(field) == 0) {
                column = columns.getField(c);
                return true;
            }
        }
    }
    // A table whose fields could not be listed was passed over above; an error it may have left is
    // dropped here in favour of the message below.
    ClearCurrentError();
    error = "\"" + name + "\" is no column of the report's tables";
    return false;
}

std::string columnName(const DBDatabaseField& field)
{
    return (field.getTableAlias() + u"." + field.getName()).ToUtf8();
}

} // namespace

bool AddWizardStateTables(const std::vector<WizardStateTable>& tables, const std::vector<WizardStateLink>& links,
    DBDataInterface& data, std::string& error)
{
    for (const WizardStateTable& table : tables) {
        DBHostTableRequest request;
        MakeFileTableRequest(CString::FromUtf8(table.file), CString::FromUtf8(table.table), request);
        if (!table.alias.empty())
            request.properties.alias = CString::FromUtf8(table.alias);
        if (const uint32_t status = AddHostTable(data, request)) {
            ClearCurrentError();
            error = "table \"" + table.table + "\" of " + table.file + " cannot be added (status "
                + std::to_string(status) + ")";
            return false;
        }
    }
    for (const WizardStateLink& link : links) {
        // One list for each end, so that looking up the second column does not disturb the list
        // the first one points into.
        DBDatabaseFieldList fromColumns;
        DBDatabaseFieldList toColumns;
        DBDatabaseField* from = nullptr;
        DBDatabaseField* to = nullptr;
        if (!findColumn(data, link.from, fromColumns, from, error) || !findColumn(data, link.to, toColumns, to, error))
            return false;
        if (const uint32_t status = data.addLinkBetweenFields(*from, *to,
                valueOfWord(WizardStateComparisons, Comparisons, link.comparison),
                valueOfWord(WizardStateJoins, Joins, link.join))) {
            ClearCurrentError();
            error = "the link from " + link.from + " to " + link.to + " cannot be made (status "
                + std::to_string(status) + ")";
            return false;
        }
    }
    return true;
}

bool DescribeWizardStateTables(const DBDataInterface& data, std::vector<WizardStateTable>& tables,
    std::vector<WizardStateLink>& links, std::string& error)
{
    const DBDatabaseTableList& listed = data.getTables();
    for (int32_t t = 0; t < listed.getSize(); ++t) {
        const DBDatabaseTable& table = *listed.getTable(t);
        // A file table on the SQLite driver names its file, as the state
        // gave it, as its whole connection text.
        const std::string file = table.getConnectionText().ToUtf8();
        const std::string alias = table.getAlias().ToUtf8();
        // The rfind at position 0 tests how the driver's name begins. A connection text with "="
        // in it is not taken for a plain file name, so a path that itself contains "=" is refused
        // too.
        if (table.getConnectionDLLName().ToUtf8().rfind(ToUtf8(SqliteDriverBaseName), 0) != 0
            || file.empty() || file.find('=') != std::string::npos || !table.getCommandState()) {
            error = "table " + alias + " is no table of a database file, which a state cannot name";
            return false;
        }
        const std::string name = table.getName().ToUtf8();
        // The alias is left out only when it equals the name exactly; one that differs in case
        // alone is kept.
        tables.push_back({file, name, alias == name ? std::string() : alias});
    }
    const DBDatabaseLinkList& made = data.getLinks();
    for (int32_t l = 0; l < made.getSize(); ++l) {
        const DBDatabaseLink& link = *made.getLink(l);
        DBDatabaseField from;
        DBDatabaseField to;
        uint32_t status = link.getFromField(from);
        if (!status)
            status = link.getToField(to);
        if (status) {
            ClearCurrentError();
            error = "a link's fields cannot be read (status " + std::to_string(status) + ")";
            return false;
        }
        WizardStateLink described{columnName(from), columnName(to),
            wordOfValue(WizardStateComparisons, Comparisons, link.getOperator()),
            wordOfValue(WizardStateJoins, Joins, link.getLinkType())};
        // An empty word means wordOfValue had no match; the link is refused rather than written
        // with a default that would join differently.
        if (described.comparison.empty() || described.join.empty()) {
            error = "the link from " + described.from + " to " + described.to
                + " compares or joins in a way a state cannot name";
            return false;
        }
        links.push_back(std::move(described));
    }
    return true;
}
