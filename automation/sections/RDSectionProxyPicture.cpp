#include "automation/sections/RDSectionProxy.h"

#include "automation/reportobjects/RDReportObjectProxy.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/images/CSDIB.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "platform/base/RegularFiles.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"

#include <new>

namespace {

// A picture is read from a regular file only: a FIFO would block the read,
// a device could be read for ever and a folder holds nothing. What is there
// instead is refused as the picture reader refuses a file it cannot read.
uint32_t checkPictureFile(const CString& path)
{
    const char* kind = nullptr;
    if (path.IsEmpty() || CheckRegularFile(path.ToUtf8().c_str(), kind) == 0 || !kind)
        return 0;
    return ReportError(StatusFromDecodeError(images::DecodeError::FileUnreadable), 0, CString::FromUtf8(kind));
}

} // namespace

HRESULT RDSectionProxy::addPictureObject(BSTR path, LONG left, LONG top, IDispatch** result)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT reached = reachForAdd(section, document); FAILED(reached))
        return reached;
    const CString file = path ? CString(path) : CString();
    if (const uint32_t status = checkPictureFile(file))
        return SetAutomationErrorFromStatus(IID_ISection, status);
    auto* item = new (std::nothrow) RDOleItem(document);
    if (!item)
        return E_OUTOFMEMORY;
    if (const uint32_t status = item->createFromPictureFile(file)) {
        item->deleteWithStorage();
        return SetAutomationErrorFromStatus(IID_ISection, status);
    }
    auto* object = new (std::nothrow) RDOleObject(section, item);
    if (!object) {
        item->deleteWithStorage();
        return E_OUTOFMEMORY;
    }
    // The picture's own extent in twips; 360 by 360 when the item has none.
    SIZE size{RDOleObject::NoExtentSize, RDOleObject::NoExtentSize};
    (void)object->getNaturalSize(size);
    object->setSize(size);
    if (const HRESULT placed = placeNewObject(object, left, top, size.cx, size.cy); FAILED(placed)) {
        bool held = false;
        for (int32_t i = 0; i < section->getObjectCount() && !held; ++i)
            held = section->getObject(i) == object;
        // An object the section did not take goes with its picture.
        if (!held) {
            (void)object->deleteExternalData();
            delete object;
        }
        return placed;
    }
    return QueryReportObjectInterface(*object, IID_IDispatch, reinterpret_cast<void**>(result));
}

HRESULT RDSectionProxy::XSection::AddPictureObject(BSTR pImageFilePath, LONG left, LONG top, IDispatch** object)
{
    const AutomationLock lock;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return outer()->addPictureObject(pImageFilePath, left, top, object);
}
