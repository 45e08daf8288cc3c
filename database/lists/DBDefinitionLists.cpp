#include "database/lists/DBDefinitionLists.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/DBServerFunctionCategory.h"
#include "database/fields/DBDatabaseField.h"
#include "database/links/DBDatabaseLink.h"
#include "database/parameters/DBParameter.h"
#include "database/tables/DBDatabaseTable.h"

IMPLEMENT_DYNAMIC(DBDatabaseConnectionList, CSObjectArray)
IMPLEMENT_DYNAMIC(DBDatabaseTableList, CSObjectArray)
IMPLEMENT_DYNAMIC(DBDatabaseFieldList, CSObjectArray)
IMPLEMENT_DYNAMIC(DBParameterList, CSObjectArray)
IMPLEMENT_DYNAMIC(DBDatabaseLinkList, CSObjectArray)
IMPLEMENT_DYNAMIC(DBDatabaseJoinList, CSObjectArray)
IMPLEMENT_DYNAMIC(DBServerFunctionCategoryList, CSObjectArray)

DBDatabaseConnection* DBDatabaseConnectionList::getConnection(int32_t index) const
{
    return static_cast<DBDatabaseConnection*>(getAt(index));
}

DBDatabaseTable* DBDatabaseTableList::getTable(int32_t index) const
{
    return static_cast<DBDatabaseTable*>(getAt(index));
}

DBDatabaseField* DBDatabaseFieldList::getField(int32_t index) const
{
    return static_cast<DBDatabaseField*>(getAt(index));
}

DBParameter* DBParameterList::getParameter(int32_t index) const
{
    return static_cast<DBParameter*>(getAt(index));
}

DBDatabaseLink* DBDatabaseLinkList::getLink(int32_t index) const
{
    return static_cast<DBDatabaseLink*>(getAt(index));
}

DBDatabaseJoin* DBDatabaseJoinList::getJoin(int32_t index) const
{
    return static_cast<DBDatabaseJoin*>(getAt(index));
}

DBDatabaseTableList::DBDatabaseTableList(const DBDatabaseTableList& other)
{
    m_ownsElements = false;
    (void)copy(other);
}

DBDatabaseTable* GetListItemAt(const DBDatabaseTableList& list, int32_t index)
{
    if (index < 0 || index >= list.getSize())
        return nullptr;
    return list.getTable(index);
}
