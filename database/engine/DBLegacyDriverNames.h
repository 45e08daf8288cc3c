#pragma once
// Driver names as reports, the automation model and older reports give
// them, mapped to the driver libraries of this engine.
#include "platform/mfc/CString.h"

// The driver library for `name`: one of this engine's libraries (with or
// without ".dll" or ".so"), a server type that one of them reaches, or an
// older driver of the same family. Empty when the name has no mapping.
CString MapLegacyDriverName(const CString& name);
