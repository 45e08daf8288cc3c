#pragma once
// The report document's persistence parts, through which a container or a
// host that made the Report object itself gives it a storage, a stream or a
// file: XPersistStorage (IPersist and IPersistStorage), XPersistStreamInit
// and XPersistFile. Their IUnknown is the document's, as for every part of
// the report; only XPersistStorage's takes the automation mutex for it.
//
// A report loaded from a container's storage has no file of its own: it is
// given an empty private file as its path name (CO_E_ALREADYINITIALIZED
// refuses a second load or start). A report loaded from a stream keeps the
// stream's bytes in a private file of its own, removed with the document,
// so that saving to a stream gives back what was loaded until the report
// changes; the stream gets the bytes of the report file as saved.
#include "platform/mfc/com/CCmdTarget.h"
#include "platform/storage/interfaces/IPersistStorage.h"

#include <cstdint>

class CSFile;
class CString;
class RDReportDocument;

class CMReportPersistence final {
public:
    // Stream loads and saves go in blocks of this many bytes.
    static constexpr uint32_t StreamBlockSize = 32768;
    // A stream longer than this is refused (E_FAIL): a report never comes
    // near it, and the copy must not fill the disk.
    static constexpr uint64_t MaximumStreamReportSize = uint64_t{1} << 30;

    explicit CMReportPersistence(RDReportDocument& document) : m_document(document) {}
    CMReportPersistence(const CMReportPersistence&) = delete;
    CMReportPersistence& operator=(const CMReportPersistence&) = delete;

    IPersistStorage* getPersistStorage() { return &m_xPersistStorage; }
    IPersistStreamInit* getPersistStreamInit() { return &m_xPersistStreamInit; }
    IPersistFile* getPersistFile() { return &m_xPersistFile; }

private:
    // What every part answers alike: the document's IUnknown, the report's
    // class id and whether it changed. With `Locked` the IUnknown members
    // and GetClassID take the automation mutex.
    template <class Interface, bool Locked>
    struct XPersistPart : Interface, CInterfacePart<CMReportPersistence> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT GetClassID(CLSID* classId) override;
        HRESULT IsDirty() override;
    };
    struct XPersistStorage final : XPersistPart<IPersistStorage, true> {
        using XPersistPart::XPersistPart;
        // A report made empty in `storage`, or read from it; a report that
        // has a definition already refuses both.
        HRESULT InitNew(IStorage* storage) override;
        HRESULT Load(IStorage* storage) override;
        // With `sameAsLoad` on an unchanged report nothing is written.
        HRESULT Save(IStorage* storage, BOOL sameAsLoad) override;
        HRESULT SaveCompleted(IStorage* newStorage) override;
        HRESULT HandsOffStorage() override;
    };
    struct XPersistStreamInit final : XPersistPart<IPersistStreamInit, false> {
        using XPersistPart::XPersistPart;
        // The stream's bytes are a report file; they are copied block by
        // block into the report's own private file, which it is read from.
        HRESULT Load(IStream* stream) override;
        // The report's file as last saved (saved first when the report
        // changed); `clearDirty` is not looked at.
        HRESULT Save(IStream* stream, BOOL clearDirty) override;
        // The length of the report's file when it holds the report as it is,
        // else 0 (not known before the report is saved).
        HRESULT GetSizeMax(ULARGE_INTEGER* size) override;
        HRESULT InitNew() override;
    };
    struct XPersistFile final : XPersistPart<IPersistFile, false> {
        using XPersistPart::XPersistPart;
        // Opens the report file; write access in `mode` opens it for update.
        HRESULT Load(const OLECHAR* path, DWORD mode) override;
        // Saves as a new file beside `path` renamed into place (null: the
        // report's own file); without `remember` a copy is written and the
        // report keeps its own file.
        HRESULT Save(const OLECHAR* path, BOOL remember) override;
        HRESULT SaveCompleted(const OLECHAR* path) override;
        HRESULT GetCurFile(OLECHAR** path) override;
    };

    HRESULT queryDocument(REFIID iid, void** object);
    ULONG addRefDocument();
    ULONG releaseDocument();
    HRESULT writeClassId(CLSID* classId) const;
    HRESULT isDirty() const;
    // A report its container made takes an application of its own, which it
    // holds by the creation reference; one it has already is kept.
    HRESULT attachApplication();
    // Before a report is made in or read from `storage`: one that has a
    // definition already refuses (CO_E_ALREADYINITIALIZED), a null storage
    // is E_POINTER; else the application is attached.
    HRESULT startFromStorage(IStorage* storage);
    // The bytes of `path` written to `stream` block by block; false when a
    // read or a write fails.
    static bool copyFileToStream(const CString& path, IStream* stream);
    // The stream's bytes into `file`: read in blocks until one comes short
    // (a stream of whole blocks ends with one more read of 0 bytes); E_FAIL
    // when a read, a write or the size limit fails.
    static HRESULT copyStreamToFile(IStream* stream, CSFile& file);

    RDReportDocument& m_document;
    XPersistStorage m_xPersistStorage{this};
    XPersistStreamInit m_xPersistStreamInit{this};
    XPersistFile m_xPersistFile{this};
};
