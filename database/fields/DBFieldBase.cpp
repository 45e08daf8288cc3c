#include "database/fields/DBFieldBase.h"

#include "database/engine/QETexts.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(DBFieldBase, CSObject)

namespace {
constexpr int32_t OtherFieldType = 21;
} // namespace

int32_t QETypeToFieldType(int32_t engineType)
{
    return engineType >= 0 && engineType <= OtherFieldType ? engineType : OtherFieldType;
}

int32_t DBFieldBase::getValueType() const
{
    ComPtr<IQEFieldBase> field = getFieldInterface();
    LONG type = 0;
    if (!field || FAILED(field->getValueType(&type)))
        return OtherFieldType;
    return QETypeToFieldType(type);
}

int32_t DBFieldBase::getLength() const
{
    ComPtr<IQEFieldBase> field = getFieldInterface();
    LONG length = 0;
    if (!field || FAILED(field->getLength(&length)))
        return 0;
    return std::clamp<int32_t>(length, 0, DBMaximumFieldLength);
}

bool DBFieldBase::getFlag() const
{
    ComPtr<IQEFieldBase> field = getFieldInterface();
    VARIANT_BOOL flag = VARIANT_FALSE;
    return field && SUCCEEDED(field->getFlag(&flag)) && flag != VARIANT_FALSE;
}

CString DBFieldBase::getName() const
{
    ComPtr<IQEFieldBase> field = getFieldInterface();
    if (!field)
        return {};
    return ReadEngineText([&](BSTR* text) { return field->getName(text); });
}

CString DBFieldBase::getPromptText() const
{
    ComPtr<IQEFieldBase> field = getFieldInterface();
    if (!field)
        return {};
    return ReadEngineText([&](BSTR* text) { return field->getDescription(text); });
}
