#include "designer/formula/VOlapFieldListing.h"

#include "database/engine/DBDatabaseOptions.h"

int32_t VOlapFieldListing::getDisplayMode() const
{
    return DBDatabaseOptions::getDisplayDBFieldBy();
}
