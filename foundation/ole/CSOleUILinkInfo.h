#pragma once
// The link container of the OLE link dialogs: it numbers a document's link
// items 1, 2, ... in the order of its client items and updates them one by
// one. A link's source needs its server to be bound, which this platform
// does not have, so an update fails unless the bind test finds nothing to
// bind and leaves the link as it is.
#include "platform/base/WinTypes.h"

#include <cstdint>

class COleClientItem;
class COleDocument;

// OLE's result for a link whose source cannot be bound.
constexpr HRESULT OLE_E_CANT_BINDTOSOURCE = static_cast<HRESULT>(0x8004000A);

class CSOleUILinkInfo {
public:
    // The links of `document` (not owned, must outlive this object). With
    // `bindTest` an update first tests whether the source can be bound.
    CSOleUILinkInfo(COleDocument* document, bool bindTest, bool updateLinks, bool updateEmbeddings);

    // The object lives inside its dialog: no interfaces and no counts.
    HRESULT QueryInterface(const void*, void** object);
    ULONG AddRef() { return 0; }
    ULONG Release() { return 0; }

    // The number of link items of the document.
    uint32_t getLinkCount() const;
    // The link-th link item (from 1); none past the last.
    COleClientItem* getLink(uint32_t link) const;
    // Updates the link-th link: S_OK when it was updated, and with the bind
    // test also when its source cannot be bound (the link is left alone);
    // E_INVALIDARG for a number with no link; otherwise the failure, with
    // the reason as the current error.
    HRESULT UpdateLink(uint32_t link);

    bool getBindTest() const { return m_bindTest; }
    bool getUpdateLinks() const { return m_updateLinks; }
    bool getUpdateEmbeddings() const { return m_updateEmbeddings; }

private:
    COleDocument* m_document;
    bool m_updateLinks;
    bool m_updateEmbeddings;
    bool m_bindTest;
};
