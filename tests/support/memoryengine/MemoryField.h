#pragma once
// In-memory columns and parameters.
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQEParameter.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEColumn.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <vector>

class MemoryTable;

class MemoryField final : public QEColumn<MemoryTable> {
public:
    static MemoryField* create(MemoryTable* table, const std::u16string& name, LONG valueType, LONG length);

    HRESULT getFlag(VARIANT_BOOL* flag) override;
    HRESULT getDescription(BSTR* text) override;
    // The column's qualified name unless a test gave it another.
    HRESULT getAlternateName(BSTR* name) override;
    HRESULT getColumnFlag(VARIANT_BOOL* flag) override;
    // E_UNEXPECTED once the table has gone.
    HRESULT getTable(IQETable** table) override;

    void setFlag(bool flag) { m_flag = flag; }
    void setColumnFlag(bool flag) { m_columnFlag = flag; }
    void setDescription(const std::u16string& text) { m_description = text; }
    void setAlternateName(const std::u16string& name) { m_alternateName = name; }
    // Makes the calls for its type and length fail, as an engine that
    // cannot tell.
    void failTypeAndLength() { m_typeAndLengthFail = true; }
    HRESULT getValueType(LONG* type) override;
    HRESULT getLength(LONG* length) override;
    // Whether a rowset's column of the field can hold nulls; true at first.
    void setNullable(bool nullable) { m_nullable = nullable; }
    bool isNullable() const { return m_nullable; }

private:
    MemoryField(MemoryTable* table, const std::u16string& name, LONG valueType, LONG length);
    ~MemoryField() override = default;

    std::u16string m_description;
    std::u16string m_alternateName;
    bool m_typeAndLengthFail = false;
    bool m_flag = false;
    bool m_columnFlag = false;
    bool m_nullable = true;
};

// Direction 0 makes getDirection fail, as an engine that cannot tell.
class MemoryParameter final : public QEObject<ComInterface<IQEParameter, IID_IQEParameter, IID_IDispatch>,
                                  ComInterface<IQEFieldBase, IID_IQEFieldBase>> {
public:
    static MemoryParameter* create(MemoryTable* table, const std::u16string& name, LONG valueType, LONG direction);

    // IQEFieldBase
    HRESULT getName(BSTR* name) override;
    HRESULT getFlag(VARIANT_BOOL* flag) override;
    HRESULT getValueType(LONG* type) override;
    HRESULT getLength(LONG* length) override;
    HRESULT getDescription(BSTR* text) override;
    HRESULT getAlternateName(BSTR* name) override;
    HRESULT getMatchText(BSTR* text) override;
    // IQEParameter
    HRESULT getParameterText(BSTR* text) override;
    HRESULT getTable(IQETable** table) override;
    HRESULT getDirection(LONG* direction) override;
    HRESULT allowsNull(VARIANT_BOOL* allowed) override;
    HRESULT allowsMultipleValues(VARIANT_BOOL* allowed) override;
    HRESULT allowsRange(VARIANT_BOOL* allowed) override;
    HRESULT getDefaultValue(VARIANT* value) override;
    HRESULT allowsDiscrete(VARIANT_BOOL* allowed) override;
    HRESULT isInGroup(VARIANT_BOOL* inGroup) override;
    HRESULT getGroupNumber(LONG* number) override;
    HRESULT isExclusiveGroup(VARIANT_BOOL* exclusive) override;
    HRESULT getExtraFlag(VARIANT_BOOL* flag) override;
    HRESULT getSecondExtraFlag(VARIANT_BOOL* flag) override;
    HRESULT getMinimumValue(VARIANT* value) override;
    HRESULT getMaximumValue(VARIANT* value) override;
    HRESULT getEditMask(BSTR* mask) override;

    void detachTable() { m_table = nullptr; }
    struct Options {
        bool allowsNull = false;
        bool allowsMultipleValues = false;
        bool allowsRange = false;
        bool allowsDiscrete = true;
        bool inGroup = false;
        bool exclusiveGroup = false;
        LONG groupNumber = 0;
        LONG length = 0;
    };
    void setOptions(const Options& options) { m_options = options; }
    void setPrompt(const std::u16string& text) { m_prompt = text; }
    void setParameterText(const std::u16string& text) { m_parameterText = text; }
    // Takes a copy of `value`.
    void setDefaultValue(const VARIANT& value);
    // Copies of the limits; VT_EMPTY for none.
    void setLimits(const VARIANT& minimum, const VARIANT& maximum);
    void setEditMask(const std::u16string& mask) { m_editMask = mask; }
    const std::u16string& name() const { return m_name; }
    const Options& options() const { return m_options; }
    bool isInput() const { return m_direction == QEParameterInput || m_direction == QEParameterInputOutput; }

private:
    MemoryParameter(MemoryTable* table, const std::u16string& name, LONG valueType, LONG direction);
    ~MemoryParameter() override;
    // A copy of `held` for the caller.
    static HRESULT handOutCopy(const VARIANT& held, VARIANT* value);

    MemoryTable* m_table;
    std::u16string m_name;
    std::u16string m_prompt;
    std::u16string m_parameterText;
    LONG m_valueType;
    LONG m_direction;
    Options m_options;
    VARIANT m_defaultValue;
    VARIANT m_minimum;
    VARIANT m_maximum;
    std::u16string m_editMask;
};

// The values a report hands to the input parameters of `parameters` (one
// element per input parameter, in order) checked against what each takes:
// a range only where ranges are allowed, several values only where several
// are, null only where null is. E_INVALIDARG for a value the parameter does
// not take or a count that differs; `values` gets the elements.
HRESULT CheckMemoryParameterValues(const std::vector<ComPtr<IDispatch>>& parameters, const VARIANT& given,
    std::vector<QEHeldValue>& values);
