#pragma once
// The anonymous temporary streams of one report document: streams of one
// private compound file that leaves the disk when it is released, or
// temporary files of their own, either of them optionally behind a 64 KB
// buffer. They hold saved records in clear, so both kinds lie in the
// engine's scratch folder (mode 0700, emptied of dead processes' files at
// the next start), are created 0600 under names nobody can guess, and are
// removed when released.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class CSFileBase;
class RDReportDocument;
struct IStorage;

class RDTempStreamMgr : public CSObject {
    DECLARE_DYNAMIC(RDTempStreamMgr)
public:
    // The window put in front of a buffered stream.
    static constexpr uint32_t BufferSize = 0x10000;

    // For `document` (not owned, may be null).
    explicit RDTempStreamMgr(RDReportDocument* document);
    // Closes and deletes every stream still handed out and releases the
    // compound file, which takes it from the disk.
    ~RDTempStreamMgr() override;
    RDTempStreamMgr(const RDTempStreamMgr&) = delete;
    RDTempStreamMgr& operator=(const RDTempStreamMgr&) = delete;

    // A new stream of the compound file (made on first need) or a new
    // temporary file, behind a buffer when asked and one can be had; null
    // when the storage, stream, file or entry cannot be made.
    CSFileBase* getStream(bool inCompoundFile, bool buffered);
    // Closes `file` and takes it off the disk (a temporary file) or, with
    // `destroy`, out of the compound file. 0 when the file is not one of
    // this manager's or cannot be removed, else 1.
    uint16_t releaseStream(CSFileBase* file, bool destroy);
    // The top-level document's flag that its contents are being deleted;
    // false without a document.
    bool isDocumentClosing() const;

    // The element name of stream `number` of the compound file: the base
    // name, a space and the number in decimal.
    static CString compoundStreamName(const CString& baseName, uint32_t number);
    // The compound file, none before its first stream.
    IStorage* getCompoundFile() const { return m_compoundFile; }
    // How many streams are handed out and not yet released.
    size_t getStreamCount() const { return m_entries.size(); }
    // The disk path of a temporary file handed out, empty for a stream of
    // the compound file or a file not handed out here.
    CString getTempFilePath(CSFileBase* file) const;

private:
    struct Entry {
        CSFileBase* file = nullptr; // handed out: the buffer when buffered
        uint32_t number = 0; // 0 for a temporary file
        CString baseName;
        uint16_t inCompoundFile = 0;
        uint16_t buffered = 0;
    };
    // The file under a handed-out object: the buffered one, or itself.
    static CSFileBase* underlyingFile(const Entry& entry);

    IStorage* m_compoundFile = nullptr;
    std::unordered_map<CSFileBase*, std::unique_ptr<Entry>> m_entries;
    uint32_t m_compoundStreams = 0;
    RDReportDocument* m_document;
};
