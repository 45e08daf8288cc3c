#pragma once
// The common base of every database-side field the report talks to:
// columns of tables, parameters of procedures and commands, SQL expression
// fields and server summaries. Each gives its value type, length, flag,
// names and description in the report's own terms, read from the engine's
// base field interface.
#include "engines/queryengine/IQEField.h"
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

class DBDataInterface;

// The longest value a field may have, in bytes.
constexpr int32_t DBMaximumFieldLength = 0x1FFFE;

class DBFieldBase : public CSObject {
    DECLARE_DYNAMIC(DBFieldBase)
public:
    DBDataInterface* getOwner() const { return m_owner; }

    // The field value type (EngineTypeToValueType) of the engine's type;
    // that of 255 when there is no engine field or it cannot tell.
    virtual int32_t getValueType() const;
    // The byte size of the value type where it has one (-1 for a blob);
    // else the engine's length, limited to DBMaximumFieldLength, 0 without
    // one.
    virtual int32_t getLength() const;
    // The engine field's flag, handed on; false when it cannot tell.
    virtual bool getFlag() const;
    // The engine's base field interface with a reference; empty when the
    // field holds none.
    virtual ComPtr<IQEFieldBase> getFieldInterface() const;

    // The engine field's texts; empty when it gives none.
    CString getName() const;
    // Its description (a parameter's prompt text).
    CString getDescription() const;
    CString getAlternateName() const;
    CString getMatchText() const;
    // The text field lists show: the alternate name with
    // `useAlternateName`, else the name; for a field with a description,
    // mode 1 shows the description and mode 2 "name [description]". The
    // mode is 2 with `fixedMode`, else the designer's option
    // (DBDatabaseOptions::getDisplayDBFieldBy).
    CString getDisplayName(bool useAlternateName, bool fixedMode) const;

protected:
    explicit DBFieldBase(DBDataInterface* owner) : m_owner(owner) {}
    DBFieldBase(const DBFieldBase& other) : CSObject(), m_owner(other.m_owner) {}
    DBFieldBase& operator=(const DBFieldBase& other)
    {
        m_owner = other.m_owner;
        return *this;
    }

    // The report's date-time conversion applied to `type` and `length` of
    // a field whose own type is `ownType`: with an owner, a date-time is a
    // string of 46 bytes, a date of 4 or kept, as the report's option says.
    void convertDateTime(int32_t ownType, int32_t& type, int32_t& length) const;

    DBDataInterface* m_owner;
};
