#pragma once
// The process's one engine component, made through the engine's class
// objects on first use and kept for the process.
#include "engines/queryengine/IQEEngine.h"
#include "platform/com/ComPtr.h"

#include <cstdint>

// The engine component in `engine` (a new reference); 31832 "Failed to
// create the Lumora Query Engine." when it cannot be made.
[[nodiscard]] uint32_t GetEngineComponent(ComPtr<IQEEngine>& engine);
// Lets go of the kept component, so that the next GetEngineComponent makes
// a new one (after a test installed another engine, or at shutdown).
void ReleaseEngineComponent();
