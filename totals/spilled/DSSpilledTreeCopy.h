#pragma once
// Spilling a finished in-memory totaller tree at once: every group of every
// level becomes a group record of its level in output order (a merged group
// its range records too), its finished summaries the level's compact
// summary values, a hierarchical level's groups their hierarchy entries,
// and the first level's groups their names where the names can be made.
// The tree stays as it was. Reading a group's values back into a summary
// union is the reverse of the last step.
#include <cstdint>

class CSFileBase;
class DSSpilledImage;
class DSSummaryUnion;
class DSTotaller;

namespace DSSpilledTreeCopy {

// Fills `image` (made with the totaller's group levels + 1) from
// `totaller`. 14596 for an image of another depth; 30363 with the cause
// when a group cannot be appended, 30366 when its values cannot be
// written.
[[nodiscard]] uint32_t copyTree(const DSTotaller& totaller, DSSpilledImage& image);

// Stores the values of group `group` of level `level`, read from the
// loaded image in `stream`, as the finished results of `summaries` (made
// over the level's summary infos), in the form the image's version uses;
// `unicode` says whether the older form's texts are UTF-16. 30365 with the
// cause.
[[nodiscard]] uint32_t readGroupSummaries(const DSSpilledImage& image, CSFileBase& stream, uint16_t level,
                                          uint32_t group, DSSummaryUnion& summaries, bool unicode = true);

} // namespace DSSpilledTreeCopy
