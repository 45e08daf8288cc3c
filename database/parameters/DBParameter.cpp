/*
 * Presents a query engine parameter as a database field, adding its direction, group, default
 * value and the kinds of values it accepts. The accessors ask the engine object on each call and
 * keep no copy of the answers. When there is no engine object or a call fails, they answer with
 * false, 0 or an empty text, so callers cannot tell a failure from a real answer of that kind.
 */
#include "database/parameters/DBParameter.h"

#include "database/engine/QEObjectIdentity.h"
#include "database/engine/QETexts.h"
#include "database/engine/VariantValues.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(DBParameter, DBFieldBase)

DBParameter::DBParameter(DBDataInterface* owner) : DBFieldBase(owner) {}

DBParameter::DBParameter(IUnknown* parameter, DBDataInterface* owner)
    : DBFieldBase(owner), m_parameter(ComPtr<IQEParameter>::query(parameter, IID_IQEParameter))
{
}

DBParameter::DBParameter(const DBParameter& other) : DBFieldBase(other), m_parameter(other.m_parameter) {}

DBParameter& DBParameter::operator=(const DBParameter& other)
{
    DBFieldBase::operator=(other);
    // Both objects now refer to the same engine parameter; the parameter itself is not duplicated.
    m_parameter = other.m_parameter;
    return *this;
}

DBParameter::~DBParameter() = default;

void DBParameter::assign(IUnknown* parameter, DBDataInterface* owner)
{
    m_parameter = ComPtr<IQEParameter>::query(parameter, IID_IQEParameter);
    m_owner = owner;
}

BOOL DBParameter::isEqual(const CSObject* other) const
{
    const auto* parameter = dynamic_cast<const DBParameter*>(other);
    // The cast gives null for null and for an object of another class, and both count as
    // different.
    return parameter && isSameParameter(*parameter);
}

bool DBParameter::isSameParameter(const DBParameter& other) const
{
    // Compares the identity of the engine objects, so two separate parameters with the same name
    // and type are still different.
    return SameCOMObject(m_parameter.get(), other.m_parameter.get());
}

int32_t DBParameter::getValueType() const
{
    const int32_t type = DBFieldBase::getValueType();
    // Folds the types 0 to 5 into 6 and passes others through: 3 becomes 6, 11 stays 11.
    // getDefaultValue converts by this folded type.
    return type >= 0 && type <= 5 ? 6 : type;
}

ComPtr<IQEFieldBase> DBParameter::getFieldInterface() const
{
    return ComPtr<IQEFieldBase>::query(m_parameter.get(), IID_IQEFieldBase);
}

// Takes the engine method to call as a member pointer, so the yes/no accessors share one treatment
// of a missing object and a failed call.
bool DBParameter::flagOf(HRESULT (IQEParameter::*read)(VARIANT_BOOL*)) const
{
    VARIANT_BOOL flag = VARIANT_FALSE;
    return m_parameter && SUCCEEDED((m_parameter.get()->*read)(&flag)) && flag != VARIANT_FALSE;
}

int32_t DBParameter::getDirection() const
{
    LONG direction = 0;
    if (!m_parameter || FAILED(m_parameter->getDirection(&direction)))
        return 0;
    return direction;
}

bool DBParameter::isInput() const
{
    const int32_t direction = getDirection();
    return direction == QEParameterInput || direction == QEParameterInputOutput;
}

bool DBParameter::isOutput() const
{
    const int32_t direction = getDirection();
    // Relies on the numeric order of the directions: whatever lies from QEParameterOutput to
    // QEParameterResultSet counts as output.
    return direction >= QEParameterOutput && direction <= QEParameterResultSet;
}

bool DBParameter::allowsNullValue() const
{
    return flagOf(&IQEParameter::allowsNull);
}

bool DBParameter::allowsMultipleValues() const
{
    return flagOf(&IQEParameter::allowsMultipleValues);
}

bool DBParameter::allowsRangeValues() const
{
    return flagOf(&IQEParameter::allowsRange);
}

bool DBParameter::allowsDiscreteValues() const
{
    return flagOf(&IQEParameter::allowsDiscrete);
}

bool DBParameter::isPlacedInGroup() const
{
    return flagOf(&IQEParameter::isInGroup);
}

uint16_t DBParameter::getGroupNumber() const
{
    LONG number = 0;
    if (!m_parameter || FAILED(m_parameter->getGroupNumber(&number)))
        return 0;
    // Keeps the low 16 bits, so 65537 would come back as 1.
    return static_cast<uint16_t>(number & 0xFFFF);
}

bool DBParameter::isExclusiveGroup() const
{
    return flagOf(&IQEParameter::isExclusiveGroup);
}

bool DBParameter::getExtraFlag() const
{
    return flagOf(&IQEParameter::getExtraFlag);
}

bool DBParameter::getSecondExtraFlag() const
{
    return flagOf(&IQEParameter::getSecondExtraFlag);
}

CString DBParameter::getParameterText() const
{
    if (!m_parameter)
        return {};
    return ReadEngineText([&](BSTR* text) { return m_parameter->getParameterText(text); });
}

CString DBParameter::getTableAlias() const
{
    ComPtr<IQETable> table;
    // The call may succeed and still give no table, so the pointer is tested as well.
    if (!m_parameter || FAILED(m_parameter->getTable(table.out())) || !table)
        return {};
    return ReadEngineText([&](BSTR* text) { return table->getAlias(text); });
}

bool DBParameter::getDefaultValue(void* buffer, uint32_t room, bool& noValue, VARIANT* raw) const
{
    // Set first, so that the early return also reports that there is no value.
    noValue = true;
    ScopedVariant value;
    if (!m_parameter || FAILED(m_parameter->getDefaultValue(value.ptr())))
        return false;
    // Filled before the conversion, so the caller has the engine's VARIANT even when false is
    // returned below.
    if (raw)
        VariantCopy(raw, value.ptr());
    // Types 11 to 13 are bounded by DBMaximumFieldLength, the others by the field's own length,
    // with a negative length taken as 0.
    const uint32_t limit = static_cast<uint32_t>(getValueType() >= 11 && getValueType() <= 13
            ? DBMaximumFieldLength
            : std::max(getLength(), 0));
    // A limit of 0 means no limit besides the buffer. With room for 256 bytes, a length of 20
    // allows 20 and a length of 0 allows 256.
    if (VariantCopyToValue(value.get(), buffer, getValueType(), std::min(room, limit ? limit : room), noValue)
        != Status::Ok) {
        // The failure is told by the return value alone, so the error the conversion may have left
        // is removed.
        ClearCurrentError();
        return false;
    }
    return true;
}
