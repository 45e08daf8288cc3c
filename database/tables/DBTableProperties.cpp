/*
 * Checks a table description by its kind; kind 7 never looks at the location or
 * `locationOptional`.
 */
#include "database/tables/DBTableProperties.h"

IMPLEMENT_DYNAMIC(DBTableProperties, CSObject)

bool DBTableProperties::isComplete() const
{
    if (kind < 1 || kind > 7)
        return false;
    if (kind == 7)
        return !commandText.IsEmpty() || static_cast<bool>(dataObject);
    return !location.IsEmpty() || locationOptional != 0;
}
