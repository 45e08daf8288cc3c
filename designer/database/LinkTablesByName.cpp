/*
 * Joins top-level tables pair by pair: the earlier table's fields are looked up by name in the
 * later table, and a match in value type that has no link yet gets an equal inner link.
 * LinkAddedTablesIfDue guards that pass with the caller's flag, the smart-linking option and the
 * number of link starting points. A failing status ends the pass at once, and links added before
 * it stay.
 */
#include "designer/database/LinkTablesByName.h"

#include "automation/shared/DBManagerOptions.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/experts/VWizardSheet.h"
#include "engines/queryengine/IQELink.h"
#include "foundation/errors/StatusCodes.h"

namespace {

// Memo (13) and blob (14) fields are never joined.
bool isLinkableType(int32_t valueType)
{
    return valueType != 13 && valueType != 14;
}

bool sameField(const DBDatabaseField& one, const DBDatabaseField& other)
{
    // Case is ignored, so Orders.ID and orders.id are one field.
    return one.getTableAlias().CompareNoCase(other.getTableAlias()) == 0
        && one.getName().CompareNoCase(other.getName()) == 0;
}

// The report has a link between the two fields, either way round.
bool areLinked(const DBDataInterface& data, const DBDatabaseField& first, const DBDatabaseField& second)
{
    const DBDatabaseLinkList& links = data.getLinks();
    for (int32_t index = 0; index < links.getSize(); ++index) {
        DBDatabaseField from;
        DBDatabaseField to;
        // A link whose ends can't be read counts as no match.
        if (links.getLink(index)->getFromField(from) || links.getLink(index)->getToField(to))
            continue;
        if ((sameField(from, first) && sameField(to, second)) || (sameField(from, second) && sameField(to, first)))
            return true;
    }
    return false;
}

} // namespace

uint32_t LinkTopLevelTablesByName(DBDataInterface& data)
{
    const DBDatabaseTableList& tables = data.getTables();
    for (int32_t first = 0; first < tables.getSize(); ++first) {
        if (!VWizardSheet::isTopLevelTable(data, first))
            continue;
        DBDatabaseFieldList fields;
        if (const uint32_t status = tables.getTable(first)->getFields(fields))
            return status;
        // Starting past first takes each pair once: tables 0, 1 and 2 give 0-1, 0-2 and 1-2.
        for (int32_t second = first + 1; second < tables.getSize(); ++second) {
            if (!VWizardSheet::isTopLevelTable(data, second))
                continue;
            for (int32_t index = 0; index < fields.getSize(); ++index) {
                const DBDatabaseField& to = *fields.getField(index);
                DBDatabaseField from;
                // The order matters: getField fills from, and the two checks after it read from.
                if (!isLinkableType(to.getValueType())
                    || tables.getTable(second)->getField(to.getName(), from) != Status::Ok
                    || from.getValueType() != to.getValueType() || areLinked(data, from, to))
                    continue;
                // The link starts at the later table: with orders listed after customers,
                // orders.customer_id links to customers.customer_id.
                if (const uint32_t status = data.addLinkBetweenFields(from, to, QELinkEqual, QELinkInner))
                    return status;
            }
        }
    }
    return Status::Ok;
}

uint32_t LinkAddedTablesIfDue(DBDataInterface* data, bool& pending)
{
    const DBManagerOptions* options = DBManagerOptions::getInstance();
    // Without an options object the linking goes ahead.
    if (!pending || !data || (options && !options->doAutoSmartLinking))
        return Status::Ok;
    // Cleared before linking, so a failed pass isn't repeated until the caller sets the flag
    // again.
    pending = false;
    return VWizardSheet::countLinkStartingPoints(*data) > 1 ? LinkTopLevelTablesByName(*data) : Status::Ok;
}
