#pragma once
// Texts of the query engine's strings and property values as the explorer
// shows and stores them.
#include "platform/com/Bstr.h"
#include "platform/mfc/core/CString.h"

struct IQEProperty;

// The text of an engine string, which it frees; empty for none.
CString TakeBstrText(BSTR text);
// The property's value as text; empty when it has none or it cannot be
// made text.
CString PropertyValueText(IQEProperty& property);
// The same, invariant where it is kept: a boolean is "True" or "False".
CString PropertyStoredValueText(IQEProperty& property);
