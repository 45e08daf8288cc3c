#pragma once
// The value-type pages of the field format sheets, made by value type. A
// page takes what it edits from the sample in its setSample (the sample's
// field format and value type) and writes its choices back there; the
// sheet gives it the edited object and field first.
#include "designer/format/VObjectFormatPage.h"

#include <cstdint>
#include <memory>

// The page of the value type: the number style page for 4 and 6 ("Number")
// and 7 ("Currency"), Boolean for 8, the date and time style page for 9
// ("Date"), 10 ("Time") and 15 ("Date and Time"); none for the other value
// types (the string types show the Paragraph page instead).
std::unique_ptr<VObjectFormatPage> MakeValueTypePage(int32_t valueType);
