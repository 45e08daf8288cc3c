/*
 * Turns the input parameters of a new command table into descriptions that can be shown to the
 * user, and carries their default values back into the engine's table. BuildPromptParameterValues
 * allocates one description per parameter and gives it to the list; ApplyPromptParameterValues
 * later walks that list in the same order, since the engine receives the values as an array
 * without names. What travels back is defaultText, converted to the parameter's type; the bytes in
 * defaultValue are not read here.
 */
#include "database/parameters/PromptParameterValue.h"

#include "database/engine/QETexts.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/parameters/DBParameter.h"
#include "database/parameters/DBParameterValueConversions.h"
#include "database/engine/QEFailures.h"
#include "engines/queryengine/IQETable.h"
#include "platform/com/SafeArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

IMPLEMENT_DYNAMIC(PromptParameterValue, CSObject)
IMPLEMENT_DYNAMIC(PromptParameterValueList, CSObjectArray)

void PromptParameterValue::setDefaultText(const CString& text)
{
    defaultText = text;
    const auto* units = reinterpret_cast<const uint8_t*>(defaultText.GetString());
    // hasDefault must be set before the call, or the buffer ends up empty. The terminator is
    // counted in: "abc" takes (3 + 1) * 2 = 8 bytes, and an empty default still takes 2.
    if (hasDefault)
        defaultValue.assign(units, units + (defaultText.GetLength() + 1) * sizeof(char16_t));
    else
        defaultValue.clear();
}

namespace {

constexpr uint32_t StringValueRoom = 0x1FFFE;

bool describe(const DBParameter& parameter, PromptParameterValue& value)
{
    value.name = parameter.getName();
    value.promptText = parameter.getDescription();
    value.valueType = parameter.getValueType();
    value.allowsNull = parameter.allowsNullValue();
    value.inUse = true;
    const bool isText = value.valueType >= 11 && value.valueType <= 13;
    // For strings this is room for 65535 UTF-16 units with the terminator. Other types get at
    // least 16 bytes, so a parameter of length 4 still has a 16-byte buffer.
    const uint32_t room = isText ? StringValueRoom : static_cast<uint32_t>(std::max(parameter.getLength(), 16));
    try {
        value.defaultValue.assign(room, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    bool noValue = true;
    ScopedVariant defaultVariant;
    // noValue starts as true, so a successful call that leaves it alone still counts as no
    // default.
    value.hasDefault = parameter.getDefaultValue(value.defaultValue.data(), room, noValue, &defaultVariant.get())
        && !noValue;
    if (!value.hasDefault) {
        value.defaultValue.clear();
        return true;
    }
    ScopedVariant text;
    if (SUCCEEDED(VariantChangeType(text.ptr(), defaultVariant.ptr(), 0, VT_BSTR)) && text.get().bstrVal)
        value.defaultText = CString(text.get().bstrVal, static_cast<int>(SysStringLen(text.get().bstrVal)));
    // A string longer than the buffer is kept whole, from its text.
    if (isText && static_cast<size_t>(value.defaultText.GetLength() + 1) * sizeof(char16_t) > room) {
        // A text of 65534 units just fits with its terminator (131070 bytes); one of 65535 needs
        // 131072 and comes here, where the buffer is sized from the text instead.
        try {
            value.setDefaultText(value.defaultText);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return true;
}

} // namespace

uint32_t BuildPromptParameterValues(const DBParameterList& parameters, PromptParameterValueList& values)
{
    for (int32_t index = 0; index < parameters.getSize(); ++index) {
        auto* value = new (std::nothrow) PromptParameterValue;
        // The tests run in this order so that a description joins the list only once it is
        // complete. Whichever of them fails, the list does not hold this description and it is
        // deleted here.
        if (!value || !describe(*parameters.getParameter(index), *value) || !values.add(value)) {
            delete value;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

void DeletePromptParameterValues(PromptParameterValueList& values)
{
    values.deleteAll();
}

uint32_t ApplyPromptParameterValues(IQETable* table, const PromptParameterValueList& values)
{
    if (!table)
        return ReportError(Status::NotSupported);
    // This check comes before anything is allocated or sent, so one description without a default
    // leaves the engine's parameters as they were, and that is not an error.
    for (int32_t index = 0; index < values.getSize(); ++index)
        if (!values.getValue(index)->hasDefault)
            return Status::Ok;
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(values.getSize()));
    if (!array)
        return ReportError(Status::MemoryFull);
    ScopedVariant engineValues;
    engineValues.get().vt = VT_ARRAY | VT_VARIANT;
    engineValues.get().parray = array;
    for (LONG index = 0; index < static_cast<LONG>(values.getSize()); ++index) {
        const PromptParameterValue& value = *values.getValue(index);
        ScopedVariant text;
        text.get().vt = VT_BSTR;
        text.get().bstrVal = SysAllocStringLen(value.defaultText.GetString(),
            static_cast<UINT>(value.defaultText.GetLength()));
        // The default's text converts to the parameter's type as the
        // engine takes it.
        DBPromptingVarValueItem::Value typed;
        // SafeArrayPutElement stores a copy of the variant, so the element can be a local of each
        // pass.
        ScopedVariant element;
        uint32_t status = text.get().bstrVal ? VariantToPromptValue(text.get(), value.valueType, value.name, typed)
                                             : ReportError(Status::MemoryFull);
        if (status == Status::Ok)
            status = PromptValueToVariant(typed, value.valueType, value.name, element.get());
        if (status == Status::Ok && FAILED(SafeArrayPutElement(array, &index, element.ptr())))
            status = ReportError(Status::MemoryFull);
        if (status)
            return status;
    }
    // The call wants four places for its answers; they are not looked at afterwards.
    LONG answers[4] = {0, 0, 0, 0};
    return GetErrorInfoText(
        table->setParameterValues(engineValues.get(), &answers[0], &answers[1], &answers[2], &answers[3]));
}
