/*
 * Rewrites a field's level name in its long form and asks the field manager for that column.
 */
#include "database/olap/OlapLevelFields.h"

#include "database/olap/OlapLevelNames.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"

void FindLongLevelField(const RDDatabaseFieldDefinition* field, RDFieldDefinition*& longField)
{
    if (!field || !field->getFieldManager())
        return;
    CString dimension;
    int16_t level = 0;
    bool longForm = false;
    // "Time, Level 2" gives "Time" and 2, hence "Time, Level 2 (long)"; a name already in long
    // form gives itself.
    ParseLevelFieldName(field->getFieldName(), dimension, level, longForm);
    CString longName;
    BuildLevelFieldName(dimension, level, longName, true);
    RDFieldDefinition* found = nullptr;
    if (field->getFieldManager()->getOrCreateDatabaseField(longName, field->getTableName(), found) == 0 && found)
        longField = found;
}
