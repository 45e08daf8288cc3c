#pragma once
// The module's one application object and whether its start-up succeeded.
#include "foundation/module/PEApp.h"

PEApp& TheApp();
// False when InitInstance failed while the library loaded: the loader
// cannot be told, so every entry point then answers E_UNEXPECTED.
bool IsModuleStarted();
