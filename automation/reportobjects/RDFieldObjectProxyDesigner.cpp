// The designer interface of a field object's automation object
// (IDFieldObject): what a designer host asks of the field for its menus and
// toolbars, and the field-object commands it runs, each an undoable command
// through the document's command history.
#include "automation/reportobjects/RDFieldObjectProxy.h"

#include "automation/reportobjects/RDReportObjectOptionCopies.h"
#include "commands/formats/RDChangeFieldFormatCommand.h"
#include "commands/formats/RDChangeHighlightingCommand.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectInCrossTab.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/StatusCodes.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/ICrossTabObject.h"

#include <memory>
#include <new>

namespace {

// The bound is inclusive: changeDecimals accepts a result of 10 and refuses 11.
constexpr int32_t lastDecimalPlaces = 10;
// Value types a field object can highlight: all but blob (14) and the
// graphic and object types above date-time.
constexpr int32_t blobValueType = RDFieldDefinitionInterface::BlobType;
constexpr int32_t lastHighlightedValueType = RDFieldDefinitionInterface::DateTimeType;
// The percent command's position: trailing, outside the negative sign.
constexpr int32_t trailingOutsideNegative = 3;
// The percent sign is stored as the format's currency symbol, so comparing that symbol with this
// string is how runNumericCommand tells that percent is on.
const CString percentSymbol(u"%");

// Answers go out as 1 or 0 in a LONG, not as the -1 that a VARIANT_BOOL uses for true.
LONG answer(bool yes)
{
    return yes ? 1 : 0;
}

// Decides which sub-format setNumericFieldFormat edits and which defaults
// applyDefaultCurrencySymbol tries first.
bool isCurrencyField(const RDFieldDefinition& field)
{
    return field.getValueType() == RDFieldDefinitionInterface::CurrencyType;
}

// The default currency symbol, position and symbol type into `target`: the
// default number format's when it shows a symbol on a currency field, else
// the default currency format's, shown as a fixed symbol when that one shows
// none.
void applyDefaultCurrencySymbol(RDNumericFieldFormat& target, bool currencyField)
{
    // Without default settings, or when the scratch format could not be fully built, the target
    // keeps the symbol it had.
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    RDFieldFormat defaults;
    if (!settings || !defaults.isComplete())
        return;
    settings->applyDefaults(defaults, RDFieldDefinitionInterface::NumberType);
    const RDNumericFieldFormat* source = &defaults.getNumericFormat();
    // A field that is not currency goes straight to the currency defaults, whatever the number
    // defaults show. A currency field gets there only when the symbol type of its number defaults
    // is 0.
    if (!currencyField || source->getCurrencySymbolType() == 0) {
        settings->applyDefaults(defaults, RDFieldDefinitionInterface::CurrencyType);
        source = &defaults.getCurrencyFormat();
    }
    target.setCurrencySymbol(source->getCurrencySymbol());
    target.setCurrencyPositionType(source->getCurrencyPositionType());
    const int32_t type = source->getCurrencySymbolType();
    // The type set here is not 0 even when both defaults hide the symbol. A caller that wants the
    // symbol hidden must therefore set type 0 after this call, as the percent command does.
    target.setCurrencySymbolType(type != 0 ? type : RDFieldFormatInterface::FixedCurrencySymbol);
}

// Moves the decimal places by one step, or leaves the format as it was when the step would leave
// the range 0 to 10.
void changeDecimals(RDNumericFieldFormat& format, int32_t step)
{
    // The sum is kept signed so that a step below zero can be seen: 0 places with step -1 gives -1
    // and is refused, where an unsigned 16-bit value would wrap to 65535.
    const int32_t decimals = format.getDecimalPlaces() + step;
    if (decimals < 0 || decimals > lastDecimalPlaces)
        return;
    format.setDecimalPlaces(static_cast<uint16_t>(decimals));
    // Rounding follows the decimals, so going from 2 to 3 places also rounds at 3. Otherwise the
    // added digit could show a value already rounded away.
    format.setRoundingFromDecimals(static_cast<uint16_t>(decimals));
}

// The toolbar command `command` on the sub-format of the field's value
// type; an unknown command changes no option.
void runNumericCommand(RDNumericFieldFormat& format, int32_t command, bool currencyField)
{
    // Each toggle reads its state from the format itself, so running the same command again works
    // from what the last one left there.
    switch (command) {
    case lmFieldFormatDollar:
        // A symbol type other than 0 does not prove that a currency symbol is showing, since
        // percent uses the same slot. With "%" floating, this command replaces it by the default
        // currency symbol; with "$" fixed, it sets the type to 0 and leaves the "$" stored.
        if (format.getCurrencySymbol() == percentSymbol || format.getCurrencySymbolType() == 0)
            applyDefaultCurrencySymbol(format, currencyField);
        else
            format.setCurrencySymbolType(0);
        break;
    case lmFieldFormatComma:
        format.setUseThousandsSeparators(format.getUseThousandsSeparators() ? 0 : 1);
        break;
    case lmFieldFormatPercent:
        if (format.getCurrencySymbol() == percentSymbol) {
            // Turning percent off first puts the default symbol back, so that "%" does not stay
            // stored and read as percent still being on. The order matters:
            // applyDefaultCurrencySymbol sets a visible type, which the next line then hides.
            applyDefaultCurrencySymbol(format, currencyField);
            format.setCurrencySymbolType(0);
        } else {
            // Symbol, position and type are set together, because the position and type left by an
            // earlier currency symbol would otherwise decide how the percent sign is shown.
            format.setCurrencySymbol(percentSymbol);
            format.setCurrencyPositionType(trailingOutsideNegative);
            format.setCurrencySymbolType(RDFieldFormatInterface::FloatingCurrencySymbol);
        }
        break;
    case lmFieldFormatIncDecimal:
        changeDecimals(format, 1);
        break;
    case lmFieldFormatDecDecimal:
        changeDecimals(format, -1);
        break;
    default:
        break;
    }
}

} // namespace

// Common frame of the yes-or-no questions. It checks the out pointer, sets the answer to 0 so that
// a later failure leaves a defined value, reaches the object and then lets the body decide. An
// object without a field answers 0 with S_OK, so a body can rely on its field reference.
template <typename Body> HRESULT RDFieldObjectProxy::askField(LONG* out, Body&& body)
{
    return runGet([&] {
        if (!out)
            return E_POINTER;
        *out = 0;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        // The cast is unchecked and relies on this proxy standing for a field object; the other
        // members here do the same.
        const RDFieldDefinition* field = static_cast<RDFieldObject*>(object)->getField();
        *out = answer(field && body(*static_cast<RDFieldObject*>(object), *field));
        return S_OK;
    });
}

// Last step of every command in this interface. It takes the command over on each path, so a
// caller must not touch or delete it afterwards, whatever the result.
HRESULT RDFieldObjectProxy::runDesignerCommand(CSCommand* command)
{
    RDReportObject* object = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT reached = reachObject(object, document); FAILED(reached)) {
        // The document never received the command, so it is freed here. The pointer may be null at
        // this point, which delete accepts.
        delete command;
        return reached;
    }
    // Callers pass the result of a non-throwing new directly, so a null command means that the
    // allocation failed.
    if (!command)
        return E_OUTOFMEMORY;
    // The flag is not passed on: S_OK tells the caller that no error status came back, not that
    // the command was carried out.
    bool executed = false;
    if (const uint32_t status = document->executeCommandWithConfirmation(command, executed))
        return SetAutomationErrorFromStatus(IID_IDFieldObject, status);
    return S_OK;
}

// The three IUnknown methods forward to the outer object, so this interface keeps no reference
// count of its own and shares the identity of the proxy, as COM requires of interfaces on one
// object.
HRESULT RDFieldObjectProxy::XDesignerFieldObject::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDFieldObjectProxy::XDesignerFieldObject::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDFieldObjectProxy::XDesignerFieldObject::Release()
{
    return outer()->ExternalRelease();
}

// The object is ignored here: the answer depends on the field definition alone, through whether it
// can be grouped on.
HRESULT RDFieldObjectProxy::XDesignerFieldObject::canBeSummarized(LONG* answer)
{
    return outer()->askField(answer, [](const RDFieldObject&, const RDFieldDefinition& field) {
        return field.isGroupable();
    });
}

HRESULT RDFieldObjectProxy::XDesignerFieldObject::canBeSubtotalled(LONG* answer)
{
    return outer()->askField(answer, [](const RDFieldObject&, const RDFieldDefinition& field) {
        return field.isSubtotallable();
    });
}

// Grand totals follow the rule for summaries, not the stricter-sounding one for subtotals, so a
// change to canBeSummarized changes this answer too.
HRESULT RDFieldObjectProxy::XDesignerFieldObject::canBeGrandTotalled(LONG* answer)
{
    return canBeSummarized(answer);
}

// Gives the text the field shows in the design view, formatted with the object's own formats. The
// out string is set to null first, so a failure before the text is returned leaves null there.
HRESULT RDFieldObjectProxy::XDesignerFieldObject::getFieldFormattedName(BSTR* text)
{
    return outer()->runGet([&] {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        RDReportObject* reached = nullptr;
        if (const HRESULT found = outer()->reachObject(reached); FAILED(found))
            return found;
        auto* object = static_cast<RDFieldObject*>(reached);
        const RDFieldDefinition* field = object->getField();
        RDFieldFormatInterface* current = object->getFieldFormat();
        const RDFieldFormat* format = current ? current->asFieldFormat() : nullptr;
        const std::unique_ptr<RDReportObjectFormat> objectFormat = CopyReportObjectFormat(*object);
        // Both formatting calls below take the formats by reference, and the sample text also
        // needs the field's type and length, so all three must exist before going on.
        if (!field || !format || !objectFormat)
            return SetAutomationErrorFromStatus(IID_IDFieldObject, Status::NotSupported);
        PFFormattedFieldValue value;
        CString name;
        uint32_t alignment = 0;
        // The condition is evaluated first, so the name and alignment are filled in before
        // formatString reads them. When there is no design view name, a sample value of the
        // field's type and length is formatted instead, and the name and alignment are not used.
        const uint32_t status = object->getDesignViewName(name, alignment)
            ? value.formatString(name, *objectFormat, *format, alignment)
            : value.formatSampleText(field->getValueType(), field->getValueLength(), *objectFormat, *format);
        if (status)
            return SetAutomationErrorFromStatus(IID_IDFieldObject, status);
        return ReturnBstr(text, value.getText());
    });
}

HRESULT RDFieldObjectProxy::XDesignerFieldObject::isSummaryField(LONG* answer)
{
    return outer()->askField(answer, [](const RDFieldObject&, const RDFieldDefinition& field) {
        return field.isSummaryField();
    });
}

// The host shows the editor and hands back a command instead of changing the report itself;
// running that command through the document is what makes the edit undoable.
HRESULT RDFieldObjectProxy::XDesignerFieldObject::editSummaryField()
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = outer()->reachObject(object, document); FAILED(reached))
            return reached;
        RDDesignerHostInterface* host = document->getDesignerHost();
        RDReportDefinition* definition = object->getReportDefinition();
        // A missing host or definition ends like a cancelled editor: no command, and S_OK for the
        // caller.
        CSCommand* command = host && definition ? host->runEditSummaryDialog(*definition, *object) : nullptr;
        // A cancelled editor makes no command and changes nothing.
        return command ? outer()->runDesignerCommand(command) : S_OK;
    });
}

HRESULT RDFieldObjectProxy::XDesignerFieldObject::canHighlight(LONG* answer)
{
    return outer()->askField(answer, [](const RDFieldObject& object, const RDFieldDefinition& field) {
        // A locked object, or one in a read-only section or area, keeps its
        // highlighting.
        if (object.isRepositoryLocked() || object.isSectionLocked())
            return false;
        const int32_t type = field.getValueType();
        // Both bounds are inclusive, so date-time itself can be highlighted, while a negative type
        // is refused.
        return type >= 0 && type <= lastHighlightedValueType && type != blobValueType;
    });
}

HRESULT RDFieldObjectProxy::XDesignerFieldObject::changeHighlight()
{
    return outer()->runGet([&] {
        RDReportObject* reached = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT found = outer()->reachObject(reached, document); FAILED(found))
            return found;
        auto* object = static_cast<RDFieldObject*>(reached);
        RDDesignerHostInterface* host = document->getDesignerHost();
        HighlightingItemList* edited = nullptr;
        // The dialog gets the object's current list and returns its result separately through
        // edited. Leaving it with anything but IDOK counts as success without a change.
        if (!host || host->runHighlightingDialog(*object, object->getHighlightingItemList(), edited) != IDOK)
            return S_OK;
        if (!edited)
            return S_OK;
        // The command owns the list and its items from here on.
        auto* command = new (std::nothrow) RDChangeHighlightingCommand(document, object, edited);
        // No command took the list over, so it is freed here, the items before the list that is
        // needed to reach them.
        if (!command) {
            for (int32_t i = 0; i < edited->getSize(); ++i)
                delete edited->item(i);
            delete edited;
            return E_OUTOFMEMORY;
        }
        return outer()->runDesignerCommand(command);
    });
}

HRESULT RDFieldObjectProxy::XDesignerFieldObject::isFieldObjectInCrossTab(LONG* answer)
{
    return outer()->askField(answer, [](const RDFieldObject& object, const RDFieldDefinition&) {
        return object.isFieldObjectInCrossTab();
    });
}

// Hands out the grid object's cross-tab interface for a field that sits in a cross-tab; for any
// other field the out pointer stays null and the call fails.
HRESULT RDFieldObjectProxy::XDesignerFieldObject::getFieldObjectInCrossTabParent(IDispatch** crossTab)
{
    return outer()->runGet([&] {
        if (!crossTab)
            return E_POINTER;
        *crossTab = nullptr;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        // The cast is checked, because a field object need not be the cross-tab kind; a null
        // result leads to the refusal below.
        auto* inCrossTab = dynamic_cast<RDFieldObjectInCrossTab*>(object);
        RDReportObject* parent = inCrossTab ? inCrossTab->getGridObject() : nullptr;
        // A field object outside a cross-tab has no parent to ask.
        if (!parent)
            return E_INVALIDARG;
        return parent->queryProxyInterface(IID_ICrossTabObject, reinterpret_cast<void**>(crossTab));
    });
}

HRESULT RDFieldObjectProxy::XDesignerFieldObject::isPercentageSummaryField(LONG* answer)
{
    // Tested ahead of askField, which would answer a null pointer with E_POINTER; this member
    // returns E_INVALIDARG instead.
    if (!answer)
        return E_INVALIDARG;
    return outer()->askField(answer, [](const RDFieldObject&, const RDFieldDefinition& field) {
        // The checked cast lets a field that calls itself a summary but is not of this class
        // answer 0.
        const auto* summary = field.isSummaryField() ? dynamic_cast<const RDSummaryFieldDefinitionBase*>(&field) : nullptr;
        return summary && summary->isPercentageSummary();
    });
}

// Runs a toolbar command on a copy of the field format and gives the copy to an undoable command,
// so the object's own format is not edited here.
HRESULT RDFieldObjectProxy::XDesignerFieldObject::setNumericFieldFormat(LMFieldFormatCommandID command)
{
    return outer()->runGet([&] {
        RDReportObject* reached = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT found = outer()->reachObject(reached, document); FAILED(found))
            return found;
        auto* object = static_cast<RDFieldObject*>(reached);
        RDFieldFormatInterface* current = object->getFieldFormat();
        const RDFieldFormat* format = current ? current->asFieldFormat() : nullptr;
        if (!format || !format->isComplete())
            return SetAutomationErrorFromStatus(IID_IDFieldObject, Status::NotSupported);
        RDFieldFormat changed(*format);
        // The source format was complete, so an incomplete copy means that a sub-format could not
        // be allocated.
        if (!changed.isComplete())
            return E_OUTOFMEMORY;
        // An object without a field counts as not currency and gets its number sub-format edited.
        const bool currency = object->getField() && isCurrencyField(*object->getField());
        // Cleared before the command is looked at, so even an unknown command, which changes no
        // numeric option, still hands on a format with this flag off.
        changed.getCommonFormat().setUseSystemDefaults(0);
        runNumericCommand(currency ? changed.getCurrencyFormat() : changed.getNumericFormat(), command, currency);
        return outer()->runDesignerCommand(new (std::nothrow) RDChangeFieldFormatCommand(document, object, changed));
    });
}
