#pragma once
// The ICU locale behind a locale id, for this layer's own use.
#include "platform/base/WinTypes.h"

#include <optional>
#include <string>

// The ICU locale name ("de_DE") of a locale id after ResolveLocale: from the
// locale table, else from ICU's own table of ids; the invariant locale is
// ICU's root (""). Nothing when neither knows the id.
std::optional<std::string> IcuLocaleName(LCID locale);
