#pragma once
// The designer's option groups over a registry of their own: every test
// starts without groups, so that the first getInstance reads what the test
// stored, and ends without them and with the database layer's defaults.
#include "database/engine/DBDatabaseOptions.h"
#include "foundation/utilities/OptionGroupRegistry.h"
#include "tests/foundation/utilities/OptionStoreFixture.h"

class OptionGroupsFixture : public OptionStoreFixture {
protected:
    OptionGroupsFixture() { GetOptionGroups().deleteAllGroups(); }
    ~OptionGroupsFixture() override
    {
        GetOptionGroups().deleteAllGroups();
        DBDatabaseOptions::clearDisplayDBFieldBy();
        DBDatabaseOptions::setSortFieldNames(false);
        DBDatabaseOptions::setUpdateRepositoryObjects(false);
        DBDatabaseOptions::setVerifyStoredProceduresOnSetLocation(false);
        DBDatabaseOptions::setDontVerifyAttachedRecordset(false);
        DBDatabaseOptions::setMapFieldsByOrdinalForAttachedRecordset(false);
    }

    // Writes the groups back as the engine's shut-down does, and forgets them.
    static void shutDown()
    {
        GetOptionGroups().saveAllGroups();
        GetOptionGroups().deleteAllGroups();
    }
};
