// The ConditionFormula member of IReportObject: the border's and the object
// format's condition formulas, named by number or by option name.
#include "automation/reportobjects/RDReportObjectProxy.h"

#include "automation/reportobjects/RDReportObjectOptionCopies.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/formats/shared/ConditionFormulaIdentities.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"

#include <memory>
#include <string_view>

namespace {

// Border formulas use 40 to 47 and object format formulas 60 to 68, both ends included. The number
// alone thus decides which set of options a formula belongs to.
constexpr int32_t commonFirstBorderFormula = 40;
constexpr int32_t commonLastBorderFormula = 47;
constexpr int32_t commonFirstObjectFormatFormula = 60;
constexpr int32_t commonLastObjectFormatFormula = 68;
// The rotation formula belongs to the kinds that rotate their text.
constexpr int32_t commonRotationFormula = 66;

// Returns the options that hold the formula, seen through the base class the border and the format
// share. It is null if the object has no such options or they do not derive from that base.
const RDFormatOptionsBase* commonFormulaHolder(const RDReportObject& object, bool border)
{
    if (border)
        return dynamic_cast<const RDFormatOptionsBase*>(object.getAdornmentType());
    return dynamic_cast<const RDFormatOptionsBase*>(object.getObjectFormat());
}

} // namespace

// Turns the caller's argument into a formula number and tells which options hold it. A variant
// that is neither a number nor a string gives DISP_E_TYPEMISMATCH; a name that is not known
// returns the lookup's own error.
HRESULT RDReportObjectProxy::commonConditionFormulaType(const VARIANT& formulaType, int32_t& type, bool& border)
{
    if (IsVariantIntegerLike(formulaType))
        type = VariantToLong(formulaType);
    else if (IsVariantStringLike(formulaType)) {
        if (const HRESULT named = ConditionFormulaIdFromName(VariantToCString(formulaType), type); FAILED(named))
            return named;
    } else
        return DISP_E_TYPEMISMATCH;
    // The type 43 is a border formula and 62 an object format one. The type 50 lies between the
    // ranges and 66 is the rotation formula, so both give E_INVALIDARG. A name goes through the
    // same check, since it was turned into a number first.
    border = type >= commonFirstBorderFormula && type <= commonLastBorderFormula;
    const bool objectFormat = type >= commonFirstObjectFormatFormula && type <= commonLastObjectFormatFormula
        && type != commonRotationFormula;
    return border || objectFormat ? S_OK : E_INVALIDARG;
}

HRESULT RDReportObjectProxy::getConditionFormula(REFIID, const VARIANT& formulaType, BSTR* text)
{
    return runGet([&] {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        int32_t type = 0;
        bool border = false;
        if (const HRESULT named = commonConditionFormulaType(formulaType, type, border); FAILED(named))
            return named;
        const RDFormatOptionsBase* holder = commonFormulaHolder(*object, border);
        // The public number is not the key the options use: the identity table supplies the
        // internal id for the lookup.
        const ConditionFormulaIdentity* identity = FindConditionFormulaIdentity(type);
        const RDFormulaFieldDefinition* formula
            = holder && identity ? holder->getConditionFormula(identity->internalId) : nullptr;
        // Missing options, a missing identity and a missing formula all lead to an empty text and
        // not to an error.
        return ReturnBstr(text, formula ? formula->getFormulaText() : CString());
    });
}

// The formula is set in a copy of the options that is then applied as a
// whole: a formula that cannot be made leaves the object as it was, and a
// change is announced and clears the history as any other option's. The
// sinks are not asked: a formula is no property of its own.
HRESULT RDReportObjectProxy::putConditionFormula(REFIID iid, const VARIANT& formulaType, BSTR text)
{
    return runGet([&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        // The type is checked before the section, so an unsupported formula type is reported as
        // such even where the section refuses changes.
        int32_t type = 0;
        bool border = false;
        if (const HRESULT named = commonConditionFormulaType(formulaType, type, border); FAILED(named))
            return named;
        // applyAdornment and applyObjectFormat test the section again, but testing here keeps a
        // refused put from making any formula through the field manager.
        if (const HRESULT open = testSection(*object); FAILED(open))
            return open;
        // The field manager is passed on to SetConditionFormulaText. Without a definition, or with
        // a manager of another class, the put ends in E_POINTER before anything is copied.
        RDReportDefinition* definition = object->getReportDefinition();
        auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
        if (!fields)
            return E_POINTER;
        // The length comes from the BSTR itself, so text after an embedded null is kept. A null
        // BSTR is treated as empty text.
        const CString formulaText = text ? CString(std::u16string_view(text, SysStringLen(text))) : CString();
        if (border) {
            std::unique_ptr<RDAdornmentType> copy = CopyReportObjectBorder(*object);
            if (!copy)
                return E_OUTOFMEMORY;
            // On failure the copy is dropped and its status is turned into an automation error;
            // the object's own border has not been touched.
            if (const uint32_t status = SetConditionFormulaText(*copy, type, formulaText, fields); status != 0)
                return SetAutomationErrorFromStatus(iid, status);
            return applyAdornment(iid, *copy);
        }
        // Reached only for object format formulas, since the border branch returns on every path.
        std::unique_ptr<RDReportObjectFormat> copy = CopyReportObjectFormat(*object);
        if (!copy)
            return E_OUTOFMEMORY;
        if (const uint32_t status = SetConditionFormulaText(*copy, type, formulaText, fields); status != 0)
            return SetAutomationErrorFromStatus(iid, status);
        return applyObjectFormat(iid, *copy);
    });
}
