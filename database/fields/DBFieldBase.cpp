/*
 * Reads a field's type, length, flag and texts from the engine interface that the derived class
 * returns from getFieldInterface. The interface is asked for again on each read and nothing is
 * cached, so a derived class may replace its engine object at any time. A missing interface gives
 * the unknown type, length 0, false or an empty text. The date-time conversion is not applied
 * here: derived classes call convertDateTime on the values they get from this class.
 */
#include "database/fields/DBFieldBase.h"

#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/QETexts.h"
#include "database/engine/QEValueTypes.h"
#include "database/interface/DBDataInterface.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(DBFieldBase, CSObject)

namespace {

constexpr int32_t DateTimeType = 15;
constexpr int32_t StringType = 11;
constexpr int32_t DateType = 9;
constexpr int32_t DateTimeStringLength = 46;
constexpr int32_t DateLength = 4;
constexpr int32_t ConvertToString = 0;
constexpr int32_t ConvertToDate = 1;
constexpr int32_t ShowDescription = 1;
constexpr int32_t ShowNameAndDescription = 2;

} // namespace

int32_t DBFieldBase::getValueType() const
{
    ComPtr<IQEFieldBase> field = getFieldInterface();
    LONG type = QEValueType::Unknown;
    // Set again in case the failing call has already written to `type`.
    if (!field || FAILED(field->getValueType(&type)))
        type = QEValueType::Unknown;
    return EngineTypeToValueType(type);
}

int32_t DBFieldBase::getLength() const
{
    // This call is virtual, so a derived class's converted type decides the size: a date-time
    // converted to a date is sized as type 9. Any size other than 0 is final, including the -1 of
    // a blob, which so bypasses the limit below.
    if (const int32_t size = ValueTypeByteSize(getValueType()); size != 0)
        return size;
    ComPtr<IQEFieldBase> field = getFieldInterface();
    LONG length = 0;
    if (!field || FAILED(field->getLength(&length)))
        return 0;
    // A negative engine length becomes 0, and 200000 becomes 131070 (0x1FFFE).
    return std::clamp<int32_t>(length, 0, DBMaximumFieldLength);
}

bool DBFieldBase::getFlag() const
{
    ComPtr<IQEFieldBase> field = getFieldInterface();
    VARIANT_BOOL flag = VARIANT_FALSE;
    return field && SUCCEEDED(field->getFlag(&flag)) && flag != VARIANT_FALSE;
}

ComPtr<IQEFieldBase> DBFieldBase::getFieldInterface() const
{
    return {};
}

CString DBFieldBase::getName() const
{
    ComPtr<IQEFieldBase> field = getFieldInterface();
    if (!field)
        return {};
    return ReadEngineText([&](BSTR* text) { return field->getName(text); });
}

CString DBFieldBase::getDescription() const
{
    ComPtr<IQEFieldBase> field = getFieldInterface();
    if (!field)
        return {};
    return ReadEngineText([&](BSTR* text) { return field->getDescription(text); });
}

CString DBFieldBase::getAlternateName() const
{
    ComPtr<IQEFieldBase> field = getFieldInterface();
    if (!field)
        return {};
    return ReadEngineText([&](BSTR* text) { return field->getAlternateName(text); });
}

CString DBFieldBase::getMatchText() const
{
    ComPtr<IQEFieldBase> field = getFieldInterface();
    if (!field)
        return {};
    return ReadEngineText([&](BSTR* text) { return field->getMatchText(text); });
}

CString DBFieldBase::getDisplayName(bool useAlternateName, bool fixedMode) const
{
    const CString base = useAlternateName ? getAlternateName() : getName();
    const CString description = getDescription();
    // Without a description the mode makes no difference, so the option is not even read.
    if (description.IsEmpty())
        return base;
    switch (fixedMode ? ShowNameAndDescription : DBDatabaseOptions::getDisplayDBFieldBy()) {
    case ShowDescription:
        return description;
    case ShowNameAndDescription:
        // The name "CITY" with the description "Home town" gives "CITY [Home town]".
        return base + CString(u" [") + description + CString(u"]");
    default:
        return base;
    }
}

void DBFieldBase::convertDateTime(int32_t ownType, int32_t& type, int32_t& length) const
{
    // Leaving both outputs untouched is part of the contract: callers fill them with the field's
    // own values first and keep those when nothing is converted. For type 15, option 0 writes 11
    // and 46, and option 1 writes 9 and 4.
    if (ownType != DateTimeType || !m_owner)
        return;
    switch (m_owner->getDateTimeConversion()) {
    case ConvertToString:
        type = StringType;
        length = DateTimeStringLength;
        break;
    case ConvertToDate:
        type = DateType;
        length = DateLength;
        break;
    default:
        break;
    }
}
