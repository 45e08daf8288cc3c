#pragma once
// The common base of every database-side field the report talks to:
// columns of tables and parameters of procedures and commands. Each gives
// its value type, length and flag in the report's own terms, read from the
// engine's base field interface.
#include "engines/queryengine/IQEField.h"
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/CString.h"

class DBDataInterface;

// The longest value a field may have, in bytes.
constexpr int32_t DBMaximumFieldLength = 0x1FFFE;

class DBFieldBase : public CSObject {
    DECLARE_DYNAMIC(DBFieldBase)
public:
    DBDataInterface* getOwner() const { return m_owner; }

    // The report's internal field value type (0 to 21) of the engine's
    // type; 21 (other) for a type without one, and when there is no engine
    // field.
    virtual int32_t getValueType() const;
    // The engine's length, limited to DBMaximumFieldLength; 0 without one.
    virtual int32_t getLength() const;
    virtual bool getFlag() const;
    // The engine's base field interface; empty when there is none.
    virtual ComPtr<IQEFieldBase> getFieldInterface() const = 0;

    // The name of the base field interface; empty when it cannot be read.
    CString getName() const;
    // Its description (a parameter's prompt text); empty when none.
    CString getPromptText() const;

protected:
    explicit DBFieldBase(DBDataInterface* owner) : m_owner(owner) {}
    DBFieldBase(const DBFieldBase& other) : CSObject(), m_owner(other.m_owner) {}
    DBFieldBase& operator=(const DBFieldBase& other)
    {
        m_owner = other.m_owner;
        return *this;
    }

    DBDataInterface* m_owner;
};

// The internal field value type of an engine value-type code: 0 to 15 as
// they are, 16 to 21 kept, anything else 21 (other).
int32_t QETypeToFieldType(int32_t engineType);
