#pragma once
// The permanent streams of saved data: numbered elements of the report
// file's storage (a base name and a number), opened once and shared with
// an open count, each with an object number taken from the document when
// first asked for.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSDoc;
class CSFileBase;
class CSOleStreamFile;
struct IStorage;

class DSPmtStreamMgr : public CSObject {
    DECLARE_DYNAMIC(DSPmtStreamMgr)
public:
    // How a stream is opened.
    static constexpr uint16_t ReadMode = 0;
    static constexpr uint16_t CreateMode = 1;

    struct DSPermStreamFileHolder {
        DSPermStreamFileHolder();
        ~DSPermStreamFileHolder();
        DSPermStreamFileHolder(const DSPermStreamFileHolder&) = delete;
        DSPermStreamFileHolder& operator=(const DSPermStreamFileHolder&) = delete;
        std::unique_ptr<CSOleStreamFile> file; // none while closed
        uint32_t number = 0;
        CString name;
        IStorage* storage = nullptr; // where it was opened; none while closed
        uint32_t objectNumber = 0;
        uint32_t openCount = 0;
        // Opened for writing: closeWritten closes it.
        bool written = false;
    };
    // The holders, in the order they were made.
    using DSPermFileHolderList = std::vector<std::unique_ptr<DSPermStreamFileHolder>>;

    // For `document` (not owned, may be null), which the operations below
    // use when they are given no document.
    explicit DSPmtStreamMgr(CSDoc* document);
    // Deletes the holders; closeAll is expected before.
    ~DSPmtStreamMgr() override;
    DSPmtStreamMgr(const DSPmtStreamMgr&) = delete;
    DSPmtStreamMgr& operator=(const DSPmtStreamMgr&) = delete;

    // The first holder of (number, name) that is closed or, when `storage`
    // is given, open in it; null when none.
    DSPermStreamFileHolder* findHolder(uint32_t number, const CString& name, IStorage* storage) const;
    // The closed holder of (number, name), made when there is none; null
    // when it cannot be made.
    DSPermStreamFileHolder* findOrCreateHolder(uint32_t number, const CString& name);

    // The stream (number, name) of `storage` (the document's root storage
    // when none), opened for reading (mode 0) or created (mode 1) unless
    // its holder has it open already; null for another mode or a failure.
    CSFileBase* openPermStream(uint32_t number, const CString& name, uint16_t mode, CSDoc* document,
        IStorage* storage);
    // A new number for a stream of `name` in `storage`, from the object
    // counter of `document` (the manager's own when none); a number whose
    // stream the manager still holds there is passed over, as one may come
    // round again once the counter has wrapped. 0 without a document.
    uint32_t newStreamNumber(const CString& name, IStorage* storage, CSDoc* document);
    // One opener more of (number, name); 14594 "Memory full." when no
    // holder can be made.
    [[nodiscard]] uint32_t addRef(uint32_t number, const CString& name, IStorage* storage);
    // The object number of the stream, taken from the document on first
    // request; `fresh` looks it up under the number 0. 0 on failure.
    uint32_t getObjectNumber(uint32_t number, const CString& name, IStorage* storage, CSDoc* document,
        bool fresh);
    // One opener fewer; the last one closes the stream and forgets it, and
    // with `destroy` and a storage takes the element out of it. 14596
    // "Not supported." for a stream this manager does not list.
    [[nodiscard]] uint32_t releasePermStream(uint32_t number, const CString& name, IStorage* storage,
        CSDoc* document, bool destroy);
    // Closes every stream (the first failure is returned) and forgets the
    // holders of stream number 0.
    [[nodiscard]] uint32_t closeAll();
    // Closes the streams opened for writing, which a save ends with (the
    // first failure is returned), and forgets the holders of stream number
    // 0; streams opened for reading stay open for the data that reads from
    // them.
    [[nodiscard]] uint32_t closeWritten();

    size_t getHolderCount() const { return m_holders.size(); }
    const DSPermStreamFileHolder* getHolder(size_t index) const
    {
        return index < m_holders.size() ? m_holders[index].get() : nullptr;
    }

private:
    [[nodiscard]] uint32_t closeHolders(bool writtenOnly);

    DSPermFileHolderList m_holders;
    CSDoc* m_document;
};
