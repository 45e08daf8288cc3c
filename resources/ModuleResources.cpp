#include "resources/ModuleResources.h"

HINSTANCE ModuleInstanceHandle()
{
    static HINSTANCE instance = RegisterModuleImage(ModulePathOfAddress(reinterpret_cast<const void*>(&ModuleInstanceHandle)), ModuleStringTable());
    return instance;
}
