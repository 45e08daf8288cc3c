/*
 * Presents the row or column groupings of one cross-tab to automation callers, with a flag fixed
 * at construction choosing the direction. The collection holds an interface pointer instead of the
 * model, so the methods that need the model look it up afresh and must cope with not finding it.
 * Lookups by position end in createGroup, which checks the position and makes a new grouping
 * object. Add and Delete insist on a section in design state and a document before they change
 * anything, and mark the document modified after the change. The nested dual part takes the
 * automation lock first, then works through the outer object.
 */
#include "automation/reportobjects/CMCrossTabGroups.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "automation/reportobjects/CMCrossTabGroup.h"
#include "automation/reportobjects/CrossTabGroupingField.h"
#include "automation/reportobjects/RDCrossTabObjectProxy.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(CMCrossTabGroups, CSCollection)

int32_t CrossTabGroupCount(const RDCrossTabObject& crossTab, bool rows)
{
    return rows ? crossTab.getRowGroupCount() : crossTab.getColumnGroupCount();
}

CMCrossTabGroups::CMCrossTabGroups(RDReportDocument* document, ICrossTabObject* crossTab, bool rows)
    : CSCollection(document), m_crossTab(crossTab), m_rows(rows ? 1 : 0)
{
    // Paired with the Release in the destructor, so the stored raw pointer stays valid for the
    // life of the collection.
    m_crossTab->AddRef();
}

CMCrossTabGroups::~CMCrossTabGroups()
{
    m_crossTab->Release();
}

RDReportDocument* CMCrossTabGroups::getReportDocument() const
{
    // The constructor accepts only an RDReportDocument, so a static cast is enough; a null pointer
    // stays null, which Add and Delete test for.
    return static_cast<RDReportDocument*>(m_document);
}

void* CMCrossTabGroups::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ICrossTabGroups || iid == IID_IDispatch)
        return static_cast<ICrossTabGroups*>(&m_xCrossTabGroups);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSCollection::GetInterfaceHook(iid);
}

CSCollection* CMCrossTabGroups::createClone()
{
    // The clone runs the normal constructor and so holds its own reference on the cross-tab,
    // independent of this collection's lifetime.
    auto* clone = new (std::nothrow) CMCrossTabGroups(getReportDocument(), m_crossTab, m_rows != 0);
    if (clone)
        clone->addRefAndLock();
    return clone;
}

int32_t CMCrossTabGroups::getCount()
{
    const RDCrossTabObject* crossTab = CrossTabObjectOfInterface(m_crossTab);
    return crossTab ? CrossTabGroupCount(*crossTab, m_rows != 0) : 0;
}

IDispatch* CMCrossTabGroups::getItemDispatch(int32_t position)
{
    ICrossTabGroup* group = nullptr;
    // The reference that createGroup takes passes to the caller; a bad position or a deleted
    // cross-tab both come out as null.
    return SUCCEEDED(createGroup(position, &group)) ? group : nullptr;
}

HRESULT CMCrossTabGroups::createGroup(int32_t index, ICrossTabGroup** group)
{
    *group = nullptr;
    const RDCrossTabObject* crossTab = CrossTabObjectOfInterface(m_crossTab);
    if (!crossTab)
        return E_POINTER;
    // Positions count from 1: with three groupings 1 to 3 pass, while 0 and 4 are refused. The
    // test must precede the narrowing to uint16_t below, or -1 would become position 65535.
    if (index < 1 || index > CrossTabGroupCount(*crossTab, m_rows != 0))
        return DISP_E_BADINDEX;
    auto* made = new (std::nothrow)
        CMCrossTabGroup(getReportDocument(), m_crossTab, m_rows != 0, static_cast<uint16_t>(index));
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *group = made->getCrossTabGroup();
    return S_OK;
}

HRESULT CMCrossTabGroups::XCrossTabGroups::get__NewEnum(IUnknown** enumerator)
{
    const AutomationLock lock;
    return outer()->newEnumerator(enumerator);
}

HRESULT CMCrossTabGroups::XCrossTabGroups::get_Parent(ICrossTabObject** crossTab)
{
    const AutomationLock lock;
    if (!crossTab)
        return E_POINTER;
    *crossTab = nullptr;
    // The lookup makes a deleted cross-tab answer E_POINTER, although m_crossTab itself is still
    // referenced and not null.
    RDCrossTabObject* object = CrossTabObjectOfInterface(outer()->m_crossTab);
    if (!object)
        return E_POINTER;
    return object->queryProxyInterface(IID_ICrossTabObject, reinterpret_cast<void**>(crossTab));
}

HRESULT CMCrossTabGroups::XCrossTabGroups::get_Count(LONG* count)
{
    const AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    // Looked up here and not through getCount, which would turn a deleted cross-tab into a count
    // of 0 with S_OK.
    const RDCrossTabObject* crossTab = CrossTabObjectOfInterface(outer()->m_crossTab);
    if (!crossTab)
        return E_POINTER;
    *count = CrossTabGroupCount(*crossTab, outer()->m_rows != 0);
    return S_OK;
}

HRESULT CMCrossTabGroups::XCrossTabGroups::get_Item(LONG index, ICrossTabGroup** group)
{
    const AutomationLock lock;
    if (!group)
        return E_POINTER;
    return outer()->createGroup(index, group);
}

HRESULT CMCrossTabGroups::XCrossTabGroups::Add(VARIANT Field, ICrossTabGroup** group)
{
    const AutomationLock lock;
    if (!group)
        return E_POINTER;
    *group = nullptr;
    RDCrossTabObject* crossTab = CrossTabObjectOfInterface(outer()->m_crossTab);
    if (!crossTab)
        return E_POINTER;
    RDSection* section = crossTab->getSection();
    if (!section || !(section->getState() & RDSection::DesignState))
        return E_ACCESSDENIED;
    RDReportDocument* document = outer()->getReportDocument();
    if (!document)
        return E_POINTER;
    // The argument is resolved before the cross-tab is touched, so an unusable field leaves
    // groupings and undo history as they were.
    CrossTabGroupingField field;
    if (!field.read(document, Field))
        return E_INVALIDARG;
    const bool rows = outer()->m_rows != 0;
    // A nonzero status means failure and returns before the history is cleared or the document
    // marked.
    if (const uint32_t status = rows ? crossTab->addRowGroup(field.get()) : crossTab->addColumnGroup(field.get()))
        return SetAutomationErrorFromStatus(IID_ICrossTabGroups, status);
    if (const HRESULT cleaned = document->cleanUndoStack(IID_ICrossTabGroups); FAILED(cleaned))
        return cleaned;
    // The new grouping is the last one, so its position is the count read after the addition: two
    // groupings before give position 3. The result is held back until the end, so the section is
    // still sized and the document marked when making the object fails.
    const HRESULT made = outer()->createGroup(CrossTabGroupCount(*crossTab, rows), group);
    const int32_t height = section->getHeight();
    const int32_t bottom = section->getLowestObjectBottom();
    // The section only ever grows here: with height 1000 and lowest bottom 1200 it becomes 1200,
    // with bottom 800 it stays. The record is built with the old height before setHeight replaces
    // it.
    if (bottom > height) {
        RDChangeSectionHeightData record(section, height);
        section->setHeight(bottom);
        document->fireChange(nullptr, RDEditHints::SectionHeight, &record);
    }
    document->setModified(TRUE, FALSE);
    return made;
}

HRESULT CMCrossTabGroups::XCrossTabGroups::Delete(LONG index)
{
    const AutomationLock lock;
    RDCrossTabObject* crossTab = CrossTabObjectOfInterface(outer()->m_crossTab);
    if (!crossTab)
        return E_POINTER;
    const RDSection* section = crossTab->getSection();
    if (!section || !(section->getState() & RDSection::DesignState))
        return E_ACCESSDENIED;
    const bool rows = outer()->m_rows != 0;
    // Checked before cleanUndoStack, so a wrong position does not cost the user the undo history.
    if (index < 1 || index > CrossTabGroupCount(*crossTab, rows))
        return DISP_E_BADINDEX;
    RDReportDocument* document = outer()->getReportDocument();
    if (!document)
        return E_POINTER;
    if (const HRESULT cleaned = document->cleanUndoStack(IID_ICrossTabGroups); FAILED(cleaned))
        return cleaned;
    // The record has to be built from the cross-tab while the grouping is still in it.
    RDChangeObjectContentsData record(crossTab);
    document->fireChange(nullptr, RDEditHints::ObjectContents, &record);
    if (const uint32_t status = rows ? crossTab->deleteRow(index) : crossTab->deleteColumn(index))
        return SetAutomationErrorFromStatus(IID_ICrossTabGroups, status);
    document->setModified(TRUE, FALSE);
    return S_OK;
}
