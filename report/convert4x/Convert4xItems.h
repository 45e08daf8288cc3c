#pragma once
// Reading the items of a 4.x report: fixed layouts with their accepted
// shorter lengths, little-endian words and NUL-ended 8-bit texts.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class TLVDescriptor;

namespace convert4x {

using Bytes = std::vector<uint8_t>;

// The tags of the items the conversion reads.
namespace Tag {
constexpr uint16_t Header = 0x1000;
constexpr uint16_t Database = 0x1001;
constexpr uint16_t FieldReference = 0x1007;
constexpr uint16_t DatabaseFieldName = 0x1008;
constexpr uint16_t FormulaList = 0x100B;
constexpr uint16_t FormulaDefinition = 0x100C;
constexpr uint16_t FormulaName = 0x100D;
constexpr uint16_t FormulaText = 0x100E;
constexpr uint16_t SelectionText = 0x100F;
constexpr uint16_t Summary = 0x1010;
constexpr uint16_t SortField = 0x1011;
constexpr uint16_t SpecialField = 0x1014;
constexpr uint16_t PrinterNames = 0x1015;
constexpr uint16_t PrinterMode = 0x1016;
constexpr uint16_t Text = 0x1018;
constexpr uint16_t Title = 0x1019;
constexpr uint16_t Comments = 0x101A;
constexpr uint16_t Margins = 0x1022;
constexpr uint16_t MultiColumn = 0x1023;
constexpr uint16_t MultiColumnTexts = 0x1027;
constexpr uint16_t DatabaseFieldNameLong = 0x102C;
constexpr uint16_t GroupName = 0x1040;
constexpr uint16_t Parameter = 0x1041;
// The cells and groups of a cross-tab area's short form.
constexpr uint16_t CrossTabCells = 0x1030;
constexpr uint16_t CrossTabGroup = 0x1031;
constexpr uint16_t CrossTabCell = 0x1032;
constexpr uint16_t EmptyCell = 0x1033;
constexpr uint16_t FirstKeptCell = 0x1034;
constexpr uint16_t LastKeptCell = 0x1036;
constexpr uint16_t DroppedCell = 0x1037;
// The imploded saved-data blocks.
constexpr uint16_t SavedData = 0x102E;
constexpr uint16_t SecondSavedData = 0x102F;
constexpr uint16_t ThirdSavedData = 0x1039;
} // namespace Tag

inline uint16_t wordAt(const Bytes& bytes, size_t offset)
{
    return offset + 2 <= bytes.size() ? static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8) : 0;
}

inline uint32_t dwordAt(const Bytes& bytes, size_t offset)
{
    return static_cast<uint32_t>(wordAt(bytes, offset)) | static_cast<uint32_t>(wordAt(bytes, offset + 2)) << 16;
}

inline int32_t signedWordAt(const Bytes& bytes, size_t offset)
{
    return static_cast<int16_t>(wordAt(bytes, offset));
}

// The NUL-ended text from `offset`, at most `size` bytes, widened through
// the ANSI code page; empty past the end.
CString textAt(const Bytes& bytes, size_t offset, size_t size = SIZE_MAX);

// The next item, whatever its tag; 14594 when its value cannot be held.
[[nodiscard]] uint32_t readAnyItem(TLVDescriptor& items, uint16_t& tag, Bytes& value);
// The next item, which must carry `tag` (else 14563, nothing consumed).
[[nodiscard]] uint32_t readItemOf(TLVDescriptor& items, uint16_t tag, Bytes& value);
// A fixed-layout item of `tag`: its length must be one of `accepted` or at
// least `largest` (14563 otherwise); the value is cut or zero-filled to
// `largest` bytes and `length` tells what was stored.
[[nodiscard]] uint32_t readFixedItem(TLVDescriptor& items, uint16_t tag, std::initializer_list<uint16_t> accepted,
    uint16_t largest, Bytes& value, uint16_t& length);
// The text item of `tag`.
[[nodiscard]] uint32_t readTextItem(TLVDescriptor& items, uint16_t tag, CString& text);
// Whether the next item carries `tag`; false at the end or for a damaged
// header (the status is left for the reader that follows).
bool nextIs(TLVDescriptor& items, uint16_t tag);

} // namespace convert4x
