#pragma once
// The stored-procedure parameters of an older report's database
// definition: one PhysDbParam per parameter with its ODBC SQL type, name,
// attributes, option words and the stored bytes of each of its values or
// ranges (PhysDbParamValue). The reader of the definition fills them from
// the stream; the values' bytes are kept as they were stored.
#include "foundation/containers/CSObArray.h"
#include "foundation/object/CSObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

// One stored value or range of a parameter.
class PhysDbParamValue : public CSObject {
    DECLARE_DYNAMIC(PhysDbParamValue)
public:
    PhysDbParamValue() = default;

    const uint8_t* getValue() const { return m_value.get(); }
    uint16_t getValueLength() const { return m_valueLength; }
    const uint8_t* getEndValue() const { return m_endValue.get(); }
    uint16_t getEndValueLength() const { return m_endValueLength; }
    // 0 for a single value, otherwise a range with an end value.
    uint16_t getValueKind() const { return m_valueKind; }
    uint8_t getRangeFlags() const { return m_rangeFlags; }

private:
    friend class PhysDbParam;
    std::unique_ptr<uint8_t[]> m_value;
    uint16_t m_valueLength = 0;
    std::unique_ptr<uint8_t[]> m_endValue;
    uint16_t m_endValueLength = 0;
    uint16_t m_valueKind = 0;
    uint8_t m_rangeFlags = 0;
};

// The values of a parameter, in stored order. It does not delete them:
// PhysDbParam::destroy does.
class ParamValueList : public CSObjectArray {
    DECLARE_DYNAMIC(ParamValueList)
public:
    ParamValueList() : CSObjectArray(0, 0) {}
    PhysDbParamValue* getValue(int32_t index) const;
};

class PhysDbParam {
public:
    using OptionWords = std::array<uint16_t, 8>;
    // The option words of the short form: the default pattern.
    static constexpr OptionWords DefaultOptionWords = {0, 1, 0, 0, 0, 1, 0, 0};

    // The short form: the default option words, last attribute 0. A name
    // that cannot be copied sets the error flag.
    PhysDbParam(uint16_t sqlDataType, uint32_t firstAttribute, uint16_t secondAttribute, const char16_t* name,
        uint16_t valueType, uint32_t nullAllowed, uint32_t nullValue);
    // The long form, with the option words and the last attribute.
    PhysDbParam(uint16_t sqlDataType, uint32_t firstAttribute, uint16_t secondAttribute, const char16_t* name,
        uint16_t valueType, uint32_t nullAllowed, uint32_t nullValue, const OptionWords& optionWords,
        uint32_t lastAttribute);
    ~PhysDbParam() { destroy(); }
    PhysDbParam(const PhysDbParam&) = delete;
    PhysDbParam& operator=(const PhysDbParam&) = delete;

    // A copy of `text` as the name; false for no text (the name stays) or
    // when memory runs out (no name then).
    bool setName(const char16_t* text);
    // Appends a value: a copy of the first `length` bytes of `bytes` (none
    // for an empty length), likewise of the end value, with the kind and
    // the flags. False, and the record unchanged, when a length passes the
    // bytes given or memory runs out.
    bool addValue(std::span<const uint8_t> bytes, uint16_t length, std::span<const uint8_t> endBytes,
        uint16_t endLength, uint16_t valueKind, uint8_t rangeFlags);
    // Frees the name and deletes every value.
    void destroy();

    // The option words are the default pattern: 0, not 0, 0, 0, 0, not 0,
    // 0, 0.
    bool hasDefaultOptions() const;
    // Gives the parameter a null value where it may hold one: a non-zero
    // `allowNull` first sets a clear null-allowed flag to 1 (a set one
    // keeps its value); then, when null is allowed, its values are deleted
    // and the null-value flag becomes 1. A parameter that may not be null
    // keeps its values and flags.
    void setNullValue(uint16_t allowNull);
    // The field value type of the ODBC SQL data type, by the table of
    // OdbcSqlTypes.h's codes: BIT boolean (8); TINYINT and NUMERIC to
    // DOUBLE numbers (6); BIGINT, LONGVARCHAR, CHAR and VARCHAR strings
    // (11); the ODBC 2 DATE 9, TIME 10, TIMESTAMP 15; every other code,
    // the ODBC 3 date and time codes among them, 250 (no field value type).
    void setValueTypeFromSqlType();

    int32_t getErrorFlag() const { return m_errorFlag; }
    void setErrorFlag(int32_t flag) { m_errorFlag = flag; }
    uint16_t getSqlDataType() const { return m_sqlDataType; }
    const char16_t* getName() const { return m_name.get(); }
    uint32_t getFirstAttribute() const { return m_firstAttribute; }
    uint16_t getSecondAttribute() const { return m_secondAttribute; }
    uint16_t getValueType() const { return m_valueType; }
    uint32_t getNullAllowed() const { return m_nullAllowed; }
    uint32_t getNullValue() const { return m_nullValue; }
    const OptionWords& getOptionWords() const { return m_optionWords; }
    const ParamValueList& getValues() const { return m_values; }
    uint32_t getLastAttribute() const { return m_lastAttribute; }

private:
    int32_t m_errorFlag = 0;
    uint16_t m_sqlDataType;
    std::unique_ptr<char16_t[]> m_name;
    uint32_t m_firstAttribute;
    uint16_t m_secondAttribute;
    uint16_t m_valueType;
    uint32_t m_nullAllowed;
    uint32_t m_nullValue;
    OptionWords m_optionWords;
    ParamValueList m_values;
    uint32_t m_lastAttribute;
};

// 1 when the parameter holds a null value (both its null-allowed and its
// null-value flags are set), else 0.
int32_t isPairSet(const PhysDbParam& parameter);
