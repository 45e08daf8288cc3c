#pragma once
// A reference from a data report design to a block of its binary companion
// file: the name the design wrote, the block's offset, and what was read
// from the block. Two blocks are known: the data-source name that the
// report's Bindings name (length byte at 8, the ANSI name at 9) and the
// picture of an image control (its length at 24, the BMP or JPEG file at
// 28). Every read is checked: a block that the file cuts short is refused.
#include "database/designimport/DesignFiles.h"
#include "foundation/files/CSFile.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>

class DSXReference {
public:
    static constexpr uint32_t NoOffset = 0xFFFFFFFFu;

    DSXReference() = default;
    DSXReference(const DSXReference& other);
    DSXReference& operator=(const DSXReference& other);
    ~DSXReference();

    // What the design wrote: the name (quotes kept) and the offset.
    void setReference(const CString& fileName, uint32_t offset);
    const CString& getFileName() const { return m_fileName; }
    uint32_t getOffset() const { return m_offset; }
    bool isPresent() const { return m_present; }
    const CString& getFolder() const { return m_folder; }
    // The file once resolved; the data-source name once read; the
    // temporary picture's path once extracted.
    const CString& getResolvedText() const { return m_resolved; }
    const CString& getPath() const { return m_path; }

    // The file name resolved in the design file's folder (DesignFiles.h);
    // false, with the problem, for a name that leaves it.
    bool makePathBesides(const CString& designPath, DesignNameProblem& problem);

    bool open();
    // `count` bytes at `position` within the block; false unless all of
    // them were read.
    bool readAt(uint32_t position, uint32_t count, void* buffer);
    void close();

    // The data-source name block; the resolved text becomes the name.
    bool readDataSourceName();
    // The picture block copied into a new private file of the engine's
    // scratch folder (mode 0600); the resolved text becomes its path. The
    // caller removes it once the picture is taken (removePicture). A
    // picture longer than `budget` is refused; what is copied is taken
    // from it.
    bool extractPicture(uint64_t& budget);
    bool extractPicture();
    void removePicture();

private:
    bool copyToFile(uint32_t start, uint32_t count, CSFile& target);

    CString m_fileName;
    CString m_folder;
    CString m_path;
    CString m_resolved;
    CString m_picturePath;
    bool m_present = false;
    uint32_t m_offset = 0;
    std::unique_ptr<CSFile> m_file;
};
