/*
 * Creates temporary streams, keeps an entry for each one handed out and takes them apart on
 * release or destruction. The map is keyed by the pointer the caller received, which is the buffer
 * when there is one and the file itself otherwise; underlyingFile leads from the entry back to the
 * file. Teardown keeps one order: buffer, close, removal of the disk file, deletion of the object.
 * The compound file is made by the first request that needs it and is kept until the manager goes.
 */
#include "data/streams/RDTempStreamMgr.h"

#include "foundation/files/CSFile.h"
#include "foundation/files/CSFileBuffer.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/files/FileHelpers.h"
#include "platform/storage/StorageApi.h"
#include "report/document/RDReportDocument.h"

#include <new>
#include <string>

IMPLEMENT_DYNAMIC(RDTempStreamMgr, CSObject)

namespace {

// Delete on release, create, exclusive, read-write: a nameless file in the
// engine's scratch folder that goes with the last reference.
constexpr DWORD CompoundFileMode = 0x04001012;
// Create, exclusive, read-write.
constexpr DWORD CompoundStreamMode = 0x1012;
// Read-write, exclusive.
constexpr UINT TempFileFlags = 0x12;

} // namespace

RDTempStreamMgr::RDTempStreamMgr(RDReportDocument* document) : m_document(document) {}

RDTempStreamMgr::~RDTempStreamMgr()
{
    for (auto& [handedOut, entry] : m_entries) {
        CSFileBase* file = underlyingFile(*entry);
        if (entry->buffered)
            delete entry->file;
        (void)file->close();
        if (!entry->inCompoundFile) {
            // The cast holds because getStream makes a CSFile for an entry outside the compound
            // file. The path has to be read before the object is deleted.
            const CString path = static_cast<CSFile*>(file)->getPath();
            if (!path.IsEmpty())
                (void)removeFile(path);
        }
        delete file;
    }
    m_entries.clear();
    // Released only after the streams made in it have been closed and deleted.
    if (m_compoundFile)
        m_compoundFile->Release();
    m_compoundFile = nullptr;
}

CString RDTempStreamMgr::compoundStreamName(const CString& baseName, uint32_t number)
{
    // The space is added even after an empty base name, so number 3 then gives a space followed by
    // 3.
    std::u16string text = baseName.GetString();
    text += u' ';
    for (char c : std::to_string(number))
        text += static_cast<char16_t>(c);
    return CString(std::move(text));
}

CSFileBase* RDTempStreamMgr::underlyingFile(const Entry& entry)
{
    // The cast relies on `buffered` being set only when a CSFileBuffer was handed out.
    return entry.buffered ? static_cast<CSFileBuffer*>(entry.file)->getFile() : entry.file;
}

CSFileBase* RDTempStreamMgr::getStream(bool inCompoundFile, bool buffered)
{
    CSFileBase* file = nullptr;
    uint32_t number = 0;
    CString name;
    if (inCompoundFile) {
        if (!m_compoundFile && FAILED(StgCreateDocfile(nullptr, CompoundFileMode, 0, &m_compoundFile))) {
            m_compoundFile = nullptr;
            return nullptr;
        }
        // Counted up before the stream is made, so a failed attempt uses up its number. The first
        // stream gets 1, which leaves 0 to mark a temporary file.
        number = ++m_compoundStreams;
        name = compoundStreamName(CString(), number);
        auto* stream = new (std::nothrow) CSOleStreamFile;
        if (!stream)
            return nullptr;
        if (!stream->createStream(m_compoundFile, name, CompoundStreamMode)) {
            delete stream;
            return nullptr;
        }
        file = stream;
    } else {
        auto* temp = new (std::nothrow) CSFile;
        if (!temp)
            return nullptr;
        if (CSFile::createTempFile(*temp, nullptr, TempFileFlags, nullptr) != 0) {
            delete temp;
            return nullptr;
        }
        file = temp;
    }

    CSFileBase* handedOut = file;
    bool isBuffered = false;
    if (buffered) {
        // Without the window the plain file still serves, only slower.
        auto* buffer = new (std::nothrow) CSFileBuffer(file, BufferSize);
        if (buffer && buffer->hasBuffer()) {
            handedOut = buffer;
            isBuffered = true;
        } else {
            delete buffer;
        }
    }

    // Undoes a creation whose entry could not be stored. An Entry holds a plain pointer and
    // deletes nothing itself, so the buffer and the file have to be freed here.
    auto dropMade = [&] {
        if (isBuffered)
            delete handedOut;
        (void)file->close();
        if (!inCompoundFile)
            (void)removeFile(static_cast<CSFile*>(file)->getPath());
        delete file;
        if (inCompoundFile)
            m_compoundFile->DestroyElement(name.GetString());
    };
    try {
        auto entry = std::make_unique<Entry>();
        entry->file = handedOut;
        entry->number = number;
        entry->inCompoundFile = inCompoundFile ? 1 : 0;
        entry->buffered = isBuffered ? 1 : 0;
        m_entries.emplace(handedOut, std::move(entry));
    } catch (const std::bad_alloc&) {
        dropMade();
        return nullptr;
    }
    return handedOut;
}

uint16_t RDTempStreamMgr::releaseStream(CSFileBase* handedOut, bool destroy)
{
    const auto found = m_entries.find(handedOut);
    if (found == m_entries.end())
        return 0;
    // The entry is moved out of the map first, so that it outlives the erase and can still tell
    // how to take the stream apart.
    std::unique_ptr<Entry> entry = std::move(found->second);
    m_entries.erase(found);

    CSFileBase* file = underlyingFile(*entry);
    // The buffer writes out what it holds as it goes.
    if (entry->buffered)
        delete entry->file;
    (void)file->close();
    // `destroy` plays no part for a temporary file, which is removed either way. The object is
    // deleted even when the removal fails and the answer is 0.
    if (!entry->inCompoundFile) {
        const uint32_t status = removeFile(static_cast<CSFile*>(file)->getPath());
        delete file;
        return status == 0 ? 1 : 0;
    }
    delete file;
    // The name is built again from the entry and matches the one getStream used, as the base name
    // is empty in both places. Without `destroy` the element stays in the compound file.
    if (destroy && m_compoundFile
        && FAILED(m_compoundFile->DestroyElement(compoundStreamName(entry->baseName, entry->number).GetString())))
        return 0;
    return 1;
}

bool RDTempStreamMgr::isDocumentClosing() const
{
    return m_document && m_document->isClosing();
}

CString RDTempStreamMgr::getTempFilePath(CSFileBase* handedOut) const
{
    const auto found = m_entries.find(handedOut);
    if (found == m_entries.end() || found->second->inCompoundFile)
        return CString();
    return static_cast<CSFile*>(underlyingFile(*found->second))->getPath();
}
