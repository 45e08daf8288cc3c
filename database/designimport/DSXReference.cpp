#include "database/designimport/DSXReference.h"

#include "database/designimport/DesignImportLimits.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/TemporaryFiles.h"
#include "foundation/propsets/PropertyStreamIo.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t PictureHeaderBytes = 32;
constexpr uint32_t PictureLengthAt = 24;
constexpr uint32_t PictureAt = 28;
constexpr uint32_t NameLengthAt = 8;
constexpr uint32_t CopyPiece = 1024;

uint32_t littleEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

} // namespace

DSXReference::DSXReference(const DSXReference& other)
    : m_fileName(other.m_fileName), m_folder(other.m_folder), m_path(other.m_path), m_resolved(other.m_resolved),
      m_present(other.m_present), m_offset(other.m_offset)
{
}

DSXReference& DSXReference::operator=(const DSXReference& other)
{
    if (this == &other)
        return *this;
    close();
    m_fileName = other.m_fileName;
    m_folder = other.m_folder;
    m_path = other.m_path;
    m_resolved = other.m_resolved;
    m_present = other.m_present;
    m_offset = other.m_offset;
    return *this;
}

DSXReference::~DSXReference()
{
    close();
    removePicture();
}

void DSXReference::setReference(const CString& fileName, uint32_t offset)
{
    m_fileName = fileName;
    m_offset = offset;
    m_present = true;
}

bool DSXReference::makePathBesides(const CString& designPath, DesignNameProblem& problem)
{
    m_folder = DesignFolderOf(designPath);
    CString resolved;
    if (!ResolveDesignName(m_folder, m_fileName, resolved, problem)) {
        m_path.Empty();
        return false;
    }
    m_path = resolved;
    return true;
}

bool DSXReference::open()
{
    close();
    if (m_path.IsEmpty())
        return false;
    auto file = std::unique_ptr<CSFile>(new (std::nothrow) CSFile);
    if (!file)
        return false;
    if (OpenDesignFile(m_path, CFile::shareDenyNone, *file)) {
        (void)ClearCurrentError();
        return false;
    }
    m_file = std::move(file);
    return true;
}

bool DSXReference::readAt(uint32_t position, uint32_t count, void* buffer)
{
    if (!m_file)
        return false;
    const uint64_t at = uint64_t(m_offset) + position;
    const uint32_t length = m_file->getLength();
    if (at > length || count > length - at || at > 0x7FFFFFFFu)
        return false;
    uint32_t moved = 0;
    uint32_t read = 0;
    if (m_file->seek(static_cast<int32_t>(at), CFile::begin, moved) || moved != at
        || m_file->read(buffer, count, read) || read != count) {
        (void)ClearCurrentError();
        return false;
    }
    return true;
}

void DSXReference::close()
{
    if (m_file)
        (void)m_file->close();
    m_file.reset();
}

bool DSXReference::readDataSourceName()
{
    if (!open())
        return false;
    uint8_t head[NameLengthAt + 1] = {};
    char name[255] = {};
    bool read = readAt(0, sizeof head, head);
    const uint8_t length = head[NameLengthAt];
    read = read && readAt(NameLengthAt + 1, length, name);
    close();
    if (!read)
        return false;
    m_resolved = PropertyStreamIo::wideFromAnsi(name, length);
    return true;
}

bool DSXReference::extractPicture()
{
    uint64_t budget = DesignImportLimits::MaxPictureBytes;
    return extractPicture(budget);
}

bool DSXReference::extractPicture(uint64_t& budget)
{
    removePicture();
    if (!open())
        return false;
    uint8_t head[PictureHeaderBytes] = {};
    if (!readAt(0, PictureHeaderBytes, head)) {
        close();
        return false;
    }
    const uint8_t* picture = head + PictureAt;
    const bool bitmap = picture[0] == 'B' && picture[1] == 'M';
    const bool jpeg = picture[0] == 0xFF && picture[1] == 0xD8 && picture[2] == 0xFF && picture[3] == 0xE0;
    const uint32_t length = littleEndian32(head + PictureLengthAt);
    if ((!bitmap && !jpeg) || length > DesignImportLimits::MaxPictureBytes || length > budget) {
        close();
        return false;
    }
    CSFile target;
    if (CSFile::createTempFile(target, nullptr, CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary,
            bitmap ? u"bmp" : u"jpg")) {
        (void)ClearCurrentError();
        close();
        return false;
    }
    m_picturePath = target.getPath();
    const bool copied = copyToFile(PictureAt, length, target);
    const bool closed = target.close() == 0;
    close();
    if (!copied || !closed) {
        (void)ClearCurrentError();
        removePicture();
        return false;
    }
    budget -= length;
    m_resolved = m_picturePath;
    return true;
}

void DSXReference::removePicture()
{
    if (m_picturePath.IsEmpty())
        return;
    RemoveFileWithoutAllocating(m_picturePath);
    if (m_resolved == m_picturePath)
        m_resolved.Empty();
    m_picturePath.Empty();
}

bool DSXReference::copyToFile(uint32_t start, uint32_t count, CSFile& target)
{
    uint8_t piece[CopyPiece];
    for (uint32_t done = 0; done < count;) {
        const uint32_t size = std::min(CopyPiece, count - done);
        if (!readAt(start + done, size, piece) || target.write(piece, size))
            return false;
        done += size;
    }
    return true;
}
