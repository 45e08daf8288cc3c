#pragma once
// Late-bound reads of an automation object known only through IDispatch:
// a property or a collection item looked up by name and invoked, for
// walking an outside object model without a type library (a data
// environment's "DECommands", "Count", "CommandType"). Each answers 1 for a
// null dispatch (only GetDispatchItem has cleared its out pointer then),
// else the lookup's or the call's HRESULT unchanged, a failure leaving the
// out value as it was (an object getter clears its out pointer before the
// lookup). The result VARIANT is cleared once its value is taken.
#include "platform/base/HResult.h"
#include "platform/com/IDispatch.h"

#include <cstdint>

// The locales of the lookup (GetIDsOfNames) and of the call (Invoke).
constexpr LCID DispatchNameLocale = 0x0800;
constexpr LCID DispatchInvokeLocale = 0x0400;
// The answer for a null dispatch.
constexpr HRESULT DispatchMissing = 1;

// The object the property `name` gives, with a reference added; null when
// the result holds none (an object that is not IDispatch is asked for it).
HRESULT GetDispatchObjectProperty(IDispatch* dispatch, IDispatch** object, const char16_t* name);
// The 32-bit integer the property `name` gives (a value of another type
// changed to one). Not for strings or objects.
HRESULT GetDispatchValueProperty(IDispatch* dispatch, int32_t* value, const char16_t* name);
// The object the member "Item" gives for `index` (a VT_I4 argument),
// called as `callKind` (DISPATCH_METHOD or DISPATCH_PROPERTYGET), with a
// reference added.
HRESULT GetDispatchItem(IDispatch* dispatch, IDispatch** object, int32_t index, WORD callKind);
