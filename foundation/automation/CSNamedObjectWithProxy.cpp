#include "foundation/automation/CSNamedObjectWithProxy.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/mfc/documents/CDocument.h"

IMPLEMENT_DYNAMIC(CSNamedObjectWithProxy, CSObjectWithProxy)

int32_t CSNamedObjectWithProxy::namedObjectHook()
{
    return 0;
}

uint32_t CSNamedObjectWithProxy::storeName(CSRecordArchive& archive)
{
    return archive.writeString(getName());
}

uint32_t CSNamedObjectWithProxy::loadName(CSRecordArchive& archive)
{
    CString name;
    if (uint32_t status = archive.readString(name))
        return status;
    // Read before the object joins its document: the name goes to the
    // archive's document, so that no later object is given it again.
    const CSRecordArchiveDocument* document = archive.getDocument();
    takeLoadedName(name, document ? NameRegistryOf(document->owner) : nullptr);
    return 0;
}

uint32_t CSNamedObjectWithProxy::serialize(CSArchive& archive)
{
    if (uint32_t status = CSObjectWithProxy::serialize(archive))
        return status;
    if (archive.IsStoring()) {
        if (uint32_t status = archive.writeStringSafe(getName()))
            return status;
        return archive.writeLongSafe(m_number);
    }
    CString name;
    int32_t number = -1;
    if (uint32_t status = archive.readStringSafe(name))
        return status;
    if (uint32_t status = archive.readLongSafe(number))
        return status;
    m_number = number;
    // The engine's documents are their own name managers.
    takeLoadedName(name, dynamic_cast<CSObjectNameManager*>(archive.m_pDocument));
    return 0;
}

void CSNamedObjectWithProxy::takeLoadedName(const CString& name, CSObjectNameManager* registry)
{
    setNameUnchecked(name);
    // A name another object already holds stays unregistered; the object
    // keeps it as read.
    if (!name.IsEmpty())
        (void)registerName(registry);
}
