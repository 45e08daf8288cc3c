#include "automation/shared/NewObjectDefaults.h"

#include "automation/shared/NewObjectOptions.h"
#include "foundation/module/ShutdownSteps.h"
#include "foundation/utilities/OptionGroupRegistry.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

namespace {

LumoraReportsOptions* newObjectGroup()
{
    return NewObjectOptions::getInstance();
}

} // namespace

void InstallNewObjectDefaults()
{
    GetOptionGroups().installGroup(NewObjectOptions::Subkey, newObjectGroup);
    (void)registerShutdownStep(ShutdownStep::StoreDefaultFieldFormats, saveDefaultFieldFormats);
    (void)registerShutdownStep(ShutdownStep::DeleteDefaultFieldFormats, deleteDefaultFieldFormats);
}
