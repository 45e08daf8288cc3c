// The field-format road of a field object's automation object: a get reads
// one option of the current field format; a put changes a copy of the whole
// format and hands it to the object in one step, applyFieldFormat. The
// members' rules are the rows of RDFieldObjectProxyFormatMembers.h.
#include "automation/reportobjects/RDFieldObjectProxy.h"

#include "automation/reportobjects/RDFieldObjectProxyFormatMembers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/nls/Locale.h"
#include "platform/nls/StringComparison.h"
#include "platform/nls/SystemCalendars.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

namespace {

constexpr uint32_t invalidNegativeValueString = 30475;
constexpr uint32_t unsupportedCalendarString = 31424;
constexpr DISPID useSystemDefaultsDispid = 0x7D;
constexpr DISPID dateWindowsDefaultTypeDispid = 0x8A;
constexpr DISPID lineSpacingTypeDispid = 0x1F5;

int32_t valueTypeOf(const RDFieldObject& object)
{
    const RDFieldDefinition* field = object.getField();
    return field ? field->getValueType() : -1;
}

bool isCurrencyField(const RDFieldObject& object)
{
    return valueTypeOf(object) == RDFieldDefinitionInterface::CurrencyType;
}

bool inRange(int32_t value, int32_t low, int32_t high)
{
    return static_cast<uint32_t>(value) >= static_cast<uint32_t>(low)
        && static_cast<uint32_t>(value) <= static_cast<uint32_t>(high);
}

// Texts compare by the user's case-sensitive collation: texts that differ
// in letter case alone differ.
bool sameText(const CString& a, const CString& b)
{
    return CompareStringW(LOCALE_USER_DEFAULT, 0, a.GetString(), -1, b.GetString(), -1) == CSTR_EQUAL;
}

} // namespace

HRESULT RDFieldObjectProxy::reachFieldFormat(RDFieldObject*& object, const RDFieldFormat*& format)
{
    RDReportObject* reached = nullptr;
    if (const HRESULT found = reachObject(reached); FAILED(found))
        return found;
    object = static_cast<RDFieldObject*>(reached);
    RDFieldFormatInterface* current = object->getFieldFormat();
    format = current ? current->asFieldFormat() : nullptr;
    if (!format || !format->isComplete())
        return SetAutomationErrorFromStatus(IID_IFieldObject, Status::NotSupported);
    return S_OK;
}

HRESULT RDFieldObjectProxy::applyFieldFormat(RDFieldFormat& format, bool leaveSystemDefaults)
{
    RDReportObject* reached = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT found = reachObject(reached, document); FAILED(found))
        return found;
    auto* object = static_cast<RDFieldObject*>(reached);
    if (const HRESULT open = testSection(*object); FAILED(open))
        return open;
    if (const HRESULT cleaned = document->cleanUndoStack(getDualIID()); FAILED(cleaned))
        return cleaned;
    if (const uint32_t status = ClearUseSystemDefaults(format, valueTypeOf(*object), leaveSystemDefaults))
        return SetAutomationErrorFromStatus(IID_IFieldObject, status);
    // The change record names the format the object had, which the change
    // overwrites in place.
    RDFieldFormatInterface* current = object->getFieldFormat();
    const RDFieldFormat* before = current ? current->asFieldFormat() : nullptr;
    if (!before)
        return SetAutomationErrorFromStatus(IID_IFieldObject, Status::NotSupported);
    const RDFieldFormat previous(*before);
    RDReportDefinition* definition = object->getReportDefinition();
    const auto change = [&] { return object->setFieldFormat(format); };
    const uint32_t status = definition ? definition->changeFieldFormat(object, &previous, change) : change();
    return status ? SetAutomationErrorFromStatus(IID_IFieldObject, status) : S_OK;
}

HRESULT RDFieldObjectProxy::getFormatNumber(DISPID dispid, const void* out, int32_t& number)
{
    return runGet([&] {
        const FieldFormatMember* member = FindFieldFormatMember(dispid);
        if (!out || !member || member->kind == FieldFormatValueKind::Text)
            return E_POINTER;
        RDFieldObject* object = nullptr;
        const RDFieldFormat* format = nullptr;
        if (const HRESULT found = reachFieldFormat(object, format); FAILED(found))
            return found;
        number = member->getNumber(FieldFormatSubFormat(*format, member->slot, isCurrencyField(*object)));
        if (member->kind == FieldFormatValueKind::Flag)
            number = number ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT RDFieldObjectProxy::getFormatOption(DISPID dispid, BSTR* value)
{
    return runGet([&] {
        const FieldFormatMember* member = FindFieldFormatMember(dispid);
        if (!value || !member || member->kind != FieldFormatValueKind::Text)
            return E_POINTER;
        *value = nullptr;
        RDFieldObject* object = nullptr;
        const RDFieldFormat* format = nullptr;
        if (const HRESULT found = reachFieldFormat(object, format); FAILED(found))
            return found;
        return ReturnBstr(value, member->getText(FieldFormatSubFormat(*format, member->slot, isCurrencyField(*object))));
    });
}

HRESULT RDFieldObjectProxy::putFormatNumber(DISPID dispid, int32_t value)
{
    return runGet([&] {
        const FieldFormatMember* member = FindFieldFormatMember(dispid);
        if (!member || member->kind == FieldFormatValueKind::Text)
            return E_INVALIDARG;
        switch (member->road) {
        case FieldFormatRoad::UseSystemDefaults:
            return putUseSystemDefaults(value != 0);
        case FieldFormatRoad::DateWindowsDefaultType:
            return putDateWindowsDefaultType(value);
        case FieldFormatRoad::Pattern:
            break;
        }
        return putPatternOption(*member, member->kind == FieldFormatValueKind::Flag ? value != 0 : value, nullptr);
    });
}

HRESULT RDFieldObjectProxy::putFormatOption(DISPID dispid, BSTR value)
{
    return runGet([&] {
        const FieldFormatMember* member = FindFieldFormatMember(dispid);
        if (!member || member->kind != FieldFormatValueKind::Text)
            return E_INVALIDARG;
        const CString text(value ? value : u"");
        return putPatternOption(*member, 0, &text);
    });
}

HRESULT RDFieldObjectProxy::putPatternOption(const FieldFormatMember& member, int32_t number, const CString* text)
{
    RDFieldObject* object = nullptr;
    const RDFieldFormat* current = nullptr;
    if (const HRESULT found = reachFieldFormat(object, current); FAILED(found))
        return found;
    if (member.check == FieldFormatCheck::RangeBeforeEdit && !inRange(number, member.low, member.high))
        return E_INVALIDARG;
    if (!requestEdit(member.dispid))
        return S_OK;
    switch (member.check) {
    case FieldFormatCheck::Range:
        if (!inRange(number, member.low, member.high))
            return E_INVALIDARG;
        break;
    case FieldFormatCheck::Calendar:
        if (!inRange(number, member.low, member.high))
            return E_INVALIDARG;
        if (!IsSystemCalendar(static_cast<CALID>(number)))
            return SetAutomationErrorFromStringId(IID_IFieldObject, unsupportedCalendarString);
        break;
    case FieldFormatCheck::NotNegative:
        if (number < 0)
            return failWithString(IID_IFieldObject, invalidNegativeValueString);
        break;
    case FieldFormatCheck::None:
    case FieldFormatCheck::RangeBeforeEdit:
        break;
    }
    const bool currency = isCurrencyField(*object);
    RDFieldFormat copy(*current);
    if (!copy.isComplete())
        return E_OUTOFMEMORY;
    RDFormatOptionsBase& option = FieldFormatSubFormat(copy, member.slot, currency);
    const bool same = text ? sameText(member.getText(option), *text) : member.getNumber(option) == number;
    const bool removesFormula = member.unchanged == FieldFormatUnchanged::ValueAndNoFormula && member.formulaId != 0;
    if (same && (!removesFormula || !option.getConditionFormula(member.formulaId)))
        return S_OK;
    if (text)
        member.setText(option, *text);
    else
        member.setNumber(option, number);
    if (removesFormula)
        option.setConditionFormula(nullptr, member.formulaId);
    return applyFieldFormat(copy, LeavesSystemDefaults(member, currency));
}

HRESULT RDFieldObjectProxy::putUseSystemDefaults(bool on)
{
    RDFieldObject* object = nullptr;
    const RDFieldFormat* current = nullptr;
    if (const HRESULT found = reachFieldFormat(object, current); FAILED(found))
        return found;
    // Instance mode alone does not let the defaults be taken up again.
    if (const HRESULT open = testSection(*object, EditableSection); FAILED(open))
        return open;
    if (!requestEdit(useSystemDefaultsDispid))
        return S_OK;
    RDFieldFormat copy(*current);
    if (!copy.isComplete())
        return E_OUTOFMEMORY;
    copy.getCommonFormat().setUseSystemDefaults(on ? 1 : 0);
    const VDefaultFieldFormatSettings* settings = on ? GetDefaultFieldFormatSettings() : nullptr;
    const RDFieldObjectFormatServices* services = RDFieldObjectFormatServices::get();
    const int32_t type = valueTypeOf(*object);
    const bool showedSymbol = copy.getCurrencyFormat().getCurrencySymbolType() != 0;
    const int32_t windowsDefault = copy.getDateFormat().getWindowsDefaultType();
    const RDFieldFormat own(copy);
    // The sub-format of the field's type is made ready from the defaults;
    // without them only the flag changes.
    if (settings && services && own.isComplete() && services->getOrInitTypeFormat(copy, type) == 0) {
        copy.getCommonFormat().setUseSystemDefaults(1);
        // A number field shows a currency symbol only when its currency
        // sub-format did.
        if (type == RDFieldDefinitionInterface::NumberType && !showedSymbol)
            copy.getNumericFormat().setCurrencySymbolType(0);
        if (type == RDFieldDefinitionInterface::DateType) {
            if (windowsDefault == RDDateFieldFormat::UseWindowsLongDate)
                CopyDefaultFieldFormat(settings->getLongDateFormat(), copy, type);
            else if (windowsDefault == RDDateFieldFormat::UseWindowsShortDate)
                CopyDefaultFieldFormat(settings->getShortDateFormat(), copy, type);
            else
                copy.getDateFormat() = own.getDateFormat(); // a date of its own keeps its options
        }
    }
    return applyFieldFormat(copy, false);
}

HRESULT RDFieldObjectProxy::putDateWindowsDefaultType(int32_t type)
{
    const FieldFormatMember& member = *FindFieldFormatMember(dateWindowsDefaultTypeDispid);
    RDFieldObject* object = nullptr;
    const RDFieldFormat* current = nullptr;
    if (const HRESULT found = reachFieldFormat(object, current); FAILED(found))
        return found;
    if (const HRESULT open = testSection(*object, EditableSection); FAILED(open))
        return open;
    if (!requestEdit(member.dispid))
        return S_OK;
    if (!inRange(type, member.low, member.high))
        return E_INVALIDARG;
    RDFieldFormat copy(*current);
    RDFieldFormat defaults;
    if (!copy.isComplete() || !defaults.isComplete())
        return E_OUTOFMEMORY;
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    const RDFieldObjectFormatServices* services = RDFieldObjectFormatServices::get();
    // The date, time and date-time options all come from the defaults.
    if (settings && services
        && services->getOrInitTypeFormat(defaults, RDFieldDefinitionInterface::DateTimeType) == 0) {
        const bool longDate = type == RDDateFieldFormat::UseWindowsLongDate;
        CopyDefaultFieldFormat(longDate ? settings->getLongDateFormat() : settings->getShortDateFormat(), defaults,
            RDFieldDefinitionInterface::DateType);
        copy.getCommonFormat().setUseSystemDefaults(1);
        copy.getDateFormat() = defaults.getDateFormat();
        copy.getDateTimeFormat() = defaults.getDateTimeFormat();
        copy.getTimeFormat() = defaults.getTimeFormat();
    }
    return applyFieldFormat(copy, type == RDDateFieldFormat::NotUsingWindowsDefaults);
}

HRESULT RDFieldObjectProxy::getLineSpacing(double* spacing)
{
    return runGet([&] {
        if (!spacing)
            return E_POINTER;
        RDFieldObject* object = nullptr;
        const RDFieldFormat* format = nullptr;
        if (const HRESULT found = reachFieldFormat(object, format); FAILED(found))
            return found;
        const RDStringFieldFormat& string = format->getStringFormat();
        *spacing = LineSpacingOfStored(string.getLineSpacing(), string.getLineSpacingType());
        return S_OK;
    });
}

HRESULT RDFieldObjectProxy::getLineSpacingType(LMLineSpacingType* type)
{
    return runGet([&] {
        if (!type)
            return E_POINTER;
        RDFieldObject* object = nullptr;
        const RDFieldFormat* format = nullptr;
        if (const HRESULT found = reachFieldFormat(object, format); FAILED(found))
            return found;
        *type = static_cast<LMLineSpacingType>(format->getStringFormat().getLineSpacingType());
        return S_OK;
    });
}

HRESULT RDFieldObjectProxy::setLineSpacing(double spacing, int32_t type)
{
    return runGet([&] {
        RDFieldObject* object = nullptr;
        const RDFieldFormat* current = nullptr;
        if (const HRESULT found = reachFieldFormat(object, current); FAILED(found))
            return found;
        if (!requestEdit(lineSpacingTypeDispid))
            return S_OK;
        uint32_t stored = 0;
        if (const HRESULT checked = StoredLineSpacing(spacing, type, stored); FAILED(checked))
            return checked;
        RDFieldFormat copy(*current);
        if (!copy.isComplete())
            return E_OUTOFMEMORY;
        RDStringFieldFormat& string = copy.getStringFormat();
        if (string.getLineSpacingType() == type && string.getLineSpacing() == stored)
            return S_OK;
        string.setLineSpacing(stored, type);
        return applyFieldFormat(copy, false);
    });
}
