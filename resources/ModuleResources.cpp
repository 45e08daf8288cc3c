#include "resources/ModuleResources.h"

HINSTANCE ModuleInstanceHandle()
{
    static HINSTANCE instance = [] {
        HINSTANCE made = RegisterModuleImage(ModulePathOfAddress(reinterpret_cast<const void*>(&ModuleInstanceHandle)),
            ModuleStringTable());
        RegisterChartTemplates(made);
        RegisterDialogTemplates(made);
        RegisterMenuTemplates(made);
        RegisterBitmaps(made);
        RegisterAcceleratorTables(made);
        return made;
    }();
    return instance;
}
