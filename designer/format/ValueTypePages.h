#pragma once
// The value-type pages of the field format sheets, made by value type. A
// page takes what it edits from the sample in its setSample (the sample's
// field format and value type) and writes its choices back there; the
// sheet gives it the edited object and field first.
#include "designer/format/VObjectFormatPage.h"

#include <cstdint>
#include <memory>

// The page of the value type: number style for 4, 6 and 7, Boolean for 8,
// Date for 9, Time for 10, Date and Time for 15; none for the other value
// types (the string types show the Paragraph page instead).
std::unique_ptr<VObjectFormatPage> MakeValueTypePage(int32_t valueType);
