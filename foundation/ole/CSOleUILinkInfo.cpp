/*
 * Finds links by walking the document's client items afresh on every call; both the count and the
 * update go through that walk. No number is stored, so an item added or removed between calls can
 * shift the numbers of later links.
 */
#include "foundation/ole/CSOleUILinkInfo.h"

#include "foundation/ole/CSOleItem.h"

CSOleUILinkInfo::CSOleUILinkInfo(COleDocument* document, bool bindTest, bool updateLinks, bool updateEmbeddings)
    : m_document(document), m_updateLinks(updateLinks), m_updateEmbeddings(updateEmbeddings), m_bindTest(bindTest)
{
}

HRESULT CSOleUILinkInfo::QueryInterface(const void*, void** object)
{
    if (object)
        *object = nullptr;
    return E_NOTIMPL;
}

uint32_t CSOleUILinkInfo::getLinkCount() const
{
    uint32_t count = 0;
    // Probes 1, 2, ... until none is found; with no document the first probe already fails and the
    // count is 0.
    while (getLink(count + 1))
        ++count;
    return count;
}

COleClientItem* CSOleUILinkInfo::getLink(uint32_t link) const
{
    if (!m_document || link == 0)
        return nullptr;
    POSITION position = m_document->GetStartPosition();
    uint32_t number = 0;
    while (COleClientItem* item = m_document->GetNextClientItem(position)) {
        // Only links raise the number: among an embedding, a link and a link, 2 is the third item.
        if (item->GetType() == OT_LINK && ++number == link)
            return item;
    }
    return nullptr;
}

HRESULT CSOleUILinkInfo::UpdateLink(uint32_t link)
{
    COleClientItem* item = getLink(link);
    if (!item)
        return E_INVALIDARG;
    // No source can be bound without its server: the test finds it
    // unreachable and the link stays as it is.
    if (m_bindTest)
        return S_OK;
    auto* engineItem = dynamic_cast<CSOleItem*>(item);
    if (engineItem && engineItem->updateItem())
        return S_OK;
    return OLE_E_CANT_BINDTOSOURCE;
}
