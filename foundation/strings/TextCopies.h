#pragma once
// Lengths, bounded copies and conversions of terminated texts. Allocated
// results are owned by the returned std::unique_ptr and released by it
// (delete[]); they are null when memory runs out.
#include <cstdint>
#include <memory>

// Units before the terminator; 0 for null.
uint32_t WideLength(const char16_t* text);
// The unit at `index`, which the caller keeps within the text; 0 for null.
char16_t GetCharAt(const char16_t* text, uint32_t index);

// Copies `source` (null as empty) into `dest`, a buffer of `size` units,
// cutting it to size - 1 units; always terminated when size > 0. Returns
// dest, null for a null dest.
char16_t* SafeStrCopy(char16_t* dest, uint32_t size, const char16_t* source);
// Copies at most count - 1 units and writes a terminator at
// min(count, size) - 1. Null for a null dest, a count of 0 or a size of 0.
char16_t* SafeStrCopyN(char16_t* dest, uint32_t size, const char16_t* source, uint32_t count);
// Appends `source` to the text in `dest` as far as `size` units allow; a
// null source, or a dest without a terminator within size, leaves dest
// unchanged. Null for a null dest.
char16_t* SafeStrCat(char16_t* dest, uint32_t size, const char16_t* source);

// A copy of `text`; null for null.
std::unique_ptr<char16_t[]> DuplicateString(const char16_t* text);
// A wide copy of an 8-bit text in the ANSI code page, length + 1 units with
// the terminator; null for null.
std::unique_ptr<char16_t[]> AnsiToWideAlloc(const char* text);
// An 8-bit copy in the ANSI code page in a zeroed buffer of
// 2 x length + 1 bytes, so always terminated; null for null.
std::unique_ptr<char[]> WideToAnsiAlloc(const char16_t* text);

// Cuts trailing blank characters off `buffer` by writing a terminator.
// `length` 0 means up to the terminator; a length whose last unit is the
// terminator counts one less. A null or empty buffer is left alone.
void TrimTrailingBlanks(char16_t* buffer, uint32_t length);

// 8-bit output by the C library's printf rules into `buffer` of `size`
// bytes, always terminated when size > 0. Returns the characters written,
// -1 when the output did not fit (the buffer then holds as much as fitted)
// or there is no buffer.
int32_t FormatToBufferA(char* buffer, uint32_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Sets `count` units of `buffer` to `ch`; nothing for null.
void FillChars(char16_t* buffer, char16_t ch, uint32_t count);
