#pragma once
// The module's own resources, English, language 4105.
#include "platform/kernel/Module.h"

const ResourceTable* ModuleStringTable();

// Registers the image holding this code with the module's string table and
// returns its instance handle; the same handle on every call.
HINSTANCE ModuleInstanceHandle();
