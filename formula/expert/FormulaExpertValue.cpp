/*
 * Holds the behaviour shared by the expert's scalar constants and the small parts in which the
 * types differ. A constructor stores its payload in the one FormulaExpertScalar that the base
 * class keeps, and comparison and writing work from that record. To produce text, the base copies
 * the record, lets textFieldType adjust the copy's type, and hands it to whichever value texts are
 * in force at that moment. Strings leave this path for formula text, because they need quoting.
 */
#include "formula/expert/FormulaExpertValue.h"

#include "formula/renamers/FLRenamer.h"
#include "formula/tree/ParseTreeConstants.h"

#include <new>

// isEqual tells classes apart by GetRuntimeClass, so each concrete class needs its own entry here;
// without one it would report its base's class and could compare equal to a sibling.
IMPLEMENT_DYNAMIC(FormulaExpertValue, CSObject)
IMPLEMENT_DYNAMIC(FormulaExpertScalarValue, FormulaExpertValue)
IMPLEMENT_DYNAMIC(FormulaExpertNumberValue, FormulaExpertScalarValue)
IMPLEMENT_DYNAMIC(FormulaExpertCurrencyValue, FormulaExpertScalarValue)
IMPLEMENT_DYNAMIC(FormulaExpertBooleanValue, FormulaExpertScalarValue)
IMPLEMENT_DYNAMIC(FormulaExpertDateValue, FormulaExpertScalarValue)
IMPLEMENT_DYNAMIC(FormulaExpertTimeValue, FormulaExpertScalarValue)
IMPLEMENT_DYNAMIC(FormulaExpertDateTimeValue, FormulaExpertScalarValue)
IMPLEMENT_DYNAMIC(FormulaExpertStringValue, FormulaExpertScalarValue)
IMPLEMENT_DYNAMIC(FormulaExpertValuesArray, CSObjectArray)

namespace {

// Sets the type alone and leaves the other fields at their defaults. Each constructor then fills
// just its own payload, which lets isEqual compare the fields without looking at the type.
FormulaExpertScalar scalar(int32_t fieldType)
{
    FormulaExpertScalar value;
    value.fieldType = fieldType;
    return value;
}

// The value writer's form of a syntax: conversion literals for the
// default syntax, the Basic forms for the Basic syntax.
uint32_t formOfSyntax(uint32_t syntax)
{
    // Any syntax number other than 1 gets the conversion form.
    return syntax == 1 ? FormulaTextForm::Basic : FormulaTextForm::Conversion;
}

} // namespace

// Default for types without an order of their own; a false result therefore does not mean "less or
// equal".
bool FormulaExpertValue::isGreaterThan(const FormulaExpertValue&, bool) const
{
    return false;
}

void FormulaExpertScalarValue::getDisplayText(CString& text) const
{
    // The type is changed in a copy, so the stored type stays Number for a whole number and
    // isGreaterThan still finds its case.
    FormulaExpertScalar shown = m_value;
    shown.fieldType = textFieldType();
    if (!GetFormulaExpertValueTexts().formatDisplayText(shown, text))
        text.Empty();
}

void FormulaExpertScalarValue::getFormulaText(CString& text, uint32_t syntax) const
{
    FormulaExpertScalar written = m_value;
    written.fieldType = textFieldType();
    if (!GetFormulaExpertValueTexts().formatAsFormulaText(written, formOfSyntax(syntax), text))
        text.Empty();
}

BOOL FormulaExpertScalarValue::isEqual(const CSObject* other) const
{
    const auto* value = dynamic_cast<const FormulaExpertScalarValue*>(other);
    // The class must match exactly: a number of 500 and a currency amount of 500 are not equal
    // although their payloads are.
    if (!value || value->GetRuntimeClass() != GetRuntimeClass())
        return FALSE;
    const FormulaExpertScalar& a = m_value;
    const FormulaExpertScalar& b = value->m_value;
    return a.hundredths == b.hundredths && a.boolean == b.boolean && a.date == b.date && a.time == b.time
        && a.text == b.text;
}

bool FormulaExpertScalarValue::isGreaterThan(const FormulaExpertValue& other, bool caseSensitive) const
{
    const auto* value = dynamic_cast<const FormulaExpertScalarValue*>(&other);
    // Values of different types are never greater in either direction, so a caller cannot infer an
    // order from two false results.
    if (!value || value->getValueType() != getValueType())
        return false;
    const FormulaExpertScalar& a = m_value;
    const FormulaExpertScalar& b = value->m_value;
    switch (a.fieldType) {
    case ExpertFieldType::Number:
    case ExpertFieldType::Currency:
        return a.hundredths > b.hundredths;
    case ExpertFieldType::Date:
        return a.date > b.date;
    case ExpertFieldType::Time:
        return a.time > b.time;
    case ExpertFieldType::DateTime:
        // The time decides only between equal dates: day 10 at 60 seconds is greater than day 10
        // at 30, but not than day 11 at 0.
        return a.date > b.date || (a.date == b.date && a.time > b.time);
    case ExpertFieldType::String:
        return (caseSensitive ? a.text.Compare(b.text.GetString()) : a.text.CompareNoCase(b.text.GetString())) > 0;
    default:
        return false;
    }
}

FormulaExpertNumberValue::FormulaExpertNumberValue(double hundredths) : FormulaExpertScalarValue(scalar(ExpertFieldType::Number))
{
    m_value.hundredths = hundredths;
}

FormulaExpertValue* FormulaExpertNumberValue::clone() const
{
    return new (std::nothrow) FormulaExpertNumberValue(m_value.hundredths);
}

int32_t FormulaExpertNumberValue::textFieldType() const
{
    int32_t whole = 0;
    // With the built-in texts, 500 hundredths are written as "5", while 550 keep the type Number
    // and become "5.50".
    return WholeNumberFromNumber(m_value.hundredths, whole) ? ExpertFieldType::WholeNumber : ExpertFieldType::Number;
}

FormulaExpertCurrencyValue::FormulaExpertCurrencyValue(double hundredths)
    : FormulaExpertScalarValue(scalar(ExpertFieldType::Currency))
{
    m_value.hundredths = hundredths;
}

FormulaExpertValue* FormulaExpertCurrencyValue::clone() const
{
    return new (std::nothrow) FormulaExpertCurrencyValue(m_value.hundredths);
}

FormulaExpertBooleanValue::FormulaExpertBooleanValue(uint16_t value) : FormulaExpertScalarValue(scalar(ExpertFieldType::Boolean))
{
    // Any nonzero input becomes 1, so two true values made from different numbers compare equal.
    m_value.boolean = value ? 1 : 0;
}

FormulaExpertValue* FormulaExpertBooleanValue::clone() const
{
    return new (std::nothrow) FormulaExpertBooleanValue(m_value.boolean);
}

FormulaExpertDateValue::FormulaExpertDateValue(int32_t dayNumber) : FormulaExpertScalarValue(scalar(ExpertFieldType::Date))
{
    m_value.date = dayNumber;
}

FormulaExpertValue* FormulaExpertDateValue::clone() const
{
    return new (std::nothrow) FormulaExpertDateValue(m_value.date);
}

FormulaExpertTimeValue::FormulaExpertTimeValue(int32_t seconds) : FormulaExpertScalarValue(scalar(ExpertFieldType::Time))
{
    m_value.time = seconds;
}

FormulaExpertValue* FormulaExpertTimeValue::clone() const
{
    return new (std::nothrow) FormulaExpertTimeValue(m_value.time);
}

FormulaExpertDateTimeValue::FormulaExpertDateTimeValue(int32_t dayNumber, int32_t seconds)
    : FormulaExpertScalarValue(scalar(ExpertFieldType::DateTime))
{
    m_value.date = dayNumber;
    m_value.time = seconds;
}

FormulaExpertValue* FormulaExpertDateTimeValue::clone() const
{
    return new (std::nothrow) FormulaExpertDateTimeValue(m_value.date, m_value.time);
}

FormulaExpertStringValue::FormulaExpertStringValue(const CString& text) : FormulaExpertScalarValue(scalar(ExpertFieldType::String))
{
    m_value.text = text;
}

FormulaExpertValue* FormulaExpertStringValue::clone() const
{
    return new (std::nothrow) FormulaExpertStringValue(m_value.text);
}

void FormulaExpertStringValue::getFormulaText(CString& text, uint32_t) const
{
    // The built-in texts write a string without quotes, so the quoting happens here and the syntax
    // is ignored.
    text = FLRenamer::quoteString(m_value.text);
}
