#pragma once
// The format a field object takes when the summary it shows becomes or
// stops being a percentage: a fresh field format, made a percent format or
// given the plain number and currency formats back.
#include <cstdint>

class RDFieldObject;

// 14594 when the format cannot be made, else the object's status.
[[nodiscard]] uint32_t ResetPercentFieldFormat(RDFieldObject& object, bool percentage);
