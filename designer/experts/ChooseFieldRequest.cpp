/*
 * Holds one process-wide chooser pointer that is swapped and read atomically, and decides which
 * fields suit a selection.
 */
#include "designer/experts/ChooseFieldRequest.h"

#include "report/fields/RDFieldDefinitionInterface.h"

#include <atomic>

namespace {

std::atomic<FieldChooser> installedChooser{nullptr};

} // namespace

FieldChooser SetFieldChooser(FieldChooser chooser)
{
    return installedChooser.exchange(chooser);
}

int ChooseFieldFor(ChooseFieldRequest& request)
{
    // Loaded once, so the null test and the call use the same pointer even if it is swapped
    // meanwhile.
    const FieldChooser chooser = installedChooser.load();
    return chooser ? chooser(request) : 0;
}

bool SelectionFieldFilter(const RDFieldDefinitionInterface* field)
{
    if (!field || field->getFieldKind() == RDFieldDefinitionInterface::RunningTotalKind)
        return false;
    const int32_t type = field->getValueType();
    return !(type >= 12 && type <= 14) && !(type >= 20 && type <= 24);
}
