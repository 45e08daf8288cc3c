// The report's dispatch by area, section and report-object name: a section
// or an object of a kind with a coclass is reached as a property of the
// report under its name, a subreport's under the name of the subreport
// object that shows it, "_" and its name (a section's full name). Names
// compare ignoring case, as renames do; the main report's sections win over
// a subreport's, and an earlier subreport over a later one; sections win
// over objects.
#include "report/document/RDReportDocument.h"

#include "foundation/automation/AutomationResults.h"
#include "platform/com/IDispatch.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDNamedObjectWithProxy.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IReport.h"

#include <algorithm>

namespace {

constexpr uint32_t loadReportFailedString = 31446;

RDArea* areaOfPair(const RDAreaPair* pair, bool header)
{
    return pair ? pair->getArea(header) : nullptr;
}

// The object with `member` as its dispatch number among the areas of
// `definition`, each area before its sections, each section before its
// report objects.
RDNamedObjectWithProxy* findDispatchMember(const RDReportDefinition& definition, DISPID member)
{
    for (RDArea* area : RDReportDocument::getAreasInOrder(definition)) {
        if (area->hasDispatchNumber() && area->getDispatchId() == member)
            return area;
        for (int32_t i = 0; i < area->getSectionCount(); ++i) {
            RDSection* section = area->getSection(i);
            if (section && section->hasDispatchNumber() && section->getDispatchId() == member)
                return section;
            for (int32_t o = 0; section && o < section->getObjectCount(); ++o) {
                RDReportObject* object = section->getObject(o);
                if (object && object->hasDispatchNumber() && object->getDispatchId() == member)
                    return object;
            }
        }
    }
    return nullptr;
}

// Every item the dispatch may number in the areas: the sections in order,
// then, when `objects`, the report objects of each section in order.
template <typename Visit> void forEachDispatchItem(const std::vector<RDArea*>& areas, bool objects, Visit visit)
{
    for (RDArea* area : areas) {
        for (int32_t s = 0; s < area->getSectionCount(); ++s) {
            RDSection* section = area->getSection(s);
            if (!section)
                continue;
            if (!objects)
                visit(*static_cast<RDNamedObjectWithProxy*>(section));
            for (int32_t o = 0; objects && o < section->getObjectCount(); ++o)
                if (RDReportObject* object = section->getObject(o))
                    visit(*static_cast<RDNamedObjectWithProxy*>(object));
        }
    }
}

RDSubreportObject* subreportAt(const RDReportDefinition& definition, int32_t index)
{
    return static_cast<RDSubreportObject*>(definition.getSubreportObjects().getAt(index));
}

} // namespace

std::vector<RDArea*> RDReportDocument::getAreasInOrder(const RDReportDefinition& definition)
{
    const RDReportDocument* document = definition.getDocument();
    const bool pageAreas = !document || document->isTopLevel();
    const int32_t groups = definition.getNGroups();
    std::vector<RDArea*> areas;
    areas.push_back(areaOfPair(definition.getReportAreaPair(), true));
    if (pageAreas)
        areas.push_back(areaOfPair(definition.getPageAreaPair(), true));
    for (int32_t g = 0; g < groups; ++g)
        areas.push_back(areaOfPair(definition.getGroupAreaPair(g), true));
    areas.push_back(areaOfPair(definition.getDetailArea(), true));
    for (int32_t g = groups - 1; g >= 0; --g)
        areas.push_back(areaOfPair(definition.getGroupAreaPair(g), false));
    areas.push_back(areaOfPair(definition.getReportAreaPair(), false));
    if (pageAreas)
        areas.push_back(areaOfPair(definition.getPageAreaPair(), false));
    std::erase(areas, nullptr);
    return areas;
}

CString RDReportDocument::makeDispatchName(const CString& prefix, RDNamedObjectWithProxy& object)
{
    const CString name(object.getName());
    if (prefix.IsEmpty())
        return name;
    return prefix + CString(u"_") + name;
}

int32_t RDReportDocument::findDispidInArea(RDArea& area, const CString& name, const CString& prefix)
{
    // An object without a number is no match: only numbered objects are
    // members.
    if (area.hasDispatchNumber() && makeDispatchName(prefix, area).CompareNoCase(name) == 0)
        return area.getDispatchId();
    for (int32_t i = 0; i < area.getSectionCount(); ++i) {
        RDSection* section = area.getSection(i);
        if (section && section->hasDispatchNumber() && makeDispatchName(prefix, *section).CompareNoCase(name) == 0)
            return section->getDispatchId();
    }
    for (int32_t i = 0; i < area.getSectionCount(); ++i) {
        RDSection* section = area.getSection(i);
        for (int32_t o = 0; section && o < section->getObjectCount(); ++o) {
            RDReportObject* object = section->getObject(o);
            if (object && object->hasDispatchNumber() && makeDispatchName(prefix, *object).CompareNoCase(name) == 0)
                return object->getDispatchId();
        }
    }
    return -1;
}

void RDReportDocument::numberDispatchMembers()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return;
    std::vector<std::vector<RDArea*>> reports{getAreasInOrder(*definition)};
    const RDSubreportObjectList& subreports = definition->getSubreportObjects();
    for (int32_t i = 0; i < subreports.getSize(); ++i)
        if (RDReportDefinition* subreport = subreportAt(*definition, i)->getSubreportDefinition())
            reports.push_back(getAreasInOrder(*subreport));
    // Numbers read from the file stay; new ones come after the highest, so
    // that no two members share one.
    for (const std::vector<RDArea*>& areas : reports)
        for (const bool objects : {false, true})
            forEachDispatchItem(areas, objects, [this](RDNamedObjectWithProxy& item) {
                if (item.hasDispatchNumber())
                    m_nextDispatchNumber = std::max(m_nextDispatchNumber, item.getDispatchId() + 1);
            });
    // Every section is numbered before the first report object, so that the
    // sections' numbers follow each other from the first one.
    CLSID coclass;
    for (const bool objects : {false, true})
        for (const std::vector<RDArea*>& areas : reports)
            forEachDispatchItem(areas, objects, [this, &coclass](RDNamedObjectWithProxy& item) {
                // An empty name gets no number, so it leaves no hole.
                if (!item.hasDispatchNumber() && item.getCoClassID(coclass) && !item.getName().IsEmpty())
                    item.setDispatchId(m_nextDispatchNumber++);
            });
}

HRESULT RDReportDocument::getIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids)
{
    if (!names || !ids)
        return E_INVALIDARG;
    RDReportDefinition* definition = getReportDefinition();
    if (count == 1 && definition && names[0]) {
        numberDispatchMembers();
        const CString name(names[0]);
        for (RDArea* area : getAreasInOrder(*definition)) {
            if (const int32_t found = findDispidInArea(*area, name, CString()); found != -1) {
                ids[0] = found;
                return S_OK;
            }
        }
        const RDSubreportObjectList& subreports = definition->getSubreportObjects();
        for (int32_t i = 0; i < subreports.getSize(); ++i) {
            RDSubreportObject* subreport = subreportAt(*definition, i);
            RDReportDefinition* subreportDefinition = subreport->getSubreportDefinition();
            if (!subreportDefinition)
                continue;
            const CString prefix(subreport->getName());
            for (RDArea* area : getAreasInOrder(*subreportDefinition)) {
                if (const int32_t found = findDispidInArea(*area, name, prefix); found != -1) {
                    ids[0] = found;
                    return S_OK;
                }
            }
        }
    }
    if (SUCCEEDED(CSDoc::getIDsOfNames(iid, names, count, locale, ids)))
        return S_OK;
    // Other named objects answer with what they hold, numbered or not, so
    // that a rename sees every name taken.
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) {
        auto* member = names[i] ? dynamic_cast<RDNamedObjectWithProxy*>(findObject(CString(names[i]))) : nullptr;
        ids[i] = member ? member->getDispatchId() : DISPID_UNKNOWN;
        if (!member)
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HRESULT RDReportDocument::invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
    VARIANT* result, EXCEPINFO* exception, UINT* argumentError)
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return SetAutomationErrorFromStringId(IID_IReport, loadReportFailedString);
    RDNamedObjectWithProxy* found = findDispatchMember(*definition, member);
    const RDSubreportObjectList& subreports = definition->getSubreportObjects();
    for (int32_t i = 0; !found && i < subreports.getSize(); ++i)
        if (RDReportDefinition* subreport = subreportAt(*definition, i)->getSubreportDefinition())
            found = findDispatchMember(*subreport, member);
    if (!found)
        return CSDoc::invoke(member, iid, locale, flags, parameters, result, exception, argumentError);
    // Whatever the call's flags and arguments, the member is the object.
    if (result) {
        IDispatch* object = found->getProxyDispatch(TRUE);
        if (!object)
            return E_OUTOFMEMORY;
        VariantInit(result);
        result->vt = VT_DISPATCH;
        result->pdispVal = object;
    }
    return S_OK;
}
