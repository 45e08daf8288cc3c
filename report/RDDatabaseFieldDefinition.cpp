/*
 * Joins table and field into the formula name at construction: "Orders" and "Id" give "Orders.Id".
 * Neither part is checked for being empty.
 */
#include "report/RDDatabaseFieldDefinition.h"

IMPLEMENT_DYNAMIC(RDDatabaseFieldDefinition, RDFieldDefinition)

RDDatabaseFieldDefinition::RDDatabaseFieldDefinition(RDFieldManager* manager, const CString& tableName,
    const CString& fieldName, int32_t valueType)
    : RDFieldDefinition(manager), m_tableName(tableName), m_fieldName(fieldName)
{
    setName(tableName + u"." + fieldName);
    setValueType(valueType);
}
