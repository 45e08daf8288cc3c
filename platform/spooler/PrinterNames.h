#pragma once
// Text helpers shared by the spooler's files.
#include "platform/base/WinTypes.h"

#include <cstddef>
#include <string>
#include <string_view>

// Printer, paper, section and key names compare without regard to ASCII case.
bool SamePrinterName(std::u16string_view first, std::u16string_view second);

// The text up to its terminator; empty for null.
std::u16string_view TextOf(const char16_t* text);

// Copies `text` into a fixed field of `size` WCHARs, cut to size - 1 and
// zero-padded to the end of the field.
void CopyToField(std::u16string_view text, WCHAR* field, size_t size);

// The text of a fixed field: up to its first zero, at most `size` WCHARs.
std::u16string_view FieldText(const WCHAR* field, size_t size);
