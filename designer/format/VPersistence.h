#pragma once
// Where a report lives, as the designer opens, saves and imports it: a
// persistence object names the place, makes a report document from it,
// loads it as an imported subreport, and saves a document to it. The
// object belongs to whoever asked for it.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>

class RDReportDocument;

class VPersistence {
public:
    VPersistence() = default;
    virtual ~VPersistence() = default;
    VPersistence(const VPersistence&) = delete;
    VPersistence& operator=(const VPersistence&) = delete;

    // A new report document read from the location; none when it cannot be
    // read (the failure is in the error chain).
    virtual std::unique_ptr<RDReportDocument> createDocument() = 0;
    // The location loaded as a new sub-document of `parent` that remembers
    // where it came from; none here.
    virtual RDReportDocument* openAsSubDocument(RDReportDocument& parent)
    {
        (void)parent;
        return nullptr;
    }
    // Saves `document` to the location; whether it was written.
    [[nodiscard]] virtual bool saveDocument(RDReportDocument& document, bool keepBackup, bool adoptPath) = 0;
    virtual void getPath(CString& path) const = 0;
    // The text that names the location to the user.
    virtual void getLocationText(CString& text) const = 0;
    virtual void setPath(const CString& path) { (void)path; }
    virtual void getTitle(CString& title) const { getPath(title); }

    // Handed to the document's save.
    uint32_t getSaveFlags() const { return m_saveFlags; }
    void setSaveFlags(uint32_t flags) { m_saveFlags = flags; }
    // Handed to the document when its path is set.
    uint16_t getAddToRecentFiles() const { return m_addToRecentFiles; }
    void setAddToRecentFiles(uint16_t add) { m_addToRecentFiles = add; }
    // The default extension of the dialog that made the object ("rpt"),
    // empty otherwise.
    const CString& getKind() const { return m_kind; }
    void setKind(const CString& kind) { m_kind = kind; }

private:
    uint32_t m_saveFlags = 0;
    uint16_t m_addToRecentFiles = 1;
    CString m_kind;
};
