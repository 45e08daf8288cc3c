// Compiled into each program that links the shared engine
// (cmake/LumoraSharedEngine.cmake): the engine's copy of the settings is in
// a library, where the leak checker does not look.
#include "platform/gdi/LeakCheckerSettings.h"
