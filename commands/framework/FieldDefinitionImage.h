#pragma once
// A field definition kept inside a command as the bytes of its
// self-describing reference, for a command that must bring back a field
// that undo or redo of other commands may have deleted: loading the image
// finds the field again, or makes it anew, through the field manager.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

class CSArchive;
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

// Writes `image` anew through an archive `write` fills, its memory growing
// by `growBytes`; false (the image left as it was) when writing or closing
// the archive failed.
bool storeArchiveImage(RDStoredImage& image, const std::function<uint32_t(CSArchive&)>& write, UINT growBytes = 1024);
// Reads `image` through an archive `read` takes it from; the image stays as
// it was, for later undos and redos. The reader's status, else the close's;
// 14596 for an empty image.
[[nodiscard]] uint32_t loadArchiveImage(const RDStoredImage& image, const std::function<uint32_t(CSArchive&)>& read);

// Stores the field's reference into `image`; false (the image left as it
// was) when storing failed.
bool storeFieldDefinitionImage(const RDFieldDefinition* field, RDStoredImage& image);
// Reads the reference back through `manager` into `field`, a summary placed
// in the area pair of `section` (none: the report's); the image stays as it
// was, for later undos and redos. The reader's status; 14596 for an empty
// image or no manager.
[[nodiscard]] uint32_t loadFieldDefinitionImage(const RDStoredImage& image, RDFieldManager* manager,
    RDFieldDefinition*& field, RDSection* section = nullptr);
