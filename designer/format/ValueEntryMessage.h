#pragma once
// The message that tells the user what a value of a type should look like,
// shown when a typed condition value cannot be read: a number, a currency
// value, one of the boolean format's two texts, or a date, time or
// date-time with the default pictures as the example.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// The text for internal value type `valueType`; empty for a type that has
// no message (the strings and above, but the date-time).
CString ValueEntryMessageText(int32_t valueType);
// The text in a message box titled `title`, with an exclamation icon.
void ShowValueEntryMessage(HWND owner, const CString& title, int32_t valueType);
