#pragma once
// A field definition kept inside a command as the bytes of its
// self-describing reference, for a command that must bring back a field
// that undo or redo of other commands may have deleted: loading the image
// finds the field again, or makes it anew, through the field manager.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

class RDFieldDefinition;
class RDFieldManager;
class RDSection;

// Bytes a command owns.
struct RDStoredImage {
    struct FreeBytes {
        void operator()(BYTE* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<BYTE, FreeBytes> bytes;
    UINT length = 0;
};

// Stores the field's reference into `image`; false (the image left as it
// was) when storing failed.
bool storeFieldDefinitionImage(const RDFieldDefinition* field, RDStoredImage& image);
// Reads the reference back through `manager` into `field`, a summary placed
// in the area pair of `section` (none: the report's); the image stays as it
// was, for later undos and redos. The reader's status; 14596 for an empty
// image or no manager.
[[nodiscard]] uint32_t loadFieldDefinitionImage(const RDStoredImage& image, RDFieldManager* manager,
    RDFieldDefinition*& field, RDSection* section = nullptr);
