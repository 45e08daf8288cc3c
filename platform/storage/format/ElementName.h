#pragma once
// Element names: what a name may hold and the order the directory keeps
// them in (shorter names first, then code unit by code unit in upper case).
#include "platform/base/HResult.h"

#include <string>
#include <string_view>

namespace cfb {

// The name as it is kept: STG_E_INVALIDPOINTER for null, STG_E_INVALIDNAME
// for an empty name, one longer than 31 units or one holding \ / : or !.
[[nodiscard]] HRESULT CheckElementName(const char16_t* name, std::u16string& checked);

// The upper-case form of one code unit, by the simple case mapping.
char16_t UpcaseNameUnit(char16_t unit);

// Negative, zero or positive as `left` sorts before, with or after `right`;
// zero means the two name the same element.
int CompareElementNames(std::u16string_view left, std::u16string_view right);

struct ElementNameLess {
    bool operator()(const std::u16string& left, const std::u16string& right) const
    {
        return CompareElementNames(left, right) < 0;
    }
};

} // namespace cfb
