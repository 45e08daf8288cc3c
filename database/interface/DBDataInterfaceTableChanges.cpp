// The report side's change words of a verified table: its fields and its
// input parameters now, compared with the copy taken before the engine
// looked at the database.
#include "database/interface/DBDataInterface.h"

#include "database/fields/DBDatabaseField.h"
#include "database/parameters/DBParameter.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQETable.h"
#include "foundation/errors/StatusCodes.h"

#include <functional>

namespace {

// The change bits between two lists of named, typed and sized entries, by
// name ignoring case: gone, retyped, resized and added entries.
LONG compareEntries(int32_t beforeCount, int32_t nowCount, const std::function<const DBFieldBase&(bool, int32_t)>& at)
{
    LONG changes = 0;
    const auto find = [&](bool now, const CString& name) -> const DBFieldBase* {
        const int32_t count = now ? nowCount : beforeCount;
        for (int32_t index = 0; index < count; ++index)
            if (at(now, index).getName().CompareNoCase(name) == 0)
                return &at(now, index);
        return nullptr;
    };
    for (int32_t index = 0; index < beforeCount; ++index) {
        const DBFieldBase& old = at(false, index);
        const DBFieldBase* match = find(true, old.getName());
        if (!match)
            changes |= QEFieldRemoved;
        else if (match->getValueType() != old.getValueType())
            changes |= QEFieldRetyped;
        else if (match->getLength() != old.getLength())
            changes |= QEFieldResized;
    }
    for (int32_t index = 0; index < nowCount; ++index)
        if (!find(false, at(true, index).getName()))
            changes |= QEFieldAdded;
    return changes;
}

} // namespace

uint32_t DBDataInterface::computeTableChanges(const DBDatabaseTable& copy, const DBDatabaseTable& table,
    LONG& fieldChange, LONG& parameterChange)
{
    if (fieldChange == 0) {
        DBDatabaseFieldList before;
        DBDatabaseFieldList now;
        if (const uint32_t status = copy.getFields(before))
            return status;
        if (const uint32_t status = table.getFields(now))
            return status;
        fieldChange = compareEntries(before.getSize(), now.getSize(),
            [&](bool inNow, int32_t index) -> const DBFieldBase& {
                return *(inNow ? now : before).getField(index);
            });
    }
    if (parameterChange == 0) {
        DBParameterList before;
        DBParameterList now;
        if (const uint32_t status = copy.getParameters(before, true))
            return status;
        if (const uint32_t status = table.getParameters(now, true))
            return status;
        parameterChange = compareEntries(before.getSize(), now.getSize(),
            [&](bool inNow, int32_t index) -> const DBFieldBase& {
                return *(inNow ? now : before).getParameter(index);
            });
    }
    return Status::Ok;
}
