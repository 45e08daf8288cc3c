/*
 * Answers automation calls on a subreport object: its name, links, opening, re-import and
 * condition formulas. Methods with an out pointer start with reach, which tests the pointer and
 * finds the object; the put methods ask getSubreportObject directly. Renaming, opening and
 * re-importing work on the sub-document behind the object. Condition formulas are routed by their
 * kind number to the border, the object format, the caption's font and colour, or the object's own
 * caption formulas. A refused call returns a plain HRESULT or an error text set for
 * ISubreportObject.
 */
#include "automation/sections/RDSubreportObjectProxy.h"

#include "automation/sections/CMSubreportLinks.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"
#include "objects/formats/shared/ConditionFormulaIdentities.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/shared/RDFormatOptionsBase.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeNameData.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IReport.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDSubreportObjectProxy, RDReportObjectProxy)

namespace {

// "Error in File %1s:\nInvalid subreport name."
constexpr uint32_t invalidSubreportNameString = 30464;
// The views' hint of a renamed subreport.
constexpr int32_t subreportRenamedHint = 2002;
// "Subreport cannot be reimported."
constexpr uint32_t cannotReimportString = 31440;

// The condition formulas a subreport object answers, by the values of the
// type library's condition-formula kinds.
constexpr int32_t firstBorderFormula = 40;
constexpr int32_t lastBorderFormula = 47;
constexpr int32_t firstObjectFormatFormula = 60;
constexpr int32_t lastObjectFormatFormula = 65;
constexpr int32_t captionColourFormula = 180;
constexpr int32_t captionFormula = 220;
constexpr int32_t drillDownTabTextFormula = 221;

// The formula kind `type` names: a number, or an option name.
HRESULT subreportFormulaKindOf(const VARIANT& type, int32_t& kind)
{
    // A number is passed on without a range test, so callers must follow with isSubreportFormula:
    // 43 comes back as 43 and is a border formula, while 50 comes back just as readily and is
    // refused there.
    if (IsVariantIntegerLike(type)) {
        kind = VariantToLong(type);
        return S_OK;
    }
    if (IsVariantStringLike(type))
        return ConditionFormulaIdFromName(VariantToCString(type), kind);
    return E_INVALIDARG;
}

bool isBorderFormula(int32_t kind) { return kind >= firstBorderFormula && kind <= lastBorderFormula; }
bool isObjectFormatFormula(int32_t kind) { return kind >= firstObjectFormatFormula && kind <= lastObjectFormatFormula; }
bool isSubreportFormula(int32_t kind)
{
    return isBorderFormula(kind) || isObjectFormatFormula(kind) || kind == captionColourFormula
        || kind == captionFormula || kind == drillDownTabTextFormula;
}

RDFieldDefinitionInterface* ownFormula(const RDSubreportObject& object, int32_t kind)
{
    // Any kind but 220 falls to the preview caption formula, so the caller must have dealt with
    // the other kinds first; what is left is then 221.
    return kind == captionFormula ? object.getOnDemandCaptionFormula() : object.getPreviewCaptionFormula();
}

// The text of the `kind` formula of a border or object format; empty
// without one.
CString formatFormulaText(const RDUseCountedFormat* format, int32_t kind)
{
    // A null format, a format without options and a kind without an identity all run through to
    // the empty text, since dynamic_cast of null gives null. The identity turns the type library's
    // number into the internal one by which the options are asked for the formula.
    const auto* options = dynamic_cast<const RDFormatOptionsBase*>(format);
    const ConditionFormulaIdentity* identity = FindConditionFormulaIdentity(kind);
    const RDFormulaFieldDefinition* formula
        = options && identity ? options->getConditionFormula(identity->internalId) : nullptr;
    return formula ? formula->getFormulaText() : CString();
}

// The caption's colour formula set in a copy of its font and colour, which
// the object then takes; a caption without one has nothing to set.
uint32_t setCaptionColourFormula(RDSubreportObject& object, const CString& text, RDFieldManager* fields)
{
    const auto* caption = dynamic_cast<const RDFontColour*>(object.getCaptionFontColour());
    if (!caption)
        return ReportError(Status::NotSupported);
    // Changing a copy keeps the caption as it was when the formula cannot be made: the early
    // return below destroys the copy.
    auto copy = std::unique_ptr<RDFontColour>(new (std::nothrow) RDFontColour(*caption, false));
    if (!copy)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = SetConditionFormulaText(*copy, captionColourFormula, text, fields))
        return status;
    object.setCaptionFontColour(copy.release());
    return 0;
}

CSProxy* makeSubreportObjectProxy(RDSubreportObject* object)
{
    return new (std::nothrow) RDSubreportObjectProxy(object);
}

} // namespace

RDSubreportObjectProxy::RDSubreportObjectProxy(RDSubreportObject* object) : RDReportObjectProxy(object) {}

void RDSubreportObjectProxy::install()
{
    static const bool installed = [] {
        (void)RDSubreportObject::setProxyMaker(&makeSubreportObjectProxy);
        return true;
    }();
    (void)installed;
}

void* RDSubreportObjectProxy::GetInterfaceHook(REFIID iid)
{
    // Taken here, before the base class is asked, so that a late-bound caller reaches the
    // subreport members and not just those of a plain report object.
    if (iid == IID_ISubreportObject || iid == IID_IDispatch)
        return static_cast<ISubreportObject*>(&m_xSubreportObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    if (iid == IID_IDSubreportObject)
        return static_cast<IDSubreportObject*>(&m_xDesignerSubreportObject);
    return RDReportObjectProxy::GetInterfaceHook(iid);
}

RDSubreportObject* RDSubreportObjectProxy::getSubreportObject() const
{
    return static_cast<RDSubreportObject*>(m_modelObject);
}

CString SubreportReimportQuestion()
{
    // "This command cannot be undone. \n" and the closing of open previews.
    CSString question;
    CSString previews;
    (void)question.loadStringSafe(17371);
    (void)previews.loadStringSafe(18031);
    // The warning comes first, then the note on the previews; ReimportSubreport shows the two as
    // one question.
    CString text(question);
    text += previews;
    return text;
}

RDSubreportObject* SubreportObjectOfInterface(ISubreportObject* subreport)
{
    CSObjectWithProxy* model = GetModelObject(subreport);
    // The runtime class test guards the cast: an interface of another kind of model object gives
    // null instead of a wrongly typed pointer.
    return model && model->IsKindOf(RUNTIME_CLASS(RDSubreportObject)) ? static_cast<RDSubreportObject*>(model)
                                                                       : nullptr;
}

// Tests the out pointer before the object and writes nothing through it, so setting a default is
// left to the calling method.
template <typename Out> HRESULT RDSubreportObjectProxy::reach(Out* out, RDSubreportObject*& object) const
{
    if (!out)
        return E_POINTER;
    object = getSubreportObject();
    return object ? S_OK : E_POINTER;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Kind(LMObjectKind* kind)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(kind, object); FAILED(result))
        return result;
    *kind = lmSubreportObject;
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_SubreportName(BSTR* name)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(name, object); FAILED(result))
        return result;
    return ReturnBstr(name, object->getSubreportName());
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Links(ISubreportLinks** links)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(links, object); FAILED(result))
        return result;
    *links = nullptr;
    auto* made = new (std::nothrow)
        CMSubreportLinks(static_cast<RDReportDocument*>(outer()->m_document), outer()->getSubreportObjectInterface());
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *links = made->getSubreportLinks();
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::put_SubreportName(BSTR name)
{
    const AutomationLock lock;
    RDSubreportObject* object = outer()->getSubreportObject();
    if (!object)
        return E_POINTER;
    RDSection* section = object->getSection();
    // An object in no section is refused like one whose section is not in design.
    if (!section || (section->getState() & RDSection::DesignState) == 0)
        return E_ACCESSDENIED;
    RDReportDocument* subDocument = object->getSubreportDocument();
    auto* document = static_cast<RDReportDocument*>(outer()->m_document);
    if (!subDocument || !document)
        return E_POINTER;
    // A null BSTR counts as an empty name. SysStringLen gives the stored length, so the text is
    // not cut at an embedded null character.
    const CString newName = name ? CString(std::u16string_view(name, SysStringLen(name))) : CString();
    RDReportDocument* main = document->getTopLevelReportDocument();
    // The message names the file of the report the subreport belongs to.
    const CString reportFile = main->GetPathName().IsEmpty() ? main->GetTitle() : main->GetPathName();
    if (newName.IsEmpty())
        return SetAutomationErrorFromStringId(IID_ISubreportObject, invalidSubreportNameString, {reportFile});
    // The name is compared with those of all sub-documents the top-level report lists. The
    // subreport's own document is skipped, so its present name passes: with Orders and Totals,
    // Totals may be named Totals again but not Orders.
    for (int32_t i = 0; i < main->getSubDocumentCount(); ++i) {
        const RDReportDocument* other = main->getSubDocument(i);
        if (other && other != subDocument && other->getSubreportName() == newName)
            return SetAutomationErrorFromStringId(IID_ISubreportObject, invalidSubreportNameString, {reportFile});
    }
    // Read before the new name is set, because the change record needs the old one.
    const CString oldName = subDocument->getSubreportName();
    subDocument->setSubreportName(newName);
    if (const HRESULT cleaned = main->cleanUndoStack(IID_ISubreportObject); FAILED(cleaned))
        return cleaned;
    // Lives on the stack of this call, so a listener may use it during fireChange but must not
    // keep its address.
    RDChangeNameData record(object, oldName);
    document->fireChange(nullptr, subreportRenamedHint, &record);
    document->setModified(TRUE, FALSE);
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::OpenSubreport(IReport** report)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(report, object); FAILED(result))
        return result;
    *report = nullptr;
    RDReportDocument* subDocument = object->getSubreportDocument();
    auto* document = static_cast<RDReportDocument*>(outer()->m_document);
    if (!subDocument || !document)
        return E_POINTER;
    RDReportApplication* application = document->getTopLevelReportDocument()->getApplication();
    // A sub-document that has an application counts as opened already, which keeps a second call
    // from listing it again. When the top-level report has no application either, the subreport is
    // still handed out, only not listed.
    if (!subDocument->getApplication() && application) {
        // Listed among the application's reports; the main report holds the
        // application for it.
        application->addOpenReport(subDocument);
        subDocument->setApplication(application);
    }
    return subDocument->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report));
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_EnableOnDemand(VARIANT_BOOL* onDemand)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(onDemand, object); FAILED(result))
        return result;
    *onDemand = object->isOnDemand() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::ReimportSubreport(VARIANT_BOOL* pReimported)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(pReimported, object); FAILED(result))
        return result;
    *pReimported = VARIANT_FALSE;
    RDReportDocument* subDocument = object->getSubreportDocument();
    if (!subDocument)
        return E_POINTER;
    if (!subDocument->getReimportInfo().hasSource())
        return SetAutomationErrorFromStringId(IID_ISubreportObject, cannotReimportString);
    // Tested before the question, so the user is not asked to confirm a re-import that will not
    // start. The caller gets S_OK with VARIANT_FALSE and has to read the flag to tell.
    if (!subDocument->canReimport(true))
        return S_OK;
    // Without a designer host there is nobody to ask, and the re-import goes ahead unconfirmed.
    if (RDDesignerHostInterface* host = subDocument->getDesignerHost()) {
        if (host->confirmIrreversibleStep(SubreportReimportQuestion()) != IDYES)
            return E_ABORT;
    }
    return outer()->reimport(*object, pReimported);
}

HRESULT RDSubreportObjectProxy::reimport(RDSubreportObject& object, VARIANT_BOOL* pReimported)
{
    RDReportDocument* subDocument = object.getSubreportDocument();
    // Status and flag are separate answers: a zero status with this still false gives S_OK and
    // VARIANT_FALSE.
    bool reimported = false;
    // The sub-document is gone once the re-import is made.
    if (const uint32_t status = subDocument->reimportSubreport(&object, reimported))
        return SetAutomationErrorFromStatus(IID_ISubreportObject, status);
    *pReimported = reimported ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_ConditionFormula(VARIANT FormulaType, BSTR* text)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(text, object); FAILED(result))
        return result;
    *text = nullptr;
    // -1 lies in none of the accepted ranges, so a kind that was never set cannot pass.
    int32_t kind = -1;
    if (FAILED(subreportFormulaKindOf(FormulaType, kind)) || !isSubreportFormula(kind))
        return E_INVALIDARG;
    // Each group is kept in a different place: 43 is read from the border, 62 from the object
    // format, 180 from the caption's font and colour, and 220 or 221 from a formula of the object
    // itself.
    if (isBorderFormula(kind))
        return ReturnBstr(text, formatFormulaText(object->getAdornmentType(), kind));
    if (isObjectFormatFormula(kind))
        return ReturnBstr(text, formatFormulaText(object->getObjectFormat(), kind));
    if (kind == captionColourFormula)
        return ReturnBstr(text, formatFormulaText(object->getCaptionFontColour(), kind));
    const RDFieldDefinitionInterface* formula = ownFormula(*object, kind);
    return ReturnBstr(text, formula ? formula->getFormulaText() : CString());
}

HRESULT RDSubreportObjectProxy::XSubreportObject::put_ConditionFormula(VARIANT FormulaType, BSTR text)
{
    const AutomationLock lock;
    RDSubreportObject* object = outer()->getSubreportObject();
    if (!object)
        return E_POINTER;
    int32_t kind = -1;
    if (FAILED(subreportFormulaKindOf(FormulaType, kind)) || !isSubreportFormula(kind))
        return E_INVALIDARG;
    const CString formulaText = text ? CString(std::u16string_view(text, SysStringLen(text))) : CString();
    // Fetched before any change, so a missing field manager is refused with nothing altered, even
    // where a formula exists already and would only get new text.
    RDReportDefinition* definition = object->getReportDefinition();
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!fields)
        return E_POINTER;
    uint32_t status = 0;
    if (isBorderFormula(kind) || isObjectFormatFormula(kind)) {
        // Changed on a copy handed to the object, so that a formula that
        // cannot be made leaves the object's format as it was.
        const bool border = isBorderFormula(kind);
        // These own the clones, of which at most one is made. options points to that same clone
        // through another base class and is valid only as long as it lives. The clone ends with
        // this branch, after the setter has been given it by reference.
        std::unique_ptr<RDAdornmentTypeInterface> borderCopy;
        std::unique_ptr<RDReportObjectFormatInterface> formatCopy;
        RDFormatOptionsBase* options = nullptr;
        if (border && object->getAdornmentType()) {
            borderCopy.reset(object->getAdornmentType()->clone());
            options = dynamic_cast<RDFormatOptionsBase*>(borderCopy.get());
        } else if (!border && object->getObjectFormat()) {
            formatCopy.reset(object->getObjectFormat()->clone());
            options = dynamic_cast<RDFormatOptionsBase*>(formatCopy.get());
        }
        // options is null when the object has no such format, and also when the clone has no
        // formula options.
        if (!options)
            return E_OUTOFMEMORY;
        status = SetConditionFormulaText(*options, kind, formulaText, fields);
        if (status == 0)
            status = border ? object->setAdornmentType(*borderCopy) : object->setObjectFormat(*formatCopy);
    } else if (kind == captionColourFormula) {
        status = setCaptionColourFormula(*object, formulaText, fields);
    } else if (RDFieldDefinitionInterface* formula = ownFormula(*object, kind)) {
        // An existing formula stays in place and only gets new text. The syntax passed is the
        // default for format formulas, whatever the formula used before.
        formula->setFormulaText(formulaText,
            RDFormulaFieldDefinition::defaultSyntaxOfUseKind(RDFormulaFieldDefinition::FormatFormula));
    } else {
        const ConditionFormulaIdentity* identity = FindConditionFormulaIdentity(kind);
        RDFormulaFieldDefinition* made = nullptr;
        // Both the value kind and the internal number come from the identity; without one the
        // status is NotSupported and nothing is made.
        status = identity ? CreateConditionFormulaField(fields, formulaText, identity->valueKind,
                                identity->internalId, object, made)
                          : ReportError(Status::NotSupported);
        // The new formula comes with a use that belongs to this method. It is given up only after
        // a setter has received the formula, as the other order could end the field before the
        // object holds it.
        if (status == 0) {
            if (kind == captionFormula)
                object->setOnDemandCaptionFormula(made);
            else
                object->setPreviewCaptionFormula(made);
            // The object holds its own use now.
            made->releaseUse();
        }
    }
    return status ? SetAutomationErrorFromStatus(IID_ISubreportObject, status) : S_OK;
}
