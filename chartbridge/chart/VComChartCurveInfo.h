/*
 * Declares a fill record, the COM interface that reads and writes it one field at a time, and the
 * class that implements this interface over its own record. A caller fills a record, constructs
 * the object from it, passes the interface pointer on, and reads the values back through the
 * getters.
 */
#pragma once
// One fill of a chart element, as the element format dialogs exchange it:
// the fill kind (0 to 15) and the values that kind carries. The COM object
// holds a copy of one record and deletes itself at its last release.
#include "platform/com/IUnknown.h"

#include <cstdint>

// {003450CF-C317-4529-9481-E5016C822EE2}
constexpr IID IID_IChartCurveInfo = {0x003450CF, 0xC317, 0x4529, {0x94, 0x81, 0xE5, 0x01, 0x6C, 0x82, 0x2E, 0xE2}};

// The record's fields in order: 28 bytes.
struct ChartFillRecord {
    int32_t kind = 0;
    // The two 16-bit values share one 32-bit unit, so the record has no padding; reordering or
    // widening a field changes its layout.
    int16_t value14 = 1;
    int16_t value108 = 1;
    // Stored in 32 bits although the interface passes it as 16.
    int32_t percentage = 100;
    int32_t value103 = 0;
    int32_t value101 = 0;
    int32_t value13 = 1;
    int32_t value95 = 1;
};

// The order of these methods fixes their places in the virtual table, so callers built against it
// break if one is moved or inserted.
struct IChartCurveInfo : IUnknown {
    virtual HRESULT getFillKind(int16_t* kind) = 0;
    virtual HRESULT putFillKind(int16_t kind) = 0;
    virtual HRESULT getValue14(int16_t* value) = 0;
    virtual HRESULT putValue14(int16_t value) = 0;
    virtual HRESULT getValue108(int16_t* value) = 0;
    virtual HRESULT putValue108(int16_t value) = 0;
    virtual HRESULT getPercentage(int16_t* value) = 0;
    virtual HRESULT putPercentage(int16_t value) = 0;
    virtual HRESULT getValue95(int32_t* value) = 0;
    virtual HRESULT putValue95(int32_t value) = 0;
    virtual HRESULT getValue103(int32_t* value) = 0;
    virtual HRESULT putValue103(int32_t value) = 0;
    virtual HRESULT getValue101(int32_t* value) = 0;
    virtual HRESULT putValue101(int32_t value) = 0;
    virtual HRESULT getValue13(int32_t* value) = 0;
    virtual HRESULT putValue13(int32_t value) = 0;
    virtual ~IChartCurveInfo() = default;
};

// Must be created with new, since the last Release runs delete on it.
class VComChartCurveInfo : public IChartCurveInfo {
public:
    // The record is copied, so later puts do not reach the caller's record.
    explicit VComChartCurveInfo(const ChartFillRecord& record) : m_record(record) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override;
    HRESULT getFillKind(int16_t* kind) override;
    HRESULT putFillKind(int16_t kind) override;
    HRESULT getValue14(int16_t* value) override;
    HRESULT putValue14(int16_t value) override;
    HRESULT getValue108(int16_t* value) override;
    HRESULT putValue108(int16_t value) override;
    HRESULT getPercentage(int16_t* value) override;
    HRESULT putPercentage(int16_t value) override;
    HRESULT getValue95(int32_t* value) override;
    HRESULT putValue95(int32_t value) override;
    HRESULT getValue103(int32_t* value) override;
    HRESULT putValue103(int32_t value) override;
    HRESULT getValue101(int32_t* value) override;
    HRESULT putValue101(int32_t value) override;
    HRESULT getValue13(int32_t* value) override;
    HRESULT putValue13(int32_t value) override;

private:
    // Starts at 1: the creator already holds a reference and ends it with Release, without an
    // AddRef first.
    ULONG m_references = 1;
    ChartFillRecord m_record;
};
