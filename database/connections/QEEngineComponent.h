#pragma once
// The engine component: made through the engine's class objects, told the
// user's language and given its two named settings, and the process's one
// component, made on first use and kept for the process.
#include "engines/queryengine/IQEEngine.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// A new engine component in `engine` (one reference), with its locale set
// and "Runtime Location" 1 and "ThreadSafe Mode" false; failures of those
// three are on the error chain but do not fail the creation. 31832 "Failed
// to create the Lumora Query Engine." (reported with no detail and no
// cause) and `engine` empty when the component cannot be made.
[[nodiscard]] uint32_t CreateEngineComponent(ComPtr<IQEEngine>& engine);

// Gives the component's global property `name` the value, creating, naming
// and adding the property when the component has none of that name. A
// failing engine call gives its GetErrorInfoText.
[[nodiscard]] uint32_t SetEngineProperty(IQEEngine* engine, const CString& name, const VARIANT& value);
// "Runtime Location" as VT_I4.
[[nodiscard]] uint32_t SetRuntimeLocation(IQEEngine* engine, int32_t location);
// "ThreadSafe Mode" as VT_BOOL.
[[nodiscard]] uint32_t SetThreadSafeMode(IQEEngine* engine, bool threadSafe);
// Tells the component the abbreviated name of the user's language: the one
// a host announced for the module, else the user's default (0x0400 when
// that is 0); "en" when the locale data have no abbreviation for it.
[[nodiscard]] uint32_t SetEngineLocale(IQEEngine* engine);
// The text SetEngineLocale passes for `language`.
CString EngineLocaleText(LANGID language);

// The process's engine component in `engine` (a new reference), made by
// CreateEngineComponent on the first call; 31832 while it cannot be made.
[[nodiscard]] uint32_t GetEngineComponent(ComPtr<IQEEngine>& engine);
// The module's engine session, made when its first application object is
// created: the process's component with a reference in `session`, so that
// a component that cannot be made fails that creation (31832).
[[nodiscard]] uint32_t CreateEngineSession(IUnknown** session);
// Makes CreateEngineSession the module's creator of the engine session.
void InstallEngineSession();
// Lets go of the kept component, so that the next GetEngineComponent makes
// a new one (after a test installed another engine, or at shutdown).
void ReleaseEngineComponent();
