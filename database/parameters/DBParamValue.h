#pragma once
// The values the query engine knows for the parameters of a stored
// procedure or command (defaults, the values last used, allowed values and
// ranges), in the data engine's raw forms: one DBParamValue per value, and
// one DBParamValueInfo per parameter with its name and its list of values.
#include "database/lists/CSAssociationItem.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <memory>
#include <vector>

struct IQECommandParameterValue;

// A value in the raw form that VariantToParamValue makes of a VARIANT.
struct DBParamRawValue {
    enum class Form {
        None,
        // An 8-byte double holding 100 times the number (0 for a missing
        // value).
        Number,
        // Zero-terminated UTF-16.
        Text,
        // The 32-bit day number, then the 32-bit seconds since midnight.
        DayTime,
        // The 16-bit VARIANT_BOOL (-1 true, 0 false).
        Boolean,
    };
    Form form = Form::None;
    std::vector<uint8_t> bytes;

    bool hasValue() const { return form != Form::None; }
};

// The raw form of `value` (also by reference): VT_EMPTY and VT_ERROR (a
// missing value) the number 0, VT_I2, VT_I4 and VT_R8 the number, VT_BSTR
// the text, VT_DATE the day and seconds (through the one date conversion,
// VariantDates.h), VT_BOOL the boolean; none for any other VARIANT or when
// memory runs out. A date is given day 0 only for a parameter whose
// `valueType` is a time (10): its OLE date holds a time alone, while a
// real 30 December 1899 keeps its calendar day number.
DBParamRawValue VariantToParamValue(const VARIANT& value, int32_t valueType);

class DBParamValue : public CSAssociationItem {
    DECLARE_DYNAMIC(DBParamValue)
public:
    // Reads the engine's value of a parameter of `valueType`: the value,
    // and for a range its flags and end value. A value the engine does not
    // give is the number 0; a value that reports no range keeps no end
    // value and flags 0.
    DBParamValue(IQECommandParameterValue* engineValue, int32_t valueType);
    // A value a host hands in: its start value, and for a range its flags
    // (the same bits) and end value. The raw forms are made as for a value
    // of no particular type; the start value is kept as given too, to be
    // handed to the engine.
    DBParamValue(const VARIANT& start, bool isRange, uint8_t rangeFlags, const VARIANT& end);
    ~DBParamValue() override;
    DBParamValue(const DBParamValue&) = delete;
    DBParamValue& operator=(const DBParamValue&) = delete;

    const DBParamRawValue& getValue() const { return m_value; }
    const DBParamRawValue& getEndValue() const { return m_endValue; }
    bool isRange() const { return m_isRange != 0; }
    // The engine's range bits: 1 include the upper bound, 2 include the
    // lower bound, 4 no upper bound, 8 no lower bound.
    uint8_t getRangeFlags() const { return m_rangeFlags; }
    // Every key finds the first value of a list.
    bool matchesKey(const CString&) const override { return true; }
    // The start value a host gave (by value); empty for an engine's value.
    const VARIANT& getGivenValue() const { return m_givenValue; }

private:
    VARIANT m_givenValue{};
    DBParamRawValue m_value;
    DBParamRawValue m_endValue;
    int16_t m_isRange = 0;
    uint8_t m_rangeFlags = 0;
};

// The values of one parameter, in the engine's order. The list only points
// at them: the info that holds the list deletes them.
class DBParamValueList : public DBAssociationList {
    DECLARE_DYNAMIC(DBParamValueList)
public:
    DBParamValueList() : DBAssociationList(false) {}
    DBParamValue* getValue(int32_t index) const;
};

class DBParamValueInfo : public CSAssociationItem {
    DECLARE_DYNAMIC(DBParamValueInfo)
public:
    explicit DBParamValueInfo(const CString& name) : m_name(name) {}
    ~DBParamValueInfo() override;
    DBParamValueInfo(const DBParamValueInfo&) = delete;
    DBParamValueInfo& operator=(const DBParamValueInfo&) = delete;

    // Takes `values` over, with the values in it; called once, right after
    // construction.
    void setValues(DBParamValueList* values);
    const DBParamValueList* getValues() const { return m_values.get(); }
    const CString& getName() const { return m_name; }
    // Every key finds the first info of a list.
    bool matchesKey(const CString&) const override { return true; }

private:
    std::unique_ptr<DBParamValueList> m_values;
    CString m_name;
};

// The parameter value infos a host hands in for the parameters of a stored
// procedure, in the host's order. The list only points at them: its owner
// deletes them (deleteAll) when the add they serve is over.
class DBParamValueInfoList : public DBAssociationList {
    DECLARE_DYNAMIC(DBParamValueInfoList)
public:
    DBParamValueInfoList() : DBAssociationList(false) {}
    DBParamValueInfo* getInfo(int32_t index) const;
    // The first info of the parameter `name`, ignoring case and an "@" or
    // ":" before either name; null when none.
    DBParamValueInfo* findByParameterName(const CString& name) const;
};
