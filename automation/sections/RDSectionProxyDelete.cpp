/*
 * Deletes an object from a section for an automation caller, who names it by 1-based position, by
 * name or by interface. The reference is resolved within this section only. When a field leaves
 * the details, the text object that serves as its heading in the page header is looked up and
 * removed first. The removals run without commands, and the undo stack is cleaned between them.
 */
#include "automation/sections/RDSectionProxy.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

// Returns null when there is no heading to take along: the object is no field, the section is not
// in the details, or the page has no header section.
RDReportObject* RDSectionProxy::findFieldHeadingToDelete(RDReportObject& object) const
{
    RDSection* section = getSection();
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    if (!definition || !object.isFieldObject() || section->getAreaPair() != definition->getDetailArea())
        return nullptr;
    RDFieldDefinitionInterface* field = object.getFieldDefinition();
    RDAreaPair* page = definition->getPageAreaPair();
    RDArea* header = page ? page->getHeaderArea() : nullptr;
    RDSection* first = header && header->getSectionCount() > 0 ? header->getSection(0) : nullptr;
    if (!field || !first)
        return nullptr;
    // A heading shows the field's short name; only the first page header
    // section is where the designer puts them.
    const CString heading = field->getShortName();
    // The whole text must equal the short name, and the first match is returned, so of two equal
    // headings one stays.
    for (int32_t i = 0; i < first->getObjectCount(); ++i) {
        RDReportObject* candidate = first->getObject(i);
        CString text;
        if (candidate && candidate->isTextObject() && candidate->getPlainText(text))
            if (text == heading)
                return candidate;
    }
    return nullptr;
}

// Finds the object but changes nothing. A position out of range gives DISP_E_BADINDEX; an
// unmatched name, a foreign object or another variant type gives E_INVALIDARG.
HRESULT RDSectionProxy::findObjectToDelete(const VARIANT& reference, RDReportObject*& object) const
{
    object = nullptr;
    RDSection* section = getSection();
    if (!section)
        return E_POINTER;
    const int32_t count = section->getObjectCount();
    if (IsVariantIntegerLike(reference)) {
        const LONG position = VariantToLong(reference);
        // With three objects, positions 1 to 3 are valid and position 3 reads index 2.
        if (position < 1 || position > count)
            return DISP_E_BADINDEX;
        object = section->getObject(position - 1);
    } else if (IsVariantStringLike(reference)) {
        const CString name = VariantToCString(reference);
        // Stops at the first object that answers to the name.
        for (int32_t i = 0; i < count && !object; ++i)
            if (RDReportObject* candidate = section->getObject(i)) {
                // A name is generated on first use, as hosts see it.
                (void)candidate->getName();
                if (candidate->hasName(name))
                    object = candidate;
            }
    } else if (IsVariantDispatchLike(reference) || IsVariantUnknownLike(reference)) {
        IUnknown* given = IsVariantDispatchLike(reference) ? VariantToDispatch(reference) : VariantToUnknown(reference);
        CSObjectWithProxy* model = given ? GetModelObject(given) : nullptr;
        if (model && model->IsKindOf(RUNTIME_CLASS(RDReportObject))) {
            auto* named = static_cast<RDReportObject*>(model);
            // Being a report object is not enough: one that stands in another section is not found
            // here and so is not deleted.
            for (int32_t i = 0; i < count && !object; ++i)
                if (section->getObject(i) == named)
                    object = named;
        }
    }
    return object ? S_OK : E_INVALIDARG;
}

HRESULT RDSectionProxy::deleteObject(const VARIANT& reference)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT reached = reachForAdd(section, document); FAILED(reached))
        return reached;
    RDReportObject* object = nullptr;
    if (HRESULT found = findObjectToDelete(reference, object); FAILED(found))
        return found;
    RDReportDefinition* definition = section->getReportDefinition();
    if (!definition)
        return E_POINTER;
    // The heading is looked up while the object still exists, because the search reads its field.
    // If the heading cannot be removed, the object stays as well.
    if (RDReportObject* heading = findFieldHeadingToDelete(*object))
        if (const uint32_t status = definition->removeReportObject(heading, false))
            return SetAutomationErrorFromStatus(IID_ISection, status);
    if (HRESULT cleaned = document->getTopLevelReportDocument()->cleanUndoStack(IID_ISection); FAILED(cleaned))
        return cleaned;
    // The removal marks the document modified: the report has changed
    // even though nothing is left to undo.
    if (const uint32_t status = definition->removeReportObject(object, false))
        return SetAutomationErrorFromStatus(IID_ISection, status);
    return S_OK;
}

HRESULT RDSectionProxy::XSection::DeleteObject(VARIANT reportObject)
{
    const AutomationLock lock;
    return outer()->deleteObject(reportObject);
}
