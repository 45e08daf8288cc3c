// The report's dynamic class information: a type library made in memory on
// the first request, whose coclass "Report" has as default interface a
// dispinterface "IReport" with every member of IReport and one read-only
// property per section and per report object of a kind with a coclass of
// the report and its subreports, kept in step with the report's structure. The change cookie rises before every change of
// those members, so that a host knows when to read them again.
#include "report/document/RDReportDocument.h"

#include "foundation/module/CSModule.h"
#include "platform/com/Bstr.h"
#include "platform/com/CreateGuid.h"
#include "report/definition/RDReportDefinition.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDChangeNameData.h"
#include "report/editing/RDEditHints.h"
#include "report/objects/RDNamedObjectWithProxy.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora.h"

namespace {

// The most names of a member copied: the member and 15 parameters.
constexpr UINT copiedNames = 16;

// Keeps an identifier that already has a value, so a build repeated after a failure gives the
// library and the dispinterface the same GUIDs as the first attempt.
HRESULT fillGuid(GUID& guid)
{
    return guid == GUID_NULL ? CoCreateGuid(&guid) : S_OK;
}

// A type of another library in `description` is referenced from `target`'s.
HRESULT referenceType(ITypeInfo& source, ICreateTypeInfo& target, TYPEDESC& type)
{
    if (type.hreftype == ~HREFTYPE{0})
        return S_OK;
    ComPtr<ITypeInfo> referenced;
    if (HRESULT found = source.GetRefTypeInfo(type.hreftype, referenced.out()); FAILED(found))
        return found;
    // An HREFTYPE has meaning only within the type info that issued it. The handle is therefore
    // replaced in place by one of the target's, and this has to happen before the description is
    // handed to the target.
    return target.AddRefTypeInfo(referenced.get(), &type.hreftype);
}

// Copies one function at the same index. That works because copyMembers goes upwards from 0 into a
// target that has no functions yet. The references are translated first, then the function is
// added, and only then can its names be set, as they are addressed by index.
HRESULT copyFunction(ITypeInfo& source, ICreateTypeInfo& target, UINT index)
{
    FUNCDESC* description = nullptr;
    if (HRESULT got = source.GetFuncDesc(index, &description); FAILED(got))
        return got;
    HRESULT result = referenceType(source, target, description->elemdescFunc.tdesc);
    // The return type and each parameter carry their own type reference, so each is translated
    // separately; the first failure ends the loop and skips the steps below.
    for (SHORT p = 0; SUCCEEDED(result) && p < description->cParams; ++p)
        result = referenceType(source, target, description->lprgelemdescParam[p].tdesc);
    if (SUCCEEDED(result))
        result = target.AddFuncDesc(index, description);
    // Zeroed, with a count of 0, so that the freeing loop below has nothing to do when an earlier
    // step failed and GetNames was never called.
    BSTR names[copiedNames] = {};
    UINT count = 0;
    if (SUCCEEDED(result))
        result = source.GetNames(description->memid, names, copiedNames, &count);
    // A put's names are its get's: at most one more than its parameters.
    const UINT given = std::min<UINT>(count, static_cast<UINT>(description->cParams) + 1);
    // With 5 names found and 2 parameters, 3 names are passed on; with 1 name and 1 parameter,
    // just that 1.
    if (SUCCEEDED(result))
        result = target.SetFuncAndParamNames(index, names, given);
    // Runs to count and not to the trimmed number, since the caller of GetNames owns every string
    // returned, including those not passed on.
    for (UINT i = 0; i < count; ++i)
        SysFreeString(names[i]);
    // Reached on failure too: once the description has been obtained, errors travel in result
    // instead of returning early, so it is released on every path.
    source.ReleaseFuncDesc(description);
    return result;
}

HRESULT copyVariable(ITypeInfo& source, ICreateTypeInfo& target, UINT index)
{
    VARDESC* description = nullptr;
    if (HRESULT got = source.GetVarDesc(index, &description); FAILED(got))
        return got;
    HRESULT result = referenceType(source, target, description->elemdescVar.tdesc);
    if (SUCCEEDED(result))
        result = target.AddVarDesc(index, description);
    BSTR name = nullptr;
    // A variable has no parameters, so its name alone is asked for; the null arguments leave out
    // the help texts. If this is skipped, name stays null, which SysFreeString accepts.
    if (SUCCEEDED(result))
        result = source.GetDocumentation(description->memid, &name, nullptr, nullptr, nullptr);
    if (SUCCEEDED(result))
        result = target.SetVarName(index, name);
    SysFreeString(name);
    source.ReleaseVarDesc(description);
    return result;
}

HRESULT copyMembers(ITypeInfo& source, ICreateTypeInfo& target)
{
    TYPEATTR* attributes = nullptr;
    if (HRESULT got = source.GetTypeAttr(&attributes); FAILED(got))
        return got;
    // The counts are copied out because the attributes may not be read after ReleaseTypeAttr.
    const UINT functions = attributes->cFuncs;
    const UINT variables = attributes->cVars;
    source.ReleaseTypeAttr(attributes);
    HRESULT result = S_OK;
    // Stops at the first failure and leaves the target partly filled; the caller has to discard
    // it, as buildDynamicClassInfo does.
    for (UINT i = 0; SUCCEEDED(result) && i < functions; ++i)
        result = copyFunction(source, target, i);
    for (UINT i = 0; SUCCEEDED(result) && i < variables; ++i)
        result = copyVariable(source, target, i);
    return result;
}

// The name of the main report's first subreport object that shows
// `definition`; empty for the main report.
CString subreportPrefix(const RDReportDefinition* definition)
{
    // A null definition ends up as an empty prefix, so the null that definitionOf returns for an
    // item of another kind can be passed straight in.
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    if (!document || document->isTopLevel())
        return CString();
    const RDReportDefinition* main = document->getTopLevelReportDocument()->getReportDefinition();
    // The search starts from the top-level report's definition, whichever document asks. If no
    // subreport object is found there, the prefix is empty, as for the main report.
    RDSubreportObject* shownBy = main ? main->findSubreportObject(document) : nullptr;
    return shownBy ? CString(shownBy->getName()) : CString();
}

RDReportDefinition* definitionOf(RDNamedObjectWithProxy& item)
{
    if (auto* section = dynamic_cast<RDSection*>(&item))
        return section->getReportDefinition();
    if (auto* area = dynamic_cast<RDArea*>(&item))
        return area->getReportDefinition();
    if (auto* object = dynamic_cast<RDReportObject*>(&item))
        return object->getReportDefinition();
    return nullptr;
}

} // namespace

HRESULT RDReportDocument::getDynamicClassInfo(ITypeInfo** typeInfo, DWORD* cookie)
{
    // Set before anything else, so a host can pass a null typeInfo and compare cookies without
    // causing a build. It is also set when the build below fails.
    if (cookie)
        *cookie = m_changeCookie;
    if (!typeInfo)
        return S_OK;
    *typeInfo = nullptr;
    if (HRESULT built = buildDynamicClassInfo(); FAILED(built))
        return built;
    // QueryInterface adds a reference, which the caller has to release.
    return m_coclassInfo->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(typeInfo));
}

HRESULT RDReportDocument::buildDynamicClassInfo()
{
    // m_dispinterfaceInfo doubles as the sign that the class information exists. The methods that
    // add, remove or follow members test it too and do nothing while it is null.
    if (m_dispinterfaceInfo)
        return S_OK;
    ComPtr<ITypeInfo> reportInfo;
    ComPtr<ITypeInfo> eventInfo;
    HRESULT result = CSModule::lookupTypeInfo(0, IID_IReport, reportInfo.out());
    if (SUCCEEDED(result))
        result = CSModule::lookupTypeInfo(0, DIID_IReportEvent, eventInfo.out());
    if (SUCCEEDED(result))
        result = fillGuid(m_typeLibraryGuid);
    // The library lives in memory only; the name is never a file.
    ComPtr<ICreateTypeLib2> library;
    if (SUCCEEDED(result))
        result = CreateTypeLib2(SYS_WIN32, u"ReportClassInfo", library.out());
    if (SUCCEEDED(result))
        result = library->SetGuid(m_typeLibraryGuid);

    ComPtr<ICreateTypeInfo> made;
    if (SUCCEEDED(result))
        result = fillGuid(m_dispinterfaceGuid);
    if (SUCCEEDED(result))
        result = library->CreateTypeInfo(const_cast<LPOLESTR>(u"IReport"), TKIND_DISPATCH, made.out());
    // The newer interface is needed later: DeleteFuncDescByMemId, with which removeDynamicMember
    // works, belongs to ICreateTypeInfo2.
    if (SUCCEEDED(result))
        result = made->QueryInterface(IID_ICreateTypeInfo2, reinterpret_cast<void**>(m_dispinterfaceInfo.out()));
    if (SUCCEEDED(result))
        result = m_dispinterfaceInfo->SetGuid(m_dispinterfaceGuid);
    // Must come before the report's own members are added: the copy relies on equal indexes in
    // source and target, and addDispatchMember inserts at index 0, which would shift them.
    if (SUCCEEDED(result))
        result = copyMembers(*reportInfo, *m_dispinterfaceInfo);
    if (SUCCEEDED(result))
        result = m_dispinterfaceInfo->LayOut();

    if (SUCCEEDED(result))
        result = library->CreateTypeInfo(const_cast<LPOLESTR>(u"Report"), TKIND_COCLASS, m_coclassInfo.out());
    ComPtr<ITypeInfo> dispinterface;
    if (SUCCEEDED(result))
        result = m_dispinterfaceInfo->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(dispinterface.out()));
    HREFTYPE dispinterfaceRef = 0;
    HREFTYPE eventRef = 0;
    // The coclass refers to the dispinterface and holds no members itself, so later additions and
    // removals are made on m_dispinterfaceInfo alone.
    if (SUCCEEDED(result))
        result = m_coclassInfo->AddRefTypeInfo(dispinterface.get(), &dispinterfaceRef);
    if (SUCCEEDED(result))
        result = m_coclassInfo->AddImplType(0, dispinterfaceRef);
    if (SUCCEEDED(result))
        result = m_coclassInfo->AddRefTypeInfo(eventInfo.get(), &eventRef);
    if (SUCCEEDED(result))
        result = m_coclassInfo->AddImplType(1, eventRef);
    // The flags go by the indexes used in AddImplType: 0 is the dispinterface for calls, 1 the
    // event interface. Each is a default, one for incoming calls and one, marked as source, for
    // events.
    if (SUCCEEDED(result))
        result = m_coclassInfo->SetImplTypeFlags(0, IMPLTYPEFLAG_FDEFAULT);
    if (SUCCEEDED(result))
        result = m_coclassInfo->SetImplTypeFlags(1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
    // Possible only now, because addAllMembers returns at once while m_dispinterfaceInfo is null.
    if (SUCCEEDED(result))
        result = addAllMembers();
    // What was made in part is dropped, to be made again on the next request.
    if (FAILED(result)) {
        // Both are dropped together: a dispinterface left behind would make the next request take
        // the build as done. The GUIDs are kept.
        m_dispinterfaceInfo.reset();
        m_coclassInfo.reset();
    }
    return result;
}

// Adds one property get for the item. S_OK does not mean that a member was added: it is also
// returned when no class information exists, when the item has no coclass or no name, and when its
// number already has a member.
HRESULT RDReportDocument::addDispatchMember(RDNamedObjectWithProxy& item, const CString& subreportName)
{
    CLSID coclass;
    if (!m_dispinterfaceInfo || !item.getCoClassID(coclass))
        return S_OK;
    // An empty name gets no number and no member, so it leaves no hole.
    const CString name = makeDispatchName(subreportName, item);
    // The item's own name is tested, not the one composed with the subreport's name.
    if (item.getName().IsEmpty())
        return S_OK;
    // A number is given once and stays with the item, also after its member is removed, so a
    // member added again after a rename keeps its dispatch id. With the counter at n, the item
    // gets n and the next new one n + 1.
    if (!item.hasDispatchNumber())
        item.setDispatchId(m_nextDispatchNumber++);
    // Makes repeated calls harmless, but it also means that an existing member never takes on a
    // new name here; it has to be removed first.
    if (dynamicMemberExists(item.getDispatchId()))
        return S_OK;
    ComPtr<ITypeInfo> coclassInfo;
    if (HRESULT found = CSModule::lookupTypeInfo(0, coclass, coclassInfo.out()); FAILED(found))
        return found;
    HREFTYPE reference = 0;
    if (HRESULT added = m_dispinterfaceInfo->AddRefTypeInfo(coclassInfo.get(), &reference); FAILED(added))
        return added;
    FUNCDESC description{};
    description.memid = item.getDispatchId();
    description.funckind = FUNC_DISPATCH;
    description.invkind = INVOKE_PROPERTYGET;
    description.callconv = CC_STDCALL;
    description.elemdescFunc.tdesc.vt = VT_DISPATCH;
    description.elemdescFunc.tdesc.hreftype = reference;
    description.elemdescFunc.paramdesc.wParamFlags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
    description.wFuncFlags = FUNCFLAG_FSOURCE;
    // Inserting at index 0 moves the existing functions up by one, so the new one is known to be
    // at 0 when it is named below. After A and then B are added, B is at 0 and A at 1; removal
    // therefore goes by member id, not by index.
    if (HRESULT added = m_dispinterfaceInfo->AddFuncDesc(0, &description); FAILED(added))
        return added;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name.GetString())};
    if (HRESULT named = m_dispinterfaceInfo->SetFuncAndParamNames(0, names, 1); FAILED(named))
        return named;
    return m_dispinterfaceInfo->LayOut();
}

// Takes the item's property out but leaves its dispatch number on the item. An item without a
// member is no error, so callers can walk a whole structure without checking first.
HRESULT RDReportDocument::removeDynamicMember(RDNamedObjectWithProxy& item)
{
    CLSID coclass;
    if (!m_dispinterfaceInfo || !item.getCoClassID(coclass) || !dynamicMemberExists(item.getDispatchId()))
        return S_OK;
    if (HRESULT removed = m_dispinterfaceInfo->DeleteFuncDescByMemId(item.getDispatchId(), INVOKE_PROPERTYGET);
        FAILED(removed))
        return removed;
    return m_dispinterfaceInfo->LayOut();
}

// The order decides the numbers of items that have none yet: the area, then its sections, then the
// objects. For sections S1 with objects A and B and S2 with C, that is S1, S2, A, B, C.
HRESULT RDReportDocument::addAreaMembers(RDArea& area, const CString& subreportName)
{
    if (HRESULT added = addDispatchMember(area, subreportName); FAILED(added))
        return added;
    for (int32_t i = 0; i < area.getSectionCount(); ++i)
        if (RDSection* section = area.getSection(i))
            if (HRESULT added = addDispatchMember(*section, subreportName); FAILED(added))
                return added;
    // The objects after every section, numbered so as well.
    for (int32_t i = 0; i < area.getSectionCount(); ++i) {
        RDSection* section = area.getSection(i);
        for (int32_t o = 0; section && o < section->getObjectCount(); ++o)
            if (RDReportObject* object = section->getObject(o))
                if (HRESULT added = addDispatchMember(*object, subreportName); FAILED(added))
                    return added;
    }
    return S_OK;
}

// Adds what lies inside the subreport, under the name the subreport object has at this moment. The
// subreport object's own member is left to the caller.
HRESULT RDReportDocument::addSubreportMembers(RDSubreportObject& subreport)
{
    RDReportDefinition* definition = subreport.getSubreportDefinition();
    if (!m_dispinterfaceInfo || !definition)
        return S_OK;
    const CString prefix(subreport.getName());
    for (RDArea* area : getAreasInOrder(*definition))
        if (HRESULT added = addAreaMembers(*area, prefix); FAILED(added))
            return added;
    return S_OK;
}

// Counterpart of addSubreportMembers; it too leaves the subreport object's own member alone. No
// prefix is needed, since members are found by number, and the order of removal does not matter.
HRESULT RDReportDocument::removeSubreportMembers(RDSubreportObject& subreport)
{
    RDReportDefinition* definition = subreport.getSubreportDefinition();
    if (!definition)
        return S_OK;
    for (RDArea* area : getAreasInOrder(*definition)) {
        if (HRESULT removed = removeDynamicMember(*area); FAILED(removed))
            return removed;
        for (int32_t i = 0; i < area->getSectionCount(); ++i) {
            RDSection* section = area->getSection(i);
            if (!section)
                continue;
            if (HRESULT removed = removeDynamicMember(*section); FAILED(removed))
                return removed;
            for (int32_t o = 0; o < section->getObjectCount(); ++o)
                if (RDReportObject* object = section->getObject(o))
                    if (HRESULT removed = removeDynamicMember(*object); FAILED(removed))
                        return removed;
        }
    }
    return S_OK;
}

HRESULT RDReportDocument::addAllMembers()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!m_dispinterfaceInfo || !definition)
        return S_OK;
    // The same walk numbers the sections for name lookups before the build.
    numberDispatchMembers();
    // The main report's members carry an empty prefix; those of the subreports follow with the
    // subreport object's name.
    for (RDArea* area : getAreasInOrder(*definition))
        if (HRESULT added = addAreaMembers(*area, CString()); FAILED(added))
            return added;
    const RDSubreportObjectList& subreports = definition->getSubreportObjects();
    for (int32_t i = 0; i < subreports.getSize(); ++i)
        if (HRESULT added = addSubreportMembers(*static_cast<RDSubreportObject*>(subreports.getAt(i))); FAILED(added))
            return added;
    return S_OK;
}

// Asks the type info itself, so there is no separate list to keep in step. Numbers below
// FirstGivenDispatchId are refused, which keeps callers from taking a member copied from IReport
// for an item's own.
bool RDReportDocument::dynamicMemberExists(int32_t dispatchNumber) const
{
    if (!m_dispinterfaceInfo || dispatchNumber < RDNamedObjectWithProxy::FirstGivenDispatchId)
        return false;
    ComPtr<ITypeInfo> info;
    if (FAILED(m_dispinterfaceInfo->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(info.out()))))
        return false;
    BSTR name = nullptr;
    UINT count = 0;
    // GetNames fails for a member id the type info does not have, which here is an ordinary "no".
    if (FAILED(info->GetNames(dispatchNumber, &name, 1, &count)))
        return false;
    SysFreeString(name);
    return count == 1;
}

// Renames by removing and adding again, since addDispatchMember skips a number that already has a
// member. The item must already carry its new name; if that is empty, the member is removed and
// does not come back.
void RDReportDocument::refreshDispatchMember(RDNamedObjectWithProxy& item)
{
    if (!m_dispinterfaceInfo)
        return;
    ++m_changeCookie;
    // A subreport's section keeps its subreport's prefix under its new name.
    (void)removeDynamicMember(item);
    (void)addDispatchMember(item, subreportPrefix(definitionOf(item)));
}

void RDReportDocument::followDynamicChange(int32_t hint, CSChangeData* record)
{
    // Before the first request there is nothing to keep in step: the later build reads the
    // structure as it is then, and the cookie stays unchanged.
    if (!m_dispinterfaceInfo || !record)
        return;
    if (hint == RDEditHints::ObjectInserted) {
        auto* inserted = dynamic_cast<RDInsertObjectData*>(record);
        RDReportObject* object = inserted ? inserted->getObject() : nullptr;
        if (!object)
            return;
        // Raised once for the whole insertion, before the first member changes, however many
        // members a subreport brings.
        ++m_changeCookie;
        auto* subreport = dynamic_cast<RDSubreportObject*>(object);
        if (!subreport) {
            (void)addDispatchMember(*object, subreportPrefix(object->getReportDefinition()));
            return;
        }
        // A subreport placed anew numbers its areas and sections afresh.
        if (RDReportDefinition* definition = subreport->getSubreportDefinition()) {
            for (RDArea* area : getAreasInOrder(*definition)) {
                // Has to precede the calls below, which give numbers to items that have none. Only
                // areas and sections are reset; the objects in them keep the numbers they have.
                area->setDispatchId(-1);
                for (int32_t i = 0; i < area->getSectionCount(); ++i)
                    if (RDSection* section = area->getSection(i))
                        section->setDispatchId(-1);
            }
        }
        (void)addDispatchMember(*subreport, CString());
        (void)addSubreportMembers(*subreport);
    } else if (hint == RDEditHints::ObjectRemoved) {
        auto* removed = dynamic_cast<RDChangeObjectData*>(record);
        RDReportObject* object = removed ? removed->getObject() : nullptr;
        if (!object)
            return;
        ++m_changeCookie;
        // The members inside a subreport go as well, before the subreport object's own.
        if (auto* subreport = dynamic_cast<RDSubreportObject*>(object))
            (void)removeSubreportMembers(*subreport);
        (void)removeDynamicMember(*object);
    } else if (hint == RDEditHints::ObjectName) {
        auto* renamed = dynamic_cast<RDChangeNameData*>(record);
        auto* item = renamed ? dynamic_cast<RDNamedObjectWithProxy*>(renamed->getSubject()) : nullptr;
        if (!item)
            return;
        // Raises the cookie itself, so renaming a subreport object raises it twice, for example
        // from 7 to 9; a host need only see that the value differs.
        refreshDispatchMember(*item);
        if (auto* subreport = dynamic_cast<RDSubreportObject*>(item)) {
            // Members inside a subreport are named with its name, so all of them are removed and
            // added again under the new prefix. Their numbers are not reset here, so the dispatch
            // ids stay the same.
            ++m_changeCookie;
            (void)removeSubreportMembers(*subreport);
            (void)addSubreportMembers(*subreport);
        }
    }
}
