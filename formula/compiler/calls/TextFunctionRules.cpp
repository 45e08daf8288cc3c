// ToText and InStr: functions whose later arguments depend on the type of
// the first.
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/calls/FLCallChecker.h"
#include "formula/tree/ParseTreeConstants.h"

// The first argument's type, and for numbers the second's too, picks the list of letters; that
// list then sets both the largest count and the type check of each later argument.
bool FLCallChecker::checkToText()
{
    if (m_arguments.empty())
        return notEnough();
    const FLValueType first = m_arguments[0].type();
    // The letters of the arguments after the first, all optional.
    std::vector<Letter> rest;
    switch (first) {
    case FLType::String:
    // The list stays empty, so a second argument fails the count below.
    case FLType::Boolean:
        break;
    case FLType::Number:
    case FLType::Currency:
        // The second argument is read only if present. A lone number leaves the list empty and
        // passes as a call with one argument.
        if (m_arguments.size() > 1) {
            const FLValueType second = m_arguments[1].type();
            if (second == FLType::Number) {
                // The decimals count, then the thousands and decimal
                // separators.
                ConvertToIntegerConstant(*m_arguments[1].node());
                // With a decimals count second, at most four arguments are allowed; with a format
                // second, at most five.
                rest = {Letter::Number, Letter::String, Letter::String};
            } else if (second == FLType::String) {
                // A format, then the decimals count and the separators.
                rest = {Letter::String, Letter::Number, Letter::String, Letter::String};
            } else {
                // An unsubscripted number array gets its own message, since the missing subscript
                // is the likelier mistake than a wrong type.
                const uint32_t error = second == FLType::NumberArray ? CompilerError::ArrayNotSubscripted
                                                                     : CompilerError::StringRequired;
                return m_compiler.raise(error, m_arguments[1].node());
            }
        }
        break;
    case FLType::Date:
        rest = {Letter::String};
        break;
    case FLType::Time:
    case FLType::DateTime:
        rest = {Letter::String, Letter::String, Letter::String};
        break;
    default: {
        const bool array = first == FLType::NumberArray || first == FLType::CurrencyArray;
        return m_compiler.raise(array ? CompilerError::ArrayNotSubscripted : CompilerError::ScalarRequired,
            m_arguments[0].node());
    }
    }
    // This has to come before the loop: it ensures that rest[i - 1] exists for each argument. For
    // a date the limit is 2, for a time 4.
    if (!countArguments(1, rest.size() + 1))
        return false;
    for (size_t i = 1; i < m_arguments.size(); ++i) {
        if (!checkLetter(rest[i - 1], m_arguments[i]))
            return false;
    }
    return result(FLType::String);
}

// Only the first argument's type tells the two forms apart, so an empty call must be turned away
// before that type is read.
bool FLCallChecker::checkInStr()
{
    if (m_arguments.empty())
        return notEnough();
    const FLValueType first = m_arguments[0].type();
    std::vector<Letter> letters;
    size_t required = 0;
    if (first == FLType::Number) {
        // A start position before the two strings.
        letters = {Letter::Number, Letter::String, Letter::String, Letter::Number};
        required = 3;
    } else if (first == FLType::String) {
        // The trailing number is optional in both forms: a string first allows 2 or 3 arguments, a
        // number first 3 or 4.
        letters = {Letter::String, Letter::String, Letter::Number};
        required = 2;
    } else {
        return m_compiler.raise(CompilerError::StringRequired, m_arguments[0].node());
    }
    // Keeps letters[i] within the list in the loop below.
    if (!countArguments(required, letters.size()))
        return false;
    for (size_t i = 0; i < m_arguments.size(); ++i) {
        if (!checkLetter(letters[i], m_arguments[i]))
            return false;
    }
    return result(FLType::Number);
}
