#include "designer/formula/VOlapFieldListing.h"

#include "automation/shared/DBManagerOptions.h"

int32_t VOlapFieldListing::getDisplayMode() const
{
    // Without the group the label is the name with its description.
    const DBManagerOptions* options = DBManagerOptions::getInstance();
    return options ? options->displayDBFieldBy : 0;
}
