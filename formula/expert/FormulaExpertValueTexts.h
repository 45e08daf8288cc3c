#pragma once
// The texts of the formula expert's constant values: a typed value written
// as formula source, shown as display text, and read back from text. The
// page formatter owns the report's formats and installs texts that follow
// them; until it does, the built-in texts answer (below).
//
// The built-in texts write formula source in the language's literal
// forms: strings as they are, True and False, Date (y, mm, dd),
// Time (h, mm, ss) and DateTime (y, mm, dd, hh, mm, ss) (with a "C" in
// front in the conversion form and the Basic form), numbers with "." and
// no thousands separator, at least two decimals and as many more as the
// value needs, whole numbers as integers, and currency with a leading "$"
// (CCur (...) without it in the Basic form). They show numbers and
// currency the same way, booleans as True and False, dates as
// year/mm/dd, times as hh:mm:ss and date-times as both; and they read
// what they show and write, with "." and "," and "$" as the symbols.
#include "platform/mfc/core/CString.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <cstdint>

// The internal field value types of the expert's values.
namespace ExpertFieldType {
// A whole number of 32 bits.
constexpr int32_t WholeNumber = 4;
constexpr int32_t Number = RDFieldDefinitionInterface::NumberType;
constexpr int32_t Currency = RDFieldDefinitionInterface::CurrencyType;
constexpr int32_t Boolean = RDFieldDefinitionInterface::BooleanType;
constexpr int32_t Date = RDFieldDefinitionInterface::DateType;
constexpr int32_t Time = RDFieldDefinitionInterface::TimeType;
constexpr int32_t String = RDFieldDefinitionInterface::StringType;
constexpr int32_t DateTime = RDFieldDefinitionInterface::DateTimeType;
} // namespace ExpertFieldType

// A typed constant by its internal field value type: 4 whole number, 6
// number, 7 currency (both times 100), 8 boolean, 9 date (a day number),
// 10 time (seconds), 15 date-time, 11 string. -1 is no date or no time.
struct FormulaExpertScalar {
    int32_t fieldType = 0;
    double hundredths = 0;
    uint16_t boolean = 0;
    int32_t date = -1;
    int32_t time = -1;
    CString text;
};

// Forms of formula source: the default syntax's conversion literals (1)
// and the Basic syntax's (2); 0 the plain literals.
namespace FormulaTextForm {
constexpr uint32_t Plain = 0;
constexpr uint32_t Conversion = 1;
constexpr uint32_t Basic = 2;
} // namespace FormulaTextForm

class FormulaExpertValueTexts {
public:
    virtual ~FormulaExpertValueTexts() = default;
    // The value as formula source in `form`; false for a type it cannot
    // write.
    virtual bool formatAsFormulaText(const FormulaExpertScalar& value, uint32_t form, CString& text) = 0;
    // The value as the default format of its type shows it; false for a
    // type it cannot show.
    virtual bool formatDisplayText(const FormulaExpertScalar& value, CString& text) = 0;
    // `text` read as a value of `fieldType` (4, 6 to 11 or 15); false when
    // it is not one.
    virtual bool parseValueText(int32_t fieldType, const CString& text, FormulaExpertScalar& value) = 0;
};

// The texts in force: the installed ones, else the built-in ones.
FormulaExpertValueTexts& GetFormulaExpertValueTexts();
// The built-in texts, which installed texts may pass the values they do not
// treat on to.
FormulaExpertValueTexts& BuiltInFormulaExpertValueTexts();
// Installs `texts` (not owned; none: the built-in ones again); returns the
// previous installation.
FormulaExpertValueTexts* SetFormulaExpertValueTexts(FormulaExpertValueTexts* texts);
