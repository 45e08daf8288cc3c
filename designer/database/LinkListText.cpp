/*
 * Reads both ends of a link and joins alias and field name; a nonzero status from either read
 * means failure.
 */
#include "designer/database/LinkListText.h"

#include "database/fields/DBDatabaseField.h"
#include "database/links/DBDatabaseLink.h"

bool LinkListText(const DBDatabaseLink& link, CString& line)
{
    DBDatabaseField from;
    DBDatabaseField to;
    if (link.getFromField(from) || link.getToField(to))
        return false;
    line = from.getTableAlias() + u"." + from.getName() + u" = " + to.getTableAlias() + u"." + to.getName();
    return true;
}
