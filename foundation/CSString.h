#pragma once
// The engine's string: the framework string with resource formatting.
#include "foundation/MessageFormatter.h"
#include "platform/mfc/CString.h"

#include <initializer_list>

class CSString : public CString {
public:
    using CString::CString;
    CSString() = default;
    CSString(const CString& text) : CString(text) {}
    using CString::operator=;

    // Becomes string resource `id` formatted with `arguments` (at most 511
    // characters); empty, and false, when the id has no entry or the format
    // does not fit the arguments.
    bool formatResource(UINT id, std::initializer_list<MessageArgument> arguments = {});
};
