#pragma once
// Which variant types this layer knows, shared by the variant functions.
#include "platform/com/Variant.h"

// A type a variant may carry: a scalar, a scalar or variant by reference,
// or an array of a type arrays hold (optionally by reference).
bool IsValidVariantType(VARTYPE type);
// The scalar types of VariantChangeType.
bool IsScalarVariantType(VARTYPE type);
// The element types of arrays.
bool IsArrayElementType(VARTYPE type);

// The value `source` carries, read through a reference: a shallow copy that
// borrows what it holds (it is not to be cleared). DISP_E_BADVARTYPE for an
// unknown type.
HRESULT ReadVariantValue(const VARIANT* source, VARIANT& value);
