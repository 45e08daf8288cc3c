/*
 * Turns a report picture's bytes into a new file and remembers the path it made. write asks fileOf
 * for the file's bytes and extension, resolves the folder, then creates and fills the file; a
 * false return leaves the reason in the error text. The destructor deletes the paths gathered in
 * m_written, so a run that succeeds must call keep before the object goes away.
 */
#include "tools/lumora/report/WizardStatePictures.h"

#include "foundation/images/CSDIB.h"
#include "platform/base/BesideFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

constexpr uint32_t FileHeaderBytes = 14;
constexpr uint32_t InfoHeaderBytes = 40;

// Stores the value low byte first, as BMP headers need whatever the machine's byte order: 1078
// (0x436) becomes 36 04 00 00. The caller makes sure that the four bytes from `at` exist.
void putWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The file's bytes and its extension; false for bytes that are no picture
// of its format a file can hold.
bool fileOf(const OlePresentation::Picture& picture, std::vector<uint8_t>& bytes, const char*& extension)
{
    const std::vector<uint8_t>& held = picture.bytes;
    switch (picture.format) {
    case OlePresentation::FormatDIB: {
        // A BMP file is the packed bitmap behind its file header.
        if (!CSDIB::isValidDIB(held.data(), held.size()) || held.size() < InfoHeaderBytes
            || held.size() > UINT32_MAX - FileHeaderBytes)
            return false;
        BITMAPINFOHEADER header{};
        std::memcpy(&header, held.data(), sizeof header);
        // Only the 40-byte header is taken, since the offset below counts on that size.
        if (header.biSize != InfoHeaderBytes)
            return false;
        // Pixels start behind both headers and the colour table: 256 entries give 14 + 40 + 256 *
        // 4 = 1078. The sum is made in 64 bits so that a huge entry count cannot wrap and pass the
        // check below.
        const uint64_t bitsOffset = uint64_t{FileHeaderBytes} + InfoHeaderBytes
            + uint64_t{CSDIB::colourTableEntries(header)} * 4;
        if (bitsOffset > FileHeaderBytes + held.size())
            return false;
        bytes.assign(FileHeaderBytes, 0);
        bytes[0] = 'B';
        bytes[1] = 'M';
        putWord(bytes, 2, static_cast<uint32_t>(FileHeaderBytes + held.size()));
        putWord(bytes, 10, static_cast<uint32_t>(bitsOffset));
        bytes.insert(bytes.end(), held.begin(), held.end());
        extension = ".bmp";
        return true;
    }
    case OlePresentation::FormatMetafilePicture:
        bytes = held;
        extension = ".wmf";
        return !bytes.empty();
    case OlePresentation::FormatEnhancedMetafile:
        bytes = held;
        extension = ".emf";
        return !bytes.empty();
    default:
        return false;
    }
}

} // namespace

WizardStatePictureFiles::WizardStatePictureFiles(std::string folder) : m_folder(std::move(folder)) {}

WizardStatePictureFiles::~WizardStatePictureFiles()
{
    for (const std::string& path : m_written)
        (void)::unlink(path.c_str());
}

bool WizardStatePictureFiles::write(const OlePresentation::Picture& picture, const std::string& name,
    std::string& path, std::string& error)
{
    std::vector<uint8_t> bytes;
    const char* extension = nullptr;
    if (!fileOf(picture, bytes, extension)) {
        error = "the picture for " + name + " is in a form no picture file holds";
        return false;
    }
    const std::unique_ptr<char, decltype(&std::free)> folder(::realpath(m_folder.c_str(), nullptr), &std::free);
    if (!folder) {
        error = m_folder + ": " + std::strerror(errno);
        return false;
    }
    path = std::string(folder.get()) + "/" + name + extension;
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0) {
        error = path + (errno == EEXIST ? std::string(": exists already; wizard-state never replaces a file")
                                        : ": " + std::string(std::strerror(errno)));
        return false;
    }
    // Noted only once the file is made, so that a file that was there before is not deleted, but
    // ahead of the writing, so that a half-written one is.
    m_written.push_back(path);
    if (const int written = WriteIntoFileMade(file, bytes.data(), bytes.size())) {
        error = path + ": " + std::strerror(written);
        (void)::close(file);
        return false;
    }
    // Closing can report a write error held back until then, so the file counts as written only
    // after it.
    if (::close(file) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
