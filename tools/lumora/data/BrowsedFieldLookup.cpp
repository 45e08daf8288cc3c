/*
 * Turns a field name as a user writes it into the report's existing field, or null when there is
 * none.
 */
#include "tools/lumora/data/BrowsedFieldLookup.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"

RDFieldDefinition* FindBrowsedField(RDFieldManager& manager, CString name)
{
    // "{@Total}" becomes "@Total"; "{}" becomes empty and gives null.
    if (name.GetLength() >= 2 && name[0] == u'{' && name[name.GetLength() - 1] == u'}')
        name = name.Mid(1, name.GetLength() - 2);
    if (name.IsEmpty())
        return nullptr;
    if (name[0] == u'@' || name[0] == u'%') {
        RDFieldDefinition* field = nullptr;
        return manager.findFieldByFormulaName(name, field) == 0 ? field : nullptr;
    }
    for (int32_t i = 0; i < manager.getNDatabaseFields(); ++i) {
        RDFieldDefinition* field = manager.getDatabaseField(i);
        if (field && field->getFormulaName() == name)
            return field;
    }
    return nullptr;
}

