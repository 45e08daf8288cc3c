#pragma once
// The file an automation client names as the document of one instance of
// an OLE object. Such a name is outside input: it is made canonical, and
// only a regular file of reasonable size that the picture readers take
// becomes the item's content, as a static picture. Nothing is handed to
// another program, and a device, a FIFO or a folder is never opened for
// reading.
#include <cstdint>

class CString;
class RDOleItem;

// The largest file taken.
constexpr uint64_t MaxOleLocationFileBytes = 256u * 1024 * 1024;

// Makes `item` a static picture of the file at `location`: 0, or the status
// of the refusal (the file cannot be found, is no regular file, is too
// large, or holds no picture the readers know), which is the current error.
[[nodiscard]] uint32_t CreateOleItemFromLocation(RDOleItem& item, const CString& location);
