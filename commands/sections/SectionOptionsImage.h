#pragma once
// Section and area options kept inside a command as the bytes of their
// legacy option-values form: undo and redo of other commands may replace
// the formulas the options name, which loading finds again by name
// through the field manager.
#include "commands/framework/FieldDefinitionImage.h"

#include <cstdint>
#include <memory>

class RDFieldManagerInterface;
class RDSectionOptions;

// Stores the options into `image`; the store's status (the image is left
// as it was on failure).
[[nodiscard]] uint32_t storeSectionOptionsImage(const RDSectionOptions& options, RDStoredImage& image);
// New options read back from the image; the image stays as it was. 14594
// when they cannot be read (or the image is empty).
[[nodiscard]] uint32_t loadSectionOptionsImage(const RDStoredImage& image, RDFieldManagerInterface* manager,
    std::unique_ptr<RDSectionOptions>& options);
// The options read from the image, keeping the run-time switches of
// `current` (they are never stored); 14594 as above.
[[nodiscard]] uint32_t loadSectionOptionsImageOver(const RDStoredImage& image, RDFieldManagerInterface* manager,
    const RDSectionOptions& current, std::unique_ptr<RDSectionOptions>& options);
