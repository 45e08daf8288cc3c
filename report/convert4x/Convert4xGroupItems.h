#pragma once
// The group items of a 4.x report as plain values: the group item with the
// options it gives a group, and the specified groups' value ranges.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <optional>

class TLVDescriptor;

namespace convert4x {

namespace Tag {
constexpr uint16_t Group = 0x1012;
constexpr uint16_t SpecifiedGroup = 0x103D;
constexpr uint16_t SpecifiedOthersName = 0x103E;
constexpr uint16_t TopNOthersName = 0x103F;
} // namespace Tag

struct Convert4xGroup {
    uint16_t condition = 0;
    // 0 ascending, 1 descending, 2 original order, 3 specified order.
    uint16_t sortDirection = 0;
    uint16_t specifiedGroupCount = 0;
    uint16_t othersOption = 0;
    // The number of groups kept; 0 for none.
    uint16_t topN = 0;
    uint16_t discardOthers = 0;
};

// The group item: 16 bytes, or 8 without the specified groups and top N.
// Any other length gives no options (the group keeps the ones it was made
// with) and is no failure; another tag is 14563.
[[nodiscard]] uint32_t Read4xGroup(TLVDescriptor& items, std::optional<Convert4xGroup>& group);

// A specified group's range: two NUL-ended texts back to back, in the order
// stored; another tag is 14563.
[[nodiscard]] uint32_t Read4xSpecifiedGroup(TLVDescriptor& items, CString& first, CString& second);

} // namespace convert4x
