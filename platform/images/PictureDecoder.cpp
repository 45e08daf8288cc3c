/*
 * Turns a picture file, or its bytes in memory, into a packed DIB. The file path checks and reads
 * the whole file, then joins the memory path, which picks a decoder by the leading bytes and not
 * by the file's name. Both empty the caller's vector at the start, and a failure leaves it empty.
 */
#include "platform/images/PictureDecoder.h"

#include "platform/images/DibBuilder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>

namespace images {

// Tests the size before looking at the bytes, so empty input gives Unknown without data being
// read.
PictureType DetectPictureType(const uint8_t* data, size_t size)
{
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, png, 8) == 0)
        return PictureType::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return PictureType::Jpeg;
    // The two TIFF byte orders: 42 is a 16-bit number stored low byte first after II and high byte
    // first after MM.
    if (size >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                      (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42)))
        return PictureType::Tiff;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return PictureType::Bmp;
    return PictureType::Unknown;
}

DecodeError DecodePicture(const uint8_t* data, size_t size, std::vector<uint8_t>& dib, const DecodeLimits& limits)
{
    dib.clear();
    DecodeError error = DecodeError::UnknownFormat;
    // DecodeBmp and DibBuilder::start catch a failed allocation of the picture block themselves;
    // this covers other allocations that throw on the way.
    try {
        switch (DetectPictureType(data, size)) {
        case PictureType::Png:
            error = DecodePng(data, size, limits, dib);
            break;
        case PictureType::Jpeg:
            error = DecodeJpeg(data, size, limits, dib);
            break;
        case PictureType::Tiff:
            error = DecodeTiff(data, size, limits, dib);
            break;
        case PictureType::Bmp:
            error = DecodeBmp(data, size, limits, dib);
            break;
        case PictureType::Unknown:
            break;
        }
    } catch (const std::bad_alloc&) {
        error = DecodeError::NoMemory;
    }
    // A decoder can fail with dib already filled, as DecodeJpeg does when the data ends early, so
    // the partial picture is dropped here.
    if (error != DecodeError::None)
        dib.clear();
    return error;
}

namespace {

// Must run straight after the failed fopen, before another call can change errno.
DecodeError ErrorOfOpen(const char* path)
{
    switch (errno) {
    case ENOENT: {
        // A missing file in a folder that is there, or a missing folder.
        std::string folder(path);
        const size_t slash = folder.rfind('/');
        if (slash == std::string::npos)
            return DecodeError::FileNotFound;
        // Keeps the slash for a file in the root: "/a.bmp" gives "/", while "pics/a.bmp" gives
        // "pics".
        folder.resize(slash == 0 ? 1 : slash);
        struct stat status {};
        return stat(folder.c_str(), &status) == 0 ? DecodeError::FileNotFound : DecodeError::BadDirectory;
    }
    case ENOTDIR:
        return DecodeError::BadDirectory;
    case ENOMEM:
        return DecodeError::NoMemory;
    default:
        return DecodeError::FileUnreadable;
    }
}

// unique_ptr calls its deleter only for a non-null pointer, so fclose never receives null from a
// failed open.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

DecodeError DecodePictureFile(const char* path, std::vector<uint8_t>& dib, const DecodeLimits& limits)
{
    dib.clear();
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return ErrorOfOpen(path);
    struct stat status {};
    // Folders, pipes and devices are refused, as their st_size does not tell how many bytes can be
    // read.
    if (fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode))
        return DecodeError::FileUnreadable;
    // The limit on the decoded bitmap also bounds the file, before memory is taken for it.
    if (static_cast<uint64_t>(status.st_size) > limits.maxBitmapBytes)
        return DecodeError::TooLarge;
    std::vector<uint8_t> bytes;
    try {
            bytes.resize(static_cast<size_t>(status.st_size));
    } catch (const std::bad_alloc&) {
        return DecodeError::NoMemory;
    }
    // A short read, for instance when the file shrank after fstat, is an error. An empty file
    // skips the read and ends as UnknownFormat.
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return DecodeError::FileUnreadable;
    return DecodePicture(bytes.data(), bytes.size(), dib, limits);
}

// Returns string literals, which the caller must not free.
const char* DecodeErrorText(DecodeError error)
{
    switch (error) {
    case DecodeError::None:
        return "no error";
    case DecodeError::UnknownFormat:
        return "unknown picture format";
    case DecodeError::Damaged:
        return "damaged picture";
    case DecodeError::BadDirectory:
        return "folder not found";
    case DecodeError::FileNotFound:
        return "file not found";
    case DecodeError::FileUnreadable:
        return "file cannot be read";
    case DecodeError::Unsupported:
        return "picture variant not supported";
    case DecodeError::NoMemory:
        return "out of memory";
    case DecodeError::TooLarge:
        return "picture larger than the decoder's limits";
    }
    // Reached only by a value outside the cases above, such as one cast from an integer.
    return "unknown error";
}

} // namespace images
