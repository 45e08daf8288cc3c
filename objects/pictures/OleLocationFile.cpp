/*
 * Turns a location named from outside into the picture of an OLE item, by resolving the path,
 * checking kind and size, and only then letting the item read it.
 */
#include "objects/pictures/OleLocationFile.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/images/CSDIB.h"
#include "objects/pictures/RDOleItem.h"
#include "platform/base/RegularFiles.h"
#include "platform/images/PictureDecoder.h"

#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace {

uint32_t refuse(images::DecodeError error, const CString& location)
{
    return ReportError(StatusFromDecodeError(error), 0, location);
}

} // namespace

uint32_t CreateOleItemFromLocation(RDOleItem& item, const CString& location)
{
    if (location.IsEmpty())
        return refuse(images::DecodeError::FileNotFound, location);
    // With a null buffer realpath allocates the result by malloc, hence the free deleter.
    const std::unique_ptr<char, decltype(&std::free)> canonical(realpath(location.ToUtf8().c_str(), nullptr),
        &std::free);
    if (!canonical)
        return refuse(images::DecodeError::FileNotFound, location);
    const char* kind = nullptr;
    if (CheckRegularFile(canonical.get(), kind) != 0)
        return refuse(kind ? images::DecodeError::FileUnreadable : images::DecodeError::FileNotFound, location);
    struct stat status{};
    if (stat(canonical.get(), &status) != 0)
        return refuse(images::DecodeError::FileUnreadable, location);
    // A file of exactly 268435456 bytes is still taken; one byte more is refused.
    if (static_cast<uint64_t>(status.st_size) > MaxOleLocationFileBytes)
        return refuse(images::DecodeError::TooLarge, location);
    // The item gets the resolved path, while refusals quote the location as the caller gave it.
    return item.createFromPictureFile(CString::FromUtf8(canonical.get()));
}
