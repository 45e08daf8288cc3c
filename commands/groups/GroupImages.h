#pragma once
// Group options and group area pairs kept inside a command as the bytes of
// their snapshots: undo and redo of other commands may replace the fields
// the options name, which loading finds again through the field manager.
// A pair's snapshot holds its areas without their sections.
#include "commands/framework/FieldDefinitionImage.h"

#include <cstdint>
#include <memory>

class RDGroupAreaPair;
class RDGroupOptions;
class RDReportDefinition;

// Stores a copy of the options into `image`; the store's status (the
// image is left as it was on failure).
[[nodiscard]] uint32_t storeGroupOptionsImage(const RDGroupOptions& options, RDStoredImage& image);
// New detached options read back from the image, which stays as it was;
// 14594 when they cannot be read (or the image is empty).
[[nodiscard]] uint32_t loadGroupOptionsImage(const RDStoredImage& image, RDReportDefinition* definition,
    std::unique_ptr<RDGroupOptions>& options);
[[nodiscard]] uint32_t storeGroupAreaPairImage(RDGroupAreaPair& pair, RDStoredImage& image);
// A new pair, not in the report, without sections; 14594 as above.
[[nodiscard]] uint32_t loadGroupAreaPairImage(const RDStoredImage& image, RDReportDefinition* definition,
    std::unique_ptr<RDGroupAreaPair>& pair);
