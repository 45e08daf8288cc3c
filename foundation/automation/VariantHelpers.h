#pragma once
// The conversions between automation arguments and the engine's values,
// the advice of a property-change sink and the resolution of an argument
// that names a field definition.
//
// Each test accepts its types by value and by reference; with
// `allowMissing` it also accepts VT_EMPTY and VT_ERROR, the forms of an
// omitted optional argument. The readers never fail: a variant of another
// type reads as 0, 0.0, an empty text or null.
//
// Dates: the engine keeps a date as a day number and a time as seconds
// since midnight, -1 meaning none (DayNumbers.h, TimeOfDay.h). An
// automation date counts days from 30 December 1899 in the Gregorian
// calendar, the fraction being the time of day, which before that day
// counts from the day's start as well (-1.25 is 29 December 1899, 06:00).
// Dates are converted by their calendar fields, so a date keeps its year,
// month and day on both sides; automation dates of the years 1 to 9999
// convert, others read as none.
#include "platform/com/IDispatch.h"
#include "platform/mfc/core/CString.h"

class CSDWordArray;
class CSObjectWithProxy;
class CSWordArray;
struct CRuntimeClass;

bool IsVariantIntegerLike(const VARIANT& value, bool allowMissing = false);      // VT_I2, VT_I4
bool IsVariantNumberLike(const VARIANT& value, bool allowMissing = false);       // VT_R8, VT_I2, VT_I4
bool IsVariantDateLike(const VARIANT& value, bool allowMissing = false);         // VT_DATE
bool IsVariantStringLike(const VARIANT& value, bool allowMissing = false);       // VT_BSTR
bool IsVariantBoolLike(const VARIANT& value, bool allowMissing = false);         // VT_BOOL
bool IsVariantDispatchLike(const VARIANT& value, bool allowMissing = false);     // VT_DISPATCH
bool IsVariantUnknownLike(const VARIANT& value, bool allowMissing = false);      // VT_UNKNOWN
// Arrays of VT_VARIANT, VT_I2 or VT_I4; also a variant by reference that is
// empty or holds an array whose element type has a non-zero low nibble.
bool IsVariantNumberArray(const VARIANT& value, bool allowMissing = false);
// Arrays of VT_VARIANT or VT_DISPATCH; also a variant by reference that is
// empty or holds an array whose element type ANDed with 13 is not 0.
bool IsVariantObjectArray(const VARIANT& value, bool allowMissing = false);

LONG VariantToLong(const VARIANT& value);     // VT_I2, VT_I4
WORD VariantToWord(const VARIANT& value);     // the low 16 bits of VariantToLong
double VariantToDouble(const VARIANT& value); // VT_R8, VT_I2, VT_I4
CString VariantToCString(const VARIANT& value);
SHORT VariantToShort(const VARIANT& value);   // the 16-bit value of a VT_BOOL
// The interface the variant holds, without a reference added.
IDispatch* VariantToDispatch(const VARIANT& value);
IUnknown* VariantToUnknown(const VARIANT& value);

// The day number and seconds of a VT_DATE; -1 and -1 for another type or a
// date outside the years 1 to 9999.
void VariantToDateTime(const VARIANT& value, int32_t& dayNumber, int32_t& seconds);
// Empty for -1 (or a day outside the years 1 to 9999), else a VT_DATE of the
// day at midnight.
VARIANT DateToVariant(int32_t dayNumber);
// Empty when both are -1; else a VT_DATE of the day (the automation zero date
// when it is -1) at the time (midnight when it is -1).
VARIANT DateTimeToVariant(int32_t dayNumber, int32_t seconds);
// Empty for -1, else a VT_DATE of seconds / 86400.0.
VARIANT TimeToVariant(int32_t seconds);

// The list is emptied, then filled from a one-dimensional array of VT_I2 or
// VT_I4, or of variants each holding one (else DISP_E_TYPEMISMATCH, the
// elements before staying in the list). A variant by reference whose array
// is missing gives an empty list and S_OK. E_OUTOFMEMORY when the list
// cannot grow; an array function's failure as it comes.
HRESULT VariantToWordList(const VARIANT& value, CSWordArray& list);
HRESULT VariantToLongList(const VARIANT& value, CSDWordArray& list);
// A one-dimensional array of VT_I4 with the list's values, or an empty
// variant for an empty list. `output` is overwritten, not cleared.
HRESULT LongListToVariant(const CSDWordArray& list, VARIANT& output);

// The object's connection point for IPropertyNotifySink, found through its
// IConnectionPointContainer, advised or unadvised; every failure's HRESULT
// as it comes.
HRESULT AdvisePropertyNotifySink(IUnknown* object, IUnknown* sink, DWORD* cookie);
HRESULT UnadvisePropertyNotifySink(IUnknown* object, DWORD cookie);

// What the resolution of a field-definition argument needs of a report
// document: the formula language's field-name finder, made by the
// document's formula interface, and the run-time class of field definitions.
class CSFieldDefinitionFinder {
public:
    // The first field definition that `formulaText` refers to: 0 and the
    // field (null when the text names none), or a status.
    [[nodiscard]] virtual uint32_t findFirstField(const CString& formulaText, CSObjectWithProxy*& field) = 0;
    virtual const CRuntimeClass* getFieldDefinitionClass() const = 0;

protected:
    ~CSFieldDefinitionFinder() = default;
};

// An object argument gives the model object behind it (stored in `field`;
// the result says whether it is a field definition). A string is formula
// text: the first field it refers to, `foundByName` becoming 1. Any other
// type, or a text naming no field, gives false.
bool ResolveFieldDefinitionArgument(CSFieldDefinitionFinder& document, const VARIANT& argument,
    CSObjectWithProxy*& field, int16_t& foundByName);

// The seven words of an object-locator record: the first six 0xFFFF
// (nothing located), the seventh 0.
void ResetIdentityRecord(uint16_t record[7]);
