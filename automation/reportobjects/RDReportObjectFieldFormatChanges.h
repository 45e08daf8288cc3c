#pragma once
// The field-format members of a field object that a Format Editor changed:
// those whose options differ between the field format before and after,
// in the order the property sinks hear of them, then always
// TextRotationAngle.
#include "platform/com/IDispatch.h"

#include <vector>

class RDFieldFormat;

// `currency`: the number options are the currency sub-format's.
std::vector<DISPID> ChangedFieldFormatMembers(const RDFieldFormat& before, const RDFieldFormat& after, bool currency);
