// The hyperlink members every report object's interfaces share.
#include "automation/reportobjects/RDReportObjectProxy.h"

#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"

#include <string_view>

namespace {

constexpr DISPID linkHyperlinkTypeMember = 0x385;
constexpr DISPID linkHyperlinkTextMember = 0x386;
// "Error in File %1s:\nInvalid hyperlink type."
constexpr uint32_t linkInvalidHyperlinkTypeString = 30483;
// The internal value types of string and memo fields.
constexpr int32_t linkFirstTextValueType = 11;
// Both ends belong to the range: 11, 12 and 13 are accepted as text, 10 and 14 are not.
constexpr int32_t linkLastTextValueType = 13;
// Formula source, not plain text: a quoted literal and a joining operator. Put before a field form
// F it gives "mailto:" & F, which is evaluated as a formula.
constexpr const char16_t* linkMailtoPrefix = u"\"mailto:\" & ";

// These two kinds take their link text from the object's field, so they are the ones whose text
// putHyperlinkType writes and clears itself.
bool linkIsFieldValueHyperlink(uint32_t type)
{
    return type == lmHyperlinkWebsiteFieldValue || type == lmHyperlinkEmailFieldValue;
}

// The formula form a field-value hyperlink refers to: the grouped field's
// for a group-name field, else the field's own. Empty when the object shows
// no text field.
CString linkHyperlinkFieldForm(const RDReportObject& object)
{
    const RDFieldDefinitionInterface* field = object.isFieldObject() ? object.getFieldDefinition() : nullptr;
    if (!field || field->getValueType() < linkFirstTextValueType || field->getValueType() > linkLastTextValueType)
        return CString();
    // A group-name field whose grouped field is missing falls through to its own formula form.
    if (const auto* groupName = dynamic_cast<const RDGroupNameFieldDefinition*>(field))
        if (const RDFieldDefinitionInterface* grouped = groupName->getGroupField())
            return grouped->getFormulaForm();
    return field->getFormulaForm();
}

CString linkTextOf(BSTR text)
{
    return text ? CString(std::u16string_view(text, SysStringLen(text))) : CString();
}

} // namespace

// Reports the effective kind as the object works it out, cast to the automation enumeration
// without a range check.
HRESULT RDReportObjectProxy::getHyperlinkType(REFIID, LMHyperlinkType* type)
{
    return runGet([&] {
        if (!type)
            return E_POINTER;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        *type = static_cast<LMHyperlinkType>(object->getEffectiveHyperlinkKind());
        return S_OK;
    });
}

// Everything that can be refused from the arguments or the object's field is tested before the
// first change, so those errors leave the hyperlink as it was. After that the order is: clear an
// old field formula, set the kind, set the new formula, announce.
HRESULT RDReportObjectProxy::putHyperlinkType(REFIID iid, LMHyperlinkType type)
{
    return runPut(linkHyperlinkTypeMember, [&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = reachObject(object, document); FAILED(reached))
            return reached;
        // As an unsigned number a negative type becomes very large, so the single upper limit
        // below refuses it too.
        uint32_t kind = static_cast<uint32_t>(type);
        if (kind > lmHyperlinkReportObject)
            return failWithString(iid, linkInvalidHyperlinkTypeString);
        if (const HRESULT open = testSection(*object); FAILED(open))
            return open;
        // This kind is stored as the HTML kind, so the effective kind asked for below is compared
        // with the mapped value's family.
        if (kind == lmHyperlinkLumoraReport)
            kind = lmHyperlinkHtml;
        CString formula;
        if (linkIsFieldValueHyperlink(kind)) {
            formula = linkHyperlinkFieldForm(*object);
            // An empty form means the object shows no text field to link to. Returning here keeps
            // the kind from changing without a formula to go with it.
            if (formula.IsEmpty())
                return E_INVALIDARG;
            // The website kind uses the field form unchanged; only the e-mail kind gets the
            // prefix.
            if (kind == lmHyperlinkEmailFieldValue)
                formula = CString(linkMailtoPrefix) + formula;
        } else if (linkIsFieldValueHyperlink(object->getEffectiveHyperlinkKind()))
            (void)object->setHyperlinkText(CString(), true);
        // The kind is set ahead of the new formula, and a non-zero status stops the call before
        // that formula is written.
        if (const uint32_t status = object->setHyperlinkKind(kind); status != 0)
            return SetAutomationErrorFromStatus(iid, status);
        if (linkIsFieldValueHyperlink(kind) && !object->setHyperlinkText(formula, true))
            return E_OUTOFMEMORY;
        return announceObjectFormat(iid, *object, *document);
    });
}

// The caller gets the stored text alone. Whether it is a formula is read into isFormula but not
// passed on, so a field-value link returns its formula source.
HRESULT RDReportObjectProxy::getHyperlinkText(REFIID, BSTR* text)
{
    return runGet([&] {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        CString stored;
        bool isFormula = false;
        object->getHyperlinkText(stored, isFormula);
        return ReturnBstr(text, stored);
    });
}

// Stores the text as a plain string (the false argument) and leaves the kind alone. A null BSTR is
// stored as an empty text.
HRESULT RDReportObjectProxy::putHyperlinkText(REFIID iid, BSTR text)
{
    return runPut(linkHyperlinkTextMember, [&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = reachObject(object, document); FAILED(reached))
            return reached;
        if (const HRESULT open = testSection(*object); FAILED(open))
            return open;
        if (!object->setHyperlinkText(linkTextOf(text), false))
            return E_OUTOFMEMORY;
        return announceObjectFormat(iid, *object, *document);
    });
}
