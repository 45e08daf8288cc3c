#include "database/parameters/PromptParameterValue.h"

#include "database/engine/QETexts.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/parameters/DBParameter.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

IMPLEMENT_DYNAMIC(PromptParameterValue, CSObject)
IMPLEMENT_DYNAMIC(PromptParameterValueList, CSObjectArray)

namespace {

constexpr uint32_t StringValueRoom = 0x1FFFE;

bool describe(const DBParameter& parameter, PromptParameterValue& value)
{
    value.name = parameter.getName();
    value.promptText = parameter.getPromptText();
    value.valueType = parameter.getValueType();
    value.allowsNull = parameter.allowsNullValue();
    const bool isText = value.valueType >= 11 && value.valueType <= 13;
    const uint32_t room = isText ? StringValueRoom : static_cast<uint32_t>(std::max(parameter.getLength(), 16));
    try {
        value.defaultValue.assign(room, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    bool noValue = true;
    ScopedVariant defaultVariant;
    value.hasDefault = parameter.getDefaultValue(value.defaultValue.data(), room, noValue, &defaultVariant.get())
        && !noValue;
    if (!value.hasDefault) {
        value.defaultValue.clear();
        return true;
    }
    ScopedVariant text;
    if (SUCCEEDED(VariantChangeType(text.ptr(), defaultVariant.ptr(), 0, VT_BSTR)) && text.get().bstrVal)
        value.defaultText = CString(text.get().bstrVal, static_cast<int>(SysStringLen(text.get().bstrVal)));
    return true;
}

} // namespace

uint32_t BuildPromptParameterValues(const DBParameterList& parameters, PromptParameterValueList& values)
{
    for (int32_t index = 0; index < parameters.getSize(); ++index) {
        auto* value = new (std::nothrow) PromptParameterValue;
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
