#pragma once
// The engine's parameter description objects: made for a report, and the
// classes of their value list, values, value and range registered with the
// engine's classes.
#include "engines/queryengine/IQEParameterObjects.h"
#include "platform/com/Variant.h"

#include <vector>

// Registers the class objects of the value list, the values collection, the
// value, the range and the command parameter value with the engine's
// classes.
void RegisterQEParameterClasses();
// A new, empty parameter description; E_OUTOFMEMORY when it cannot be made.
HRESULT CreateQEParameterDescription(IQEParameterDescription** description);
// A new range, open at both ends; E_OUTOFMEMORY when it cannot be made.
HRESULT CreateQEParameterRange(IQEParameterRange** range);
// A new, empty value of a command parameter; E_OUTOFMEMORY when it cannot
// be made.
HRESULT CreateQECommandParameterValue(IQECommandParameterValue** value);

// The two ends of a range value as an engine binds them.
struct QERangeEnds {
    QERangeEnds()
    {
        VariantInit(&lower);
        VariantInit(&upper);
    }
    QERangeEnds(const QERangeEnds&) = delete;
    QERangeEnds& operator=(const QERangeEnds&) = delete;
    ~QERangeEnds()
    {
        VariantClear(&lower);
        VariantClear(&upper);
    }
    bool lowerOpen() const { return lower.vt == VT_EMPTY; }
    bool upperOpen() const { return upper.vt == VT_EMPTY; }

    VARIANT lower;
    VARIANT upper;
    bool lowerIncluded = true;
    bool upperIncluded = true;
};
// Reads the range that `value` holds (a VT_DISPATCH answering
// IQEParameterRange): S_OK with its ends, S_FALSE when `value` is not a
// range, the range's failure otherwise.
HRESULT ReadQERange(const VARIANT& value, QERangeEnds& ends);

// One value given to a parameter, held as its own copy.
class QEHeldValue {
public:
    QEHeldValue() { VariantInit(&m_value); }
    explicit QEHeldValue(const VARIANT& value);
    QEHeldValue(const QEHeldValue& other) : QEHeldValue(other.m_value) {}
    QEHeldValue& operator=(const QEHeldValue& other);
    ~QEHeldValue() { VariantClear(&m_value); }
    const VARIANT& get() const { return m_value; }
    // False when the copy could not be made (the value is then empty).
    bool isHeld() const { return m_held; }

private:
    VARIANT m_value;
    bool m_held = true;
};

// The values a report hands to the parameters of a table or connection
// (one VARIANT per input parameter, in the parameters' order, in a
// VT_ARRAY | VT_VARIANT), element by element: a value, VT_NULL, a range
// (VT_DISPATCH), or several of them in an array of their own. VT_EMPTY
// gives none. E_INVALIDARG for another form, E_OUTOFMEMORY when a copy
// cannot be made.
HRESULT ReadQEParameterValues(const VARIANT& values, std::vector<QEHeldValue>& elements);
