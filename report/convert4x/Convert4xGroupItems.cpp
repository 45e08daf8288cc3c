/*
 * Decodes two kinds of item, each fetched through readItemOf, which checks the tag, and then
 * picked apart with wordAt and textAt, whose own bounds checks cover the shorter values.
 */
#include "report/convert4x/Convert4xGroupItems.h"

#include "foundation/errors/StatusCodes.h"
#include "report/convert4x/Convert4xItems.h"

#include <algorithm>

namespace convert4x {

namespace {

constexpr size_t GroupLength = 16;
constexpr size_t ShortGroupLength = 8;

} // namespace

uint32_t Read4xGroup(TLVDescriptor& items, std::optional<Convert4xGroup>& group)
{
    group.reset();
    Bytes value;
    if (const uint32_t status = readItemOf(items, Tag::Group, value))
        return status;
    if (value.size() != GroupLength && value.size() != ShortGroupLength)
        return Status::Ok;
    Convert4xGroup read;
    // The 8-byte form ends after sortDirection, so the four words from offset 8 on read as 0.
    read.condition = wordAt(value, 4);
    read.sortDirection = wordAt(value, 6);
    read.specifiedGroupCount = wordAt(value, 8);
    read.othersOption = wordAt(value, 10);
    read.topN = wordAt(value, 12);
    read.discardOthers = wordAt(value, 14);
    group = read;
    return Status::Ok;
}

uint32_t Read4xSpecifiedGroup(TLVDescriptor& items, CString& first, CString& second)
{
    Bytes value;
    if (const uint32_t status = readItemOf(items, Tag::SpecifiedGroup, value))
        return status;
    const size_t firstLength = static_cast<size_t>(std::find(value.begin(), value.end(), 0) - value.begin());
    first = textAt(value, 0, firstLength);
    // For the bytes A 0 B 0, firstLength is 1 and the second text starts at 2. Without any NUL the
    // start lies past the end and second becomes empty.
    second = textAt(value, firstLength + 1);
    return Status::Ok;
}

} // namespace convert4x
