#pragma once
// Spilling a finished in-memory totaller tree at once: every group of every
// level becomes a group record of its level in output order (a merged group
// its range records too), its finished summaries the level's compact
// summary values, a hierarchical level's groups their hierarchy entries,
// and the first level's groups their names where the names can be made.
// The tree stays as it was. Reading a group's values back into a summary
// union is the reverse of the last step.
#include <cstdint>
#include <vector>

class CSFileBase;
class DSSpilledGridPart;
class DSSpilledImage;
class DSSubtotaller;
class DSSummaryUnion;
class DSTotaller;
class DSTotallerInfo;

// The forms a group's summary values take in a spilled image.
enum class DSSpilledSummaryForm : uint8_t { Compact, FixedBlockUnicode, FixedBlockNarrow };

namespace DSSpilledTreeCopy {

// Readies a new image of the info's group levels + 1 for groups: which
// levels are hierarchical, the report level's single record. 14596 for an
// image of another depth.
[[nodiscard]] uint32_t prepareImage(const DSTotallerInfo& info, DSSpilledImage& image);
// Appends one finished group (its place and values as they stand) to its
// level of `image`, or the group and every group below it, depth first.
// `namesLost` is set once a level-1 name cannot be made. 30363 or 30366
// with the cause.
[[nodiscard]] uint32_t appendGroup(const DSSubtotaller& group, DSSpilledImage& image, bool& namesLost);
[[nodiscard]] uint32_t appendSubtree(const DSSubtotaller& group, DSSpilledImage& image, bool& namesLost);
// After the last group: a level-1 name missing leaves the level none.
void finishNames(DSSpilledImage& image, bool namesLost);

// Fills `image` (made with the totaller's group levels + 1) from
// `totaller`. 14596 for an image of another depth; 30363 with the cause
// when a group cannot be appended, 30366 when its values cannot be
// written.
[[nodiscard]] uint32_t copyTree(const DSTotaller& totaller, DSSpilledImage& image);

// Hands `grids` the cross-tab grids of `group` and of every group below
// it, depth first. 30363 with the cause.
[[nodiscard]] uint32_t storeCrossTabGrids(const DSSubtotaller& group, DSSpilledGridPart& grids);

// Stores the values of group `group` of level `level`, read from the
// loaded image in `stream`, as the finished results of `summaries` (made
// over the level's summary infos), in the form the image's version uses;
// `unicode` says whether the older form's texts are UTF-16. 30365 with the
// cause.
[[nodiscard]] uint32_t readGroupSummaries(const DSSpilledImage& image, CSFileBase& stream, uint16_t level,
                                          uint32_t group, DSSummaryUnion& summaries, bool unicode = true);

// The compact form of a finished union's values appended to `out` (30366
// with the cause), and the same read back from at most `available` bytes
// into a union made over the same summary infos, `used` the bytes taken
// (30365 with the cause).
[[nodiscard]] uint32_t encodeSummaries(const DSSummaryUnion& summaries, std::vector<uint8_t>& out);
// `form` says which form the bytes are in: the compact one, or the older
// fixed block of versions up to 0x0551 with its texts in UTF-16 or in
// 8-bit characters.
[[nodiscard]] uint32_t decodeSummaries(const uint8_t* bytes, uint32_t available, DSSummaryUnion& summaries,
                                       uint32_t& used, DSSpilledSummaryForm form = DSSpilledSummaryForm::Compact);

} // namespace DSSpilledTreeCopy
