/*
 * Turns a field down for being null, for its kind or for its value type, in that order.
 */
#include "designer/experts/SelectionFieldFilter.h"

#include "report/fields/RDFieldDefinitionInterface.h"

bool SelectionFieldFilter(const RDFieldDefinitionInterface* field)
{
    if (!field || field->getFieldKind() == RDFieldDefinitionInterface::RunningTotalKind)
        return false;
    const int32_t type = field->getValueType();
    return !(type >= 12 && type <= 14) && !(type >= 20 && type <= 24);
}
