#pragma once
// Reading and writing one value of a designer option group. Every value lives
// twice under the group's subkey: the machine default below
// HKEY_LOCAL_MACHINE "SOFTWARE\<registry key>\<profile name>\<subkey>", read
// only and never created or written, and the user's value in the
// application's per-user profile. A read takes the member's current value as
// the default of the machine read and the machine result as the default of
// the user's read; no read reports an error and a failing write leaves the
// registry as it was.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

void readLongValue(const char16_t* subkey, const char16_t* name, int32_t& member);
// A 16-bit member keeps the low 16 bits of the stored number.
void readShortValue(const char16_t* subkey, const char16_t* name, int16_t& member);
void writeLongValue(const char16_t* subkey, const char16_t* name, int32_t value);
// Written as a REG_DWORD widened with its sign.
void writeShortValue(const char16_t* subkey, const char16_t* name, int16_t value);

// The texts "No" and "Yes", compared exactly: any other text (also "yes")
// leaves the member as it was.
void readBooleanValue(const char16_t* subkey, const char16_t* name, int16_t& member);
// 0 writes "No", 1 "Yes"; any other value writes nothing.
void writeBooleanValue(const char16_t* subkey, const char16_t* name, int16_t value);

void readStringValue(const char16_t* subkey, const char16_t* name, CString& member);
// Written also when empty.
void writeStringValue(const char16_t* subkey, const char16_t* name, const CString& value);

// Stored as text and read as an unsigned number of base 0 (a prefix 0x
// hexadecimal, a leading 0 octal, else decimal); a text that holds no number
// leaves the member as it was.
void readColourValue(const char16_t* subkey, const char16_t* name, uint32_t& member);
// Written as "0x%lx".
void writeColourValue(const char16_t* subkey, const char16_t* name, uint32_t value);

// Stored as "left,top,right,bottom"; the fields after the first one that
// cannot be read keep their values.
void readRectValue(const char16_t* subkey, const char16_t* name, RECT& member);
void writeRectValue(const char16_t* subkey, const char16_t* name, const RECT& value);

// Index of the first entry of `list` equal to `text` (exact comparison), or -1.
int32_t FindOptionText(const CString& text, const char16_t* const* list, int32_t count);
// The entry at `index`, or the empty text when it is negative or not below `count`.
CString OptionTextAt(int32_t index, const char16_t* const* list, int32_t count);

// Where a read of the value finds it: the user's value, the machine default,
// or neither (the member keeps what the group gave it).
enum class OptionSource { Default, Machine, User };
// `type` is REG_DWORD for the numbers and REG_SZ for the texts.
OptionSource FindOptionSource(const char16_t* subkey, const char16_t* name, DWORD type);
const char16_t* OptionSourceName(OptionSource source);
