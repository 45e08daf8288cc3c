/*
 * Gives hosts numbered and named access to sections, over either the whole report or a single
 * area, and lets them add and delete. The scope is fixed by the constructor, and the counting and
 * lookup helpers branch on it, so that the code above them works with positions from 1 in both.
 * Add and Delete first check that the document allows changes, then resolve the index, change the
 * definition and clean the undo history of the top-level document. The dual part takes the
 * automation lock before it calls these helpers, which take none themselves.
 */
#include "automation/areas/CMSections.h"

#include "automation/areas/AreasAutomation.h"
#include "automation/areas/SectionNames.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "platform/nls/CharacterTypes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IArea.h"
#include "typelib/Lumora/ISection.h"

#include <new>

IMPLEMENT_DYNAMIC(CMSections, CSCollection)

namespace {

HRESULT sectionInterface(RDSection& section, ISection** out)
{
    return section.queryProxyInterface(IID_ISection, reinterpret_cast<void**>(out));
}

// An optional VARIANT that the caller leaves out arrives as VT_ERROR, and VT_EMPTY is taken the
// same way. VT_BYREF is masked off first so that the by-reference forms count as well.
bool isMissingArgument(const VARIANT& value)
{
    const VARTYPE type = static_cast<VARTYPE>(value.vt & ~VT_BYREF);
    return type == VT_EMPTY || type == VT_ERROR;
}

} // namespace

CMSections::CMSections(CSDoc* document) : CSCollection(document), m_area(nullptr), m_areaScope(0) {}

// The area must not be null, as it is referenced at once. The reference keeps the interface object
// alive but not the model area behind it, which is why getArea looks the area up each time and may
// find none.
CMSections::CMSections(CSDoc* document, IArea* area) : CSCollection(document), m_area(area), m_areaScope(1)
{
    m_area->AddRef();
}

CMSections::~CMSections()
{
    if (m_area)
        m_area->Release();
}

void* CMSections::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ISections || iid == IID_IDispatch)
        return static_cast<ISections*>(&m_xSections);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSCollection::GetInterfaceHook(iid);
}

RDArea* CMSections::getArea() const
{
    return m_area ? AreaOfInterface(m_area) : nullptr;
}

RDReportDocument* CMSections::getReportDocument() const
{
    return AreaReportDocument(m_document);
}

RDReportDefinition* CMSections::getDefinition() const
{
    // An area collection takes the definition from its area, not from the document, so it finds
    // none once the area is gone.
    if (isAreaScope()) {
        const RDArea* area = getArea();
        return area ? area->getReportDefinition() : nullptr;
    }
    const RDReportDocument* document = getReportDocument();
    return document ? document->getReportDefinition() : nullptr;
}

bool CMSections::isReachable() const
{
    return isAreaScope() ? getArea() != nullptr : getDefinition() != nullptr;
}

int32_t CMSections::countSections() const
{
    if (isAreaScope()) {
        const RDArea* area = getArea();
        return area ? area->getSectionCount() : -1;
    }
    const RDReportDefinition* definition = getDefinition();
    return definition ? definition->getSections().getSize() : -1;
}

RDSection* CMSections::sectionAt(int32_t position) const
{
    // This check also guards the dereferences below: with the model gone the count is -1, so any
    // position from 1 up exceeds it and returns here. The list accessors count from 0, hence the
    // position - 1.
    if (position < 1 || position > countSections())
        return nullptr;
    if (isAreaScope())
        return getArea()->getSection(position - 1);
    return getDefinition()->getSections().section(position - 1);
}

int32_t CMSections::findByName(const CString& name) const
{
    // A count of -1 skips the loop, so a lost model reads as no match. Of several sections with
    // the same name the first one wins.
    const int32_t count = countSections();
    for (int32_t position = 1; position <= count; ++position) {
        RDSection* section = sectionAt(position);
        if (!section)
            continue;
        // The report's list compares as the locale does, case counting; an
        // area's without regard to case, as the names are registered.
        if (isAreaScope() ? section->hasName(name) : CString(section->getName()) == name)
            return position;
    }
    return 0;
}

// A text is tried as a section's own name first. Only when that fails does its first character
// decide between the two other readings: lower case for section letters, anything else for a full
// name. A section whose own name looks like letters or a full name is therefore found by that
// name.
HRESULT CMSections::resolveItem(const VARIANT& index, RDSection*& section) const
{
    section = nullptr;
    if (!isReachable())
        return E_POINTER;
    int32_t position = 0;
    if (IsVariantIntegerLike(index)) {
        position = VariantToLong(index);
    } else if (IsVariantStringLike(index)) {
        const CString name = VariantToCString(index);
        // Leaving here on an empty text also keeps text.front() below valid.
        if (name.IsEmpty())
            return DISP_E_BADINDEX;
        position = findByName(name);
        const std::u16string_view text = name.view();
        if (position == 0 && IsCharLowerW(text.front())) {
            // Letters alone name a section of an area; the report has none.
            position = isAreaScope() ? ReadSectionLetters(text) : 0;
        } else if (position == 0) {
            // The full name is looked up in the whole report, so in the area scope the result has
            // to be translated. A section that is seventh in the report and has index 1 in its
            // area becomes position 2; one that belongs to another area becomes 0.
            const int32_t inReport = FindSectionByFullName(*getDefinition(), text);
            RDSection* named = inReport > 0 ? getDefinition()->getSections().section(inReport - 1) : nullptr;
            // An area's collection takes a full name of one of its own.
            if (isAreaScope())
                position = named && named->getArea() == getArea() ? getArea()->findSectionIndex(named) + 1 : 0;
            else
                position = inReport;
        }
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    // Integer positions have not been range-checked yet; sectionAt does it, and turns 0, the mark
    // for a name not found, into null too.
    section = sectionAt(position);
    return section ? S_OK : DISP_E_BADINDEX;
}

CSCollection* CMSections::createClone()
{
    // The clone keeps the scope, and in the area scope its constructor takes a reference of its
    // own on the area.
    auto* clone = isAreaScope() ? new (std::nothrow) CMSections(m_document, m_area)
                                : new (std::nothrow) CMSections(m_document);
    if (clone)
        clone->addRefAndLock();
    return clone;
}

int32_t CMSections::getCount()
{
    return countSections();
}

IDispatch* CMSections::getItemDispatch(int32_t position)
{
    RDSection* section = sectionAt(position);
    IDispatch* dispatch = nullptr;
    if (!section || FAILED(section->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return nullptr;
    return dispatch;
}

// The place is the number of sections that will stand before the new one. In an area of 3 sections
// a missing argument or -1 gives 3, 0 gives the front, 2 gives the spot after the second, and 4 or
// -2 is refused with E_INVALIDARG. Full names are not looked up here, so "GH2b" means the end
// unless a section has that as its own name.
HRESULT CMSections::resolvePlace(const RDArea& area, const VARIANT& index, int32_t& place) const
{
    const int32_t count = area.getSectionCount();
    place = count;
    if (isMissingArgument(index))
        return S_OK;
    if (IsVariantIntegerLike(index)) {
        const LONG requested = VariantToLong(index);
        place = requested == -1 ? count : requested;
    } else if (IsVariantStringLike(index)) {
        const CString name = VariantToCString(index);
        // A text that is neither a name nor letters means after the last.
        if (const int32_t found = findByName(name))
            place = found;
        else if (!name.IsEmpty() && IsCharLowerW(name.view().front()) && ReadSectionLetters(name.view()) > 0)
            place = ReadSectionLetters(name.view());
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    return place >= 0 && place <= count ? S_OK : E_INVALIDARG;
}

HRESULT CMSections::add(const VARIANT& index, ISection** section)
{
    if (!section)
        return E_POINTER;
    *section = nullptr;
    RDReportDocument* document = getReportDocument();
    if (!document)
        return E_POINTER;
    if (!document->allowsAutomationChanges())
        return E_ACCESSDENIED;
    // The report scope cannot add, but a missing definition is still told apart from that with
    // E_POINTER.
    if (!isAreaScope())
        return getDefinition() ? E_INVALIDARG : E_POINTER;
    RDArea* area = getArea();
    RDReportDefinition* definition = getDefinition();
    if (!area || !definition || !area->getOwner())
        return E_POINTER;
    int32_t place = 0;
    if (HRESULT result = resolvePlace(*area, index, place); FAILED(result))
        return result;
    // The place lies between 0 and the area's section count by now, so the cast cannot meet a
    // negative number.
    RDSection* made = area->getOwner()->createSection(area->isHeader(), static_cast<uint16_t>(place));
    if (!made)
        return E_OUTOFMEMORY;
    // Until the insertion succeeds the new section belongs to this method, which has to delete it
    // on failure. A status other than 0 is a failure.
    if (const uint32_t status = definition->insertSection(made)) {
        delete made;
        return SetAutomationErrorFromStatus(IID_ISections, status);
    }
    // Without an interface to return, the section is taken out again, so that a failed Add does
    // not leave one behind that the host knows nothing of.
    if (HRESULT result = sectionInterface(*made, section); FAILED(result)) {
        (void)definition->removeSection(made, true);
        return result;
    }
    return document->getTopLevelReportDocument()->cleanUndoStack(IID_ISections);
}

HRESULT CMSections::remove(const VARIANT& index)
{
    RDReportDocument* document = getReportDocument();
    if (!document)
        return E_POINTER;
    if (!document->allowsAutomationChanges())
        return E_ACCESSDENIED;
    if (!isReachable())
        return E_POINTER;
    RDSection* section = nullptr;
    // Every failure to resolve the index becomes E_INVALIDARG here; the reachability check above
    // runs first so that a lost model still answers E_POINTER.
    if (FAILED(resolveItem(index, section)))
        return E_INVALIDARG;
    // The area comes from the section itself, so the rule that an area keeps at least one section
    // holds in the report scope as well.
    RDArea* area = section->getArea();
    RDReportDefinition* definition = getDefinition();
    if (!area || area->getSectionCount() <= 1)
        return SetAutomationErrorFromStringId(IID_ISections, InvalidSectionStatus);
    if (const uint32_t status = definition->removeSection(section, true))
        return SetAutomationErrorFromStatus(IID_ISections, status);
    return document->getTopLevelReportDocument()->cleanUndoStack(IID_ISections);
}

HRESULT CMSections::XSections::get__NewEnum(IUnknown** enumerator)
{
    const AutomationLock lock;
    return outer()->newEnumerator(enumerator);
}

HRESULT CMSections::XSections::get_Item(VARIANT index, ISection** section)
{
    const AutomationLock lock;
    if (!section)
        return E_POINTER;
    *section = nullptr;
    RDSection* found = nullptr;
    if (HRESULT result = outer()->resolveItem(index, found); FAILED(result))
        return result;
    return sectionInterface(*found, section);
}

HRESULT CMSections::XSections::get_Count(LONG* count)
{
    const AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    // Checked before counting, so that the -1 of a lost model never reaches the host as a count.
    if (!outer()->isReachable())
        return E_POINTER;
    *count = outer()->countSections();
    return S_OK;
}

HRESULT CMSections::XSections::get_Parent(IDispatch** parent)
{
    const AutomationLock lock;
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    if (!outer()->isReachable())
        return E_POINTER;
    if (outer()->isAreaScope())
        return outer()->m_area->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(parent));
    // In the report scope being reachable means that a definition was found through the document,
    // so m_document is not null here.
    return outer()->m_document->queryInterfaceAndActivate(IID_IDispatch, reinterpret_cast<void**>(parent));
}

HRESULT CMSections::XSections::Add(VARIANT index, ISection** section)
{
    const AutomationLock lock;
    return outer()->add(index, section);
}

HRESULT CMSections::XSections::Delete(VARIANT index)
{
    const AutomationLock lock;
    return outer()->remove(index);
}
