#pragma once
// Member names as late-bound callers give them: compared without regard to
// the case of ASCII letters, as hand-built IDispatch parts look them up.
#include <string_view>

// Whether the null-terminated `name` is `expected`, ignoring the case of
// ASCII letters; a null name is nothing.
bool SameDispatchName(const char16_t* name, std::u16string_view expected);
