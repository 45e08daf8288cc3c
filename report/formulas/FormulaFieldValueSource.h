#pragma once
// The data source a formatted object hands its format formulas while they
// run: it answers every record question of the data source it stands in
// front of and gives the value the object shows, which CurrentFieldValue
// reads; the formula services look for it when they evaluate. The
// formatting code keeps it on its stack for the one formatting call: uses
// are not counted, and nothing may keep it beyond the call.
#include "platform/mfc/core/CString.h"
#include "report/formulas/FormulaRecordForwarder.h"

#include <cstdint>

class FormulaFieldValueSource : public FormulaRecordForwarder {
public:
    // `record` (none allowed: every field is then null) answers the record
    // questions.
    explicit FormulaFieldValueSource(FormulaDataSource* record) : FormulaRecordForwarder(record) {}

    // The value the object being formatted shows: its field value type and
    // bytes in that type's layout, none when it shows none; false when the
    // source knows no such value.
    virtual bool getFormattedValue(int32_t& valueType, const void*& bytes) const
    {
        valueType = -1;
        bytes = nullptr;
        return false;
    }
    // True, with the group's name, when that value is a grid group's (a
    // heading's).
    virtual bool comesFromGridGroup(CString&) const { return false; }
};

// The value of one field object as its own format formulas see it; the
// bytes are lent and must outlive the source.
class FormulaShownValueSource final : public FormulaFieldValueSource {
public:
    FormulaShownValueSource(FormulaDataSource* record, int32_t valueType, const void* bytes)
        : FormulaFieldValueSource(record), m_valueType(valueType), m_bytes(bytes)
    {
    }
    bool getFormattedValue(int32_t& valueType, const void*& bytes) const override
    {
        valueType = m_valueType;
        bytes = m_bytes;
        return true;
    }

private:
    int32_t m_valueType;
    const void* m_bytes;
};
