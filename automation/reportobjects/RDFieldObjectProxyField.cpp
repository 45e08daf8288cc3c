// The members of a field object's automation object that concern its field
// rather than its field format: the field's automation object and values,
// the text colour and font, the horizontal alignment, the unbound source and
// the condition formulas of every option set.
#include "automation/reportobjects/RDFieldObjectProxy.h"

#include "automation/reportobjects/RDFieldObjectProxyFormatMembers.h"
#include "automation/reportobjects/RDReportObjectOptionCopies.h"
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "automation/shared/UnboundFieldSource.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/formats/shared/ConditionFormulaIdentities.h"
#include "platform/com/ComPtr.h"
#include "platform/user/OleColors.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <memory>
#include <string_view>

namespace {

// Dispatch ids of the members that change something. They go to runPut or requestEdit to say which
// property is about to change.
constexpr DISPID textColorDispid = 0x75;
constexpr DISPID fontDispid = 0x76;
constexpr DISPID horAlignmentDispid = 0x78;
constexpr DISPID setUnboundFieldSourceDispid = 0x1DA;
// Id of a message string for failWithString, not a status code like those given to
// SetAutomationErrorFromStatus.
constexpr uint32_t invalidAlignmentString = 30482;
// Highest alignment accepted, so putHorAlignment takes 0 to 4.
constexpr int32_t lastAlignment = 4;
// The internal ids of the colour's and the alignment's condition formulas.
constexpr int32_t colourFormulaId = 69;
constexpr int32_t horAlignmentFormulaId = 53;
constexpr uint32_t noColour = 0xFFFFFFFF;

// The option set of a condition formula number the field object takes
// besides the border's and the object format's.
enum class FormulaHolder : uint8_t { None, Common, FieldFormat, FontColour };

// Where a condition formula is kept. The slot has meaning only when the holder is FieldFormat; the
// other holders carry Slot::Common as filler.
struct FormulaNumber {
    FormulaHolder holder;
    // For the field format: the sub-format.
    FieldFormatSlot slot;
};

// Both ends belong to the range.
bool between(int32_t type, int32_t low, int32_t high)
{
    return type >= low && type <= high;
}

// Sorts a public condition formula number into the option set that keeps it. The ranges do not
// overlap, so the order of the tests does not matter, and a number in a gap ends as None, which
// the callers turn into E_INVALIDARG.
FormulaNumber formulaNumberOf(int32_t type)
{
    using Slot = FieldFormatSlot;
    // Number 66 is left out of its range and matches no later test, so it is refused, while 65 and
    // 67 are common formulas.
    if (between(type, 40, 47) || (between(type, 60, 68) && type != 66))
        return {FormulaHolder::Common, Slot::Common};
    if (type == 20)
        return {FormulaHolder::FieldFormat, Slot::Boolean};
    if (type == 80)
        return {FormulaHolder::FieldFormat, Slot::Common};
    // Number 113 is a gap between two valid ones: 112 and 114 pass, 113 falls through to None. The
    // slot leaves number or currency open; isCurrency settles it once the object is known.
    if (between(type, 100, 112) || type == 114)
        return {FormulaHolder::FieldFormat, Slot::NumberOrCurrency};
    if (between(type, 120, 134))
        return {FormulaHolder::FieldFormat, Slot::Date};
    if (between(type, 140, 141))
        return {FormulaHolder::FieldFormat, Slot::DateTime};
    if (between(type, 160, 168))
        return {FormulaHolder::FieldFormat, Slot::Time};
    if (type == 200)
        return {FormulaHolder::FieldFormat, Slot::String};
    if (between(type, 180, 185))
        return {FormulaHolder::FontColour, Slot::Common};
    return {FormulaHolder::None, Slot::Common};
}

// The formula type a ConditionFormula argument gives: a 16- or 32-bit
// integer, or an option name.
HRESULT formulaTypeOf(const VARIANT& formulaType, int32_t& type)
{
    // An integer is passed on without a range check, since formulaNumberOf refuses the numbers it
    // does not know.
    if (IsVariantIntegerLike(formulaType)) {
        type = VariantToLong(formulaType);
        return S_OK;
    }
    if (IsVariantStringLike(formulaType))
        return ConditionFormulaIdFromName(VariantToCString(formulaType), type);
    return DISP_E_TYPEMISMATCH;
}

// Settles the number-or-currency slot for a given object; an object without a field counts as
// number.
bool isCurrency(const RDFieldObject& object)
{
    const RDFieldDefinition* field = object.getField();
    return field && field->getValueType() == RDFieldDefinitionInterface::CurrencyType;
}

// Gives the caller its own copy to edit, so the object keeps its old options until the copy is set
// back. The result is null when the object has no font colour options or has them in another
// class.
std::unique_ptr<RDFontColour> copyFontColour(const RDFieldObject& object)
{
    const auto* current = dynamic_cast<const RDFontColour*>(object.getFontColour());
    return current ? std::make_unique<RDFontColour>(*current, true) : nullptr;
}

} // namespace

// Leaves the work to the automation object of the field and passes the caller's choice of value
// through unchanged. The interface id goes along so that errors can be reported for the field
// object's interface.
HRESULT RDFieldObjectProxy::getFieldValue(VARIANT* value, int32_t which)
{
    return runGet([&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        RDFieldDefinition* field = static_cast<RDFieldObject*>(object)->getField();
        auto* proxy = field ? dynamic_cast<RDFieldDefinitionProxy*>(field->getProxy()) : nullptr;
        // Only without a field proxy is the out pointer looked at here: a null pointer then gives
        // E_POINTER, a valid one E_NOINTERFACE. Otherwise the field proxy receives it as it came.
        if (!proxy)
            return value ? E_NOINTERFACE : E_POINTER;
        return proxy->getFieldValue(value, IID_IFieldObject, which);
    });
}

// Returns the dispatch interface of the field definition, not of this object. The out pointer is
// cleared first, so it is null when the object has no field.
HRESULT RDFieldObjectProxy::getField(IDispatch** field)
{
    return runGet([&] {
        if (!field)
            return E_POINTER;
        *field = nullptr;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        RDFieldDefinition* definition = static_cast<RDFieldObject*>(object)->getField();
        if (!definition)
            return E_NOINTERFACE;
        return definition->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(field));
    });
}

// Shared last step of putTextColor, putFont and applyClientFont: each prepares a full copy of the
// options, and this method sets it on the object and tells the document. Errors are reported under
// the interface id passed in.
HRESULT RDFieldObjectProxy::applyFontColour(REFIID iid, const RDFontColour& options)
{
    RDReportObject* reached = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT found = reachObject(reached, document); FAILED(found))
        return found;
    auto* object = static_cast<RDFieldObject*>(reached);
    // The section is tested before anything is set, so a refusal leaves the object as it was.
    if (const HRESULT open = testSection(*object); FAILED(open))
        return open;
    if (const uint32_t status = object->setFontColour(options))
        return SetAutomationErrorFromStatus(iid, status);
    // In instance mode the change stops at the object: the undo stack is left alone, no change is
    // announced and the document is not marked as modified.
    if (object->isInInstanceMode())
        return S_OK;
    // The options were set directly and not through an undoable command, so the undo stack has no
    // entry that could take this change back.
    if (const HRESULT cleaned = document->cleanUndoStack(iid); FAILED(cleaned))
        return cleaned;
    // The record is made after the new options are set, so it is built from the changed object.
    RDChangeObjectData record(object);
    document->fireChange(nullptr, RDEditHints::FieldFontColour, &record);
    document->setModified(TRUE, FALSE);
    return S_OK;
}

// Reads the stored colour only. A condition formula for the colour is not evaluated, so the value
// returned can differ from what a formula would give.
HRESULT RDFieldObjectProxy::getTextColor(LONG* colour)
{
    return runGet([&] {
        if (!colour)
            return E_POINTER;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        const RDFieldFontColourInterface* options = static_cast<RDFieldObject*>(object)->getFontColour();
        if (!options)
            return SetAutomationErrorFromStatus(IID_IFieldObject, Status::NotSupported);
        *colour = static_cast<LONG>(options->getColour());
        return S_OK;
    });
}

// Sets a fixed text colour and drops the colour's condition formula. It works on a copy, so an
// untranslatable colour leaves the object unchanged.
HRESULT RDFieldObjectProxy::putTextColor(LONG colour)
{
    return runPut(textColorDispid, [&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        std::unique_ptr<RDFontColour> copy = copyFontColour(*static_cast<RDFieldObject*>(object));
        if (!copy)
            return SetAutomationErrorFromStatus(IID_IFieldObject, Status::NotSupported);
        DWORD translated = static_cast<DWORD>(colour);
        // The value 0xFFFFFFFF, which a caller passes as -1, stands for no colour and goes through
        // as it is; OleTranslateColor would reject it. Other values are translated, so a system
        // colour such as 0x8000000F is stored as its present RGB value and does not follow later
        // changes of the system colours.
        if (translated != noColour) {
            if (const HRESULT made = OleTranslateColor(static_cast<OLE_COLOR>(colour), nullptr, &translated);
                FAILED(made))
                return made;
        }
        // An equal colour is not enough to skip the work. If the colour is already 255 but has a
        // formula, putting 255 must still go on, because the formula has to be removed for the
        // fixed colour to count.
        if (copy->getColour() == translated && !copy->getConditionFormula(colourFormulaId))
            return S_OK;
        copy->setColour(translated);
        copy->setConditionFormula(static_cast<RDFormulaFieldDefinition*>(nullptr), colourFormulaId);
        return applyFontColour(IID_IFieldObject, *copy);
    });
}

// Hands out a font object through m_font, the same holder that putFont attaches a client's font
// to.
HRESULT RDFieldObjectProxy::getFont(IFontDisp** font)
{
    return runGet([&] {
        if (!font)
            return E_POINTER;
        *font = nullptr;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        const LogicalFont* logical = static_cast<RDFieldObject*>(object)->getFieldFont();
        // A font without a logical font to describe has nothing to show.
        if (!m_font.getFont() && !logical)
            return SetAutomationErrorFromStatus(IID_IFieldObject, Status::NotSupported);
        return m_font.handOutFont(logical, font);
    });
}

// Runs under runGet, unlike the other put members, and calls requestEdit itself, which makes it
// possible to test the section first.
HRESULT RDFieldObjectProxy::putFont(IFontDisp* font)
{
    return runGet([&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        // Checked before the sinks are asked: a closed section refuses even
        // a font a sink would veto.
        if (const HRESULT open = testSection(*object); FAILED(open))
            return open;
        // A refused edit is reported as success with nothing changed. As this comes before the
        // null check, a refused edit with a null font also returns S_OK.
        if (!requestEdit(fontDispid))
            return S_OK;
        if (!font)
            return E_POINTER;
        ComPtr<IFont> given;
        // The conversion below needs IFont, while the caller passes IFontDisp, so the font must
        // support both. The smart pointer releases the reference on every way out.
        if (const HRESULT asked = font->QueryInterface(IID_IFont, reinterpret_cast<void**>(given.out())); FAILED(asked))
            return asked;
        auto* fieldObject = static_cast<RDFieldObject*>(object);
        std::unique_ptr<RDFontColour> copy = copyFontColour(*fieldObject);
        RDReportDefinition* definition = fieldObject->getReportDefinition();
        if (!copy || !definition || !definition->getFontManager())
            return SetAutomationErrorFromStatus(IID_IFieldObject, Status::NotSupported);
        LogicalFont* logical = definition->getFontManager()->getFontFromOleFont(given.get());
        // An IFont the font manager cannot turn into a font of the report
        // would leave the object without one.
        if (!logical)
            return E_INVALIDARG;
        copy->setFont(logical);
        // Attached before the object is changed: up to here only the copy holds the new font, so a
        // failure leaves the object with its old one.
        if (const HRESULT attached = m_font.attachFontOf(font); FAILED(attached))
            return attached;
        return applyFontColour(IID_IFieldObject, *copy);
    });
}

// Carries a client's change to the font object over to the field object. The first argument is
// ignored, and the section test still applies, through applyFontColour.
HRESULT RDFieldObjectProxy::applyClientFont(int32_t, LogicalFont& font)
{
    // A client's change to the font object comes outside any call of ours.
    const AutomationLock lock;
    RDReportObject* object = nullptr;
    if (const HRESULT reached = reachObject(object); FAILED(reached))
        return reached;
    std::unique_ptr<RDFontColour> copy = copyFontColour(*static_cast<RDFieldObject*>(object));
    if (!copy)
        return SetAutomationErrorFromStatus(IID_IFieldObject, Status::NotSupported);
    copy->setFont(&font);
    return applyFontColour(IID_IFieldObject, *copy);
}

// The alignment comes from the object format, not from the font colour options that hold the text
// colour and the font.
HRESULT RDFieldObjectProxy::getHorAlignment(LMAlignment* alignment)
{
    return runGet([&] {
        if (!alignment)
            return E_POINTER;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        const RDReportObjectFormatInterface* format = object->getObjectFormat();
        if (!format)
            return SetAutomationErrorFromStatus(IID_IFieldObject, Status::NotSupported);
        *alignment = static_cast<LMAlignment>(format->getHorizontalAlignment());
        return S_OK;
    });
}

// Sets a fixed alignment and drops its condition formula. The object is reached before the value
// is checked, so an unreachable object is reported ahead of a bad alignment.
HRESULT RDFieldObjectProxy::putHorAlignment(LMAlignment alignment)
{
    return runPut(horAlignmentDispid, [&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        // The unsigned cast lets one comparison refuse both ends: 5 is above 4, and -1 becomes
        // 4294967295.
        if (static_cast<uint32_t>(alignment) > lastAlignment)
            return failWithString(IID_IFieldObject, invalidAlignmentString);
        const std::unique_ptr<RDReportObjectFormat> copy = CopyReportObjectFormat(*object);
        if (!copy)
            return E_OUTOFMEMORY;
        // As with the text colour, an equal value is skipped only when no formula stands over it.
        if (copy->getHorAlignment() == alignment && !copy->getConditionFormula(horAlignmentFormulaId))
            return S_OK;
        copy->setHorAlignment(alignment);
        copy->setConditionFormula(static_cast<RDFormulaFieldDefinition*>(nullptr), horAlignmentFormulaId);
        // The changed option belongs to the object format, so the copy goes back through
        // applyObjectFormat and not applyFontColour.
        return applyObjectFormat(IID_IFieldObject, *copy);
    });
}

HRESULT RDFieldObjectProxy::setUnboundFieldSource(BSTR source)
{
    return runPut(setUnboundFieldSourceDispid, [&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        // COM treats a null BSTR as an empty string, so it becomes an empty source. The length
        // comes from SysStringLen, which keeps text after an embedded null character.
        const CString text = source ? CString(std::u16string_view(source, SysStringLen(source))) : CString();
        return SetUnboundFieldSource(*object, text, IID_IFieldObject);
    });
}

// Reads the formula text for the numbers kept in the field format or the font colour options. An
// option without a formula gives an empty string and S_OK.
HRESULT RDFieldObjectProxy::getConditionFormula(int32_t type, BSTR* text)
{
    return runGet([&] {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        RDReportObject* reached = nullptr;
        if (const HRESULT found = reachObject(reached); FAILED(found))
            return found;
        auto* object = static_cast<RDFieldObject*>(reached);
        const FormulaNumber number = formulaNumberOf(type);
        const ConditionFormulaIdentity* identity = FindConditionFormulaIdentity(type);
        // Common formulas are refused here because getFieldConditionFormula sends them to the base
        // class before it calls this method. A number without a known identity is refused too,
        // since the lookup below needs its internal id.
        if (number.holder == FormulaHolder::None || number.holder == FormulaHolder::Common || !identity)
            return E_INVALIDARG;
        const RDFormatOptionsBase* holder = nullptr;
        // The holder points into the object's own options, not into a copy; that is enough for
        // reading and leaves nothing to free.
        if (number.holder == FormulaHolder::FontColour) {
            holder = dynamic_cast<const RDFontColour*>(object->getFontColour());
        } else {
            RDFieldFormatInterface* current = object->getFieldFormat();
            const RDFieldFormat* format = current ? current->asFieldFormat() : nullptr;
            if (format && format->isComplete())
                holder = &FieldFormatSubFormat(*format, number.slot, isCurrency(*object));
        }
        // The lookup uses the internal id, not the public number the caller gave. A missing holder
        // and a missing formula both end as empty text.
        const RDFormulaFieldDefinition* formula = holder ? holder->getConditionFormula(identity->internalId) : nullptr;
        return ReturnBstr(text, formula ? formula->getFormulaText() : CString());
    });
}

// Sets a formula on a copy of the option set that holds it and gives the copy back to the object
// only when the text was accepted, so a refused formula leaves the object unchanged.
HRESULT RDFieldObjectProxy::setConditionFormula(int32_t type, const CString& text)
{
    return runGet([&] {
        RDReportObject* reached = nullptr;
        if (const HRESULT found = reachObject(reached); FAILED(found))
            return found;
        auto* object = static_cast<RDFieldObject*>(reached);
        const FormulaNumber number = formulaNumberOf(type);
        if (number.holder == FormulaHolder::None || number.holder == FormulaHolder::Common)
            return E_INVALIDARG;
        RDReportDefinition* definition = object->getReportDefinition();
        // Both branches pass the field manager to SetConditionFormulaText, so it must be found
        // before either copy is made.
        auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
        if (!fields)
            return SetAutomationErrorFromStatus(IID_IFieldObject, Status::NotSupported);
        uint32_t status = 0;
        if (number.holder == FormulaHolder::FontColour) {
            std::unique_ptr<RDFontColour> copy = copyFontColour(*object);
            if (!copy)
                return SetAutomationErrorFromStatus(IID_IFieldObject, Status::NotSupported);
            // The public number is passed here, while getConditionFormula looks up with the
            // internal id.
            status = SetConditionFormulaText(*copy, type, text, fields);
            if (status == 0)
                status = object->setFontColour(*copy);
        } else {
            RDFieldFormatInterface* current = object->getFieldFormat();
            const RDFieldFormat* format = current ? current->asFieldFormat() : nullptr;
            if (!format || !format->isComplete())
                return SetAutomationErrorFromStatus(IID_IFieldObject, Status::NotSupported);
            RDFieldFormat copy(*format);
            // The original was complete, so an incomplete copy means that memory ran out.
            if (!copy.isComplete())
                return E_OUTOFMEMORY;
            // The formula goes into one sub-format, but the whole field format is set back. For
            // number 105 on a currency field that is the currency sub-format; on other fields it
            // is the number one.
            status = SetConditionFormulaText(FieldFormatSubFormat(copy, number.slot, isCurrency(*object)), type, text,
                fields);
            if (status == 0)
                status = object->setFieldFormat(copy);
        }
        return status ? SetAutomationErrorFromStatus(IID_IFieldObject, status) : S_OK;
    });
}

// Entry point for reading by number or name. It finds the number, then chooses the path: 45 is a
// common formula and goes to the base class, 120 belongs to the date format and is read here.
HRESULT RDFieldObjectProxy::getFieldConditionFormula(const VARIANT& formulaType, BSTR* text)
{
    int32_t type = 0;
    if (const HRESULT named = formulaTypeOf(formulaType, type); FAILED(named))
        return named;
    if (formulaNumberOf(type).holder == FormulaHolder::Common)
        return RDReportObjectProxy::getConditionFormula(IID_IFieldObject, formulaType, text);
    return getConditionFormula(type, text);
}

// Writing counterpart of getFieldConditionFormula, with the same choice of path. An argument that
// is neither an integer nor a string fails with DISP_E_TYPEMISMATCH before the object is reached.
HRESULT RDFieldObjectProxy::putFieldConditionFormula(const VARIANT& formulaType, BSTR text)
{
    int32_t type = 0;
    if (const HRESULT named = formulaTypeOf(formulaType, type); FAILED(named))
        return named;
    if (formulaNumberOf(type).holder == FormulaHolder::Common)
        return RDReportObjectProxy::putConditionFormula(IID_IFieldObject, formulaType, text);
    // A null BSTR counts as empty text, and the stated length keeps any embedded null characters.
    return setConditionFormula(type, text ? CString(std::u16string_view(text, SysStringLen(text))) : CString());
}
