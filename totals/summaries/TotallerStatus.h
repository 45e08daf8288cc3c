#pragma once
// The totaller's own status codes. But for SavedTotalsDamaged they have
// no message texts of their own; string 30336 heads them.
#include "report/document/ReportStatus.h"

#include <cstdint>

namespace DSTotallerStatus {
constexpr uint32_t Group = 30336;
// A group's summaries, child node or totallers could not be made ready.
constexpr uint32_t InitializeFailed = 30338;
// A path names a child past its parent's children.
constexpr uint32_t PathOutOfRange = 30347;
// A child node could not be handed out.
constexpr uint32_t ChildNodeFailed = 30350;
// A saved spilled totaller image of a version this engine does not read.
constexpr uint32_t ImageVersionRefused = 30348;
// A spilled image's header or level headers are damaged or unreadable.
constexpr uint32_t ImageHeaderDamaged = 30352;
constexpr uint32_t ImageHeaderWriteFailed = 30353;
constexpr uint32_t ImageLoadFailed = 30354;
constexpr uint32_t ImageWriteFailed = 30355;
constexpr uint32_t ImageCompressFailed = 30356;
constexpr uint32_t ImageExpandFailed = 30357;
// A saved totaller image that does not inflate or whose contents do not
// hold together, with the failure as its cause. The only one of these
// codes with a text: it is what a user is told.
constexpr uint32_t SavedTotalsDamaged = 30359;
// The implode library that expands imploded older images is not there.
constexpr uint32_t ImplodeLibraryMissing = 26565;
constexpr uint32_t SummaryValuesReadFailed = 30365;
constexpr uint32_t SummaryValuesWriteFailed = 30366;
constexpr uint32_t LevelCollectionsWriteFailed = 30369;
constexpr uint32_t LevelCollectionsReadFailed = 30370;
constexpr uint32_t LevelHeaderWriteFailed = 30371;
constexpr uint32_t LevelHeaderDamaged = 30372;
// Finding a group of a spilled tree failed; the cause says why.
constexpr uint32_t NodeNavigationFailed = 30349;
// No spilled group holds a position.
constexpr uint32_t SpilledLocateFailed = 30367;
// A spilled group's summaries could not be read into a union.
constexpr uint32_t NodeSummariesFailed = 30368;
// A spilled collection could not be written to or read from its stream.
constexpr uint32_t SpillWriteFailed = 30373;
constexpr uint32_t SpillReadFailed = 30374;
// A position at or past the records.
constexpr uint32_t PositionPastRecords = 30392;
// A group summary over a field whose value is known only while pages are
// printed (a running total, or a formula evaluated while printing): such a
// summary would see one record's value, not the group's.
constexpr uint32_t SummaryOfPrintTimeField = ReportStatus::SummaryOfPrintTimeValue;
} // namespace DSTotallerStatus
