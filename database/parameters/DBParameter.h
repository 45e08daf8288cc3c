#pragma once
// A parameter of a stored procedure or command table: a DBFieldBase over the
// engine parameter, with its direction, its options and its default value.
#include "database/fields/DBFieldBase.h"
#include "engines/queryengine/IQEParameter.h"

class DBParameter : public DBFieldBase {
    DECLARE_DYNAMIC(DBParameter)
public:
    explicit DBParameter(DBDataInterface* owner = nullptr);
    // Holds `parameter` asked for IQEParameter; another object is held as
    // none.
    DBParameter(IUnknown* parameter, DBDataInterface* owner);
    DBParameter(const DBParameter& other);
    DBParameter& operator=(const DBParameter& other);
    ~DBParameter() override;

    void assign(IUnknown* parameter, DBDataInterface* owner);
    IQEParameter* get() const { return m_parameter.get(); }
    BOOL isEqual(const CSObject* other) const override;
    bool isSameParameter(const DBParameter& other) const;

    // Integer types (0 to 5) are Number (6) to the report.
    int32_t getValueType() const override;
    ComPtr<IQEFieldBase> getFieldInterface() const override;

    // Each answers false, 0 or an empty text when the engine does not.
    int32_t getDirection() const;
    bool isInput() const;
    bool isOutput() const;
    bool allowsNullValue() const;
    bool allowsMultipleValues() const;
    bool allowsRangeValues() const;
    bool allowsDiscreteValues() const;
    bool isPlacedInGroup() const;
    uint16_t getGroupNumber() const;
    bool isExclusiveGroup() const;
    bool getExtraFlag() const;
    bool getSecondExtraFlag() const;
    CString getParameterText() const;
    CString getTableAlias() const;
    // The default value in the report's representation of the value type,
    // written to at most `room` bytes of `buffer`; `noValue` when there is
    // none. `raw` receives the engine's VARIANT when given. False when the
    // engine does not answer or the value does not convert.
    bool getDefaultValue(void* buffer, uint32_t room, bool& noValue, VARIANT* raw = nullptr) const;

private:
    bool flagOf(HRESULT (IQEParameter::*read)(VARIANT_BOOL*)) const;

    ComPtr<IQEParameter> m_parameter;
};
