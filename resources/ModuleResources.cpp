#include "resources/ModuleResources.h"

#include "platform/kernel/BinaryResources.h"

HINSTANCE ModuleInstanceHandle()
{
    static HINSTANCE instance = [] {
        HINSTANCE made = RegisterModuleImage(ModulePathOfAddress(reinterpret_cast<const void*>(&ModuleInstanceHandle)),
            ModuleStringTable());
        // Copying every template and picture was a tenth of describing a
        // report, which shows none.
        RegisterBinaryResourcesOnFirstUse(made, [](HMODULE module) {
            RegisterChartTemplates(module);
            RegisterDialogTemplates(module);
            RegisterMenuTemplates(module);
            RegisterBitmaps(module);
            RegisterAcceleratorTables(module);
        });
        return made;
    }();
    return instance;
}
