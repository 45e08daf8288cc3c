// The signatures of the ordinary built-in functions: a table for those
// whose arguments each pass one letter check, and rules of their own for
// the rest.
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/calls/CallErrors.h"
#include "formula/compiler/calls/FLCallChecker.h"
#include "formula/tree/ParseTreeConstants.h"
#include "foundation/errors/StatusCodes.h"

#include <string_view>

namespace {

// A result that is the first argument's type.
constexpr FLValueType ResultOfFirst = 0xFFFF;

// What a call adds to the compiler's flags besides its type. checkBySignature applies it once all
// arguments have passed.
enum class Effect : uint8_t { None, UsesCurrentDateTime, UsesToWords, RandomNumber };

// Arguments are letters separated by spaces; those after '|' are
// optional. A letter ending in '>' has its dates made dateTimes, one
// ending in '#' is made an integer constant where it is one.
struct Signature {
    // Both ends of the range are included: first 18 and last 24 give seven functions the same
    // signature.
    uint16_t first;
    uint16_t last;
    // In "N | B N" the first argument is required and the other two may be left out, so one to
    // three arguments pass.
    const char* arguments;
    FLValueType result;
    Effect effect = Effect::None;
};

// The ranges do not overlap, and a new row must keep it so, since the lookup expects at most one
// match. Ids in the gaps, such as 44 or 76, are reported as not found. A row with ResultOfFirst
// must require at least one argument, because its result is read from the first.
constexpr Signature Signatures[] = {
    {14, 15, "NC", ResultOfFirst},
    {16, 16, "NC", FLType::Number},
    {18, 24, "N", FLType::Number},
    {25, 25, "| N", FLType::Number, Effect::RandomNumber},
    {26, 26, "N | N", FLType::String},
    {27, 27, "NC NC N N | N", FLType::Number},
    {28, 28, "N N NC | NC N", FLType::Number},
    {29, 29, "N N N NC | NC N", FLType::Number},
    {30, 30, "NCA | N", FLType::Number},
    {31, 31, "NCA N N", FLType::Number},
    {32, 32, "N NC NC | NC N", FLType::Number},
    {33, 33, "N NCA", FLType::Number},
    {34, 34, "N N NC | NC N", FLType::Number},
    {35, 35, "N N N NC | NC N", FLType::Number},
    {36, 36, "N N NC | NC N", FLType::Number},
    {37, 37, "N NC NC | NC N N", FLType::Number},
    {38, 38, "NC NC N", FLType::Number},
    {39, 39, "NC NC N N | N", FLType::Number},
    {40, 41, "N N", FLType::Number},
    {42, 43, "N N NC N N N", FLType::Number},
    {45, 45, "D D NC NC | N", FLType::Number},
    {46, 48, "D D N | N", FLType::Number},
    {49, 50, "D D N", FLType::Date},
    {51, 51, "D D N", FLType::Number},
    {52, 53, "N N", FLType::Number},
    {54, 54, "N N N NC", FLType::Number},
    {55, 55, "NCA DA> | N", FLType::Number},
    {56, 56, "N NCA DA>", FLType::Number},
    {57, 57, "D D NC NC | N", FLType::Number},
    {58, 59, "D D N", FLType::Number},
    {60, 60, "D D NC", FLType::Number},
    {61, 61, "D D D N NC N | N", FLType::Number},
    {62, 62, "D D N NC | N", FLType::Number},
    {63, 63, "D D | B", FLType::Number},
    {64, 64, "D D NC N | N", FLType::Number},
    {65, 66, "D D N N N | N", FLType::Number},
    {67, 67, "D D N N NC N | N", FLType::Number},
    {68, 68, "D D N NC | N", FLType::Number},
    {69, 69, "D D D N N | N", FLType::Number},
    {70, 70, "D D N NC NC N | N", FLType::Number},
    {71, 71, "D D NC NC | N", FLType::Number},
    {72, 72, "D D D N NC | N", FLType::Number},
    {73, 73, "D D | N", FLType::Number},
    {74, 75, "NC D D NC N N | N", FLType::Number},
    {77, 77, "D D D D N N NC N | N", FLType::Number},
    {78, 78, "D D D D N NC NC N | N", FLType::Number},
    {79, 79, "D D D N N NC N | N", FLType::Number},
    {80, 80, "D D D N NC NC N | N", FLType::Number},
    {81, 81, "NC NC N N", FLType::Number},
    {86, 87, "NC | N#", ResultOfFirst},
    {123, 123, "N | B", FLType::String},
    {124, 124, "N | B N", FLType::String},
    {125, 125, "S N D>", FLType::DateTime},
    {126, 126, "S D> D> | N", FLType::Number},
    {127, 127, "S D> | N N", FLType::Number},
    {128, 128, "N N N", FLType::Date},
    {129, 129, "N N N", FLType::Time},
    {130, 130, "", FLType::Number, Effect::UsesCurrentDateTime},
    {142, 144, "T", FLType::Number},
    {145, 145, "", FLType::Time, Effect::UsesCurrentDateTime},
    {146, 146, "", FLType::Date, Effect::UsesCurrentDateTime},
    {147, 147, "", FLType::DateTime, Effect::UsesCurrentDateTime},
    {148, 150, "D", FLType::Number},
    {151, 151, "D | N", FLType::Number},
    {152, 152, "S", FLType::Number},
    {153, 157, "S", FLType::String},
    {158, 158, "S", FLType::Boolean},
    {162, 162, "NC", FLType::Boolean},
    {163, 163, "NC | N# N#", FLType::String, Effect::UsesToWords},
    {164, 164, "S N#", FLType::String},
    {165, 165, "S N | N", FLType::String},
    {167, 167, "N", FLType::String},
    {168, 168, "S S | N", FLType::Number},
    {169, 169, "S", FLType::String},
    {170, 171, "S N", FLType::String},
    {172, 172, "SA S | B N", FLType::StringArray},
    {173, 173, "S S S | N N N", FLType::String},
    {174, 174, "SA | S", FLType::String},
    {175, 175, "S | S N N", FLType::StringArray},
    {177, 177, "S S | N N", FLType::Number},
    {178, 178, "S", FLType::String},
    {179, 179, "S", FLType::Number},
    {180, 181, "N", FLType::String},
    {182, 183, "S", FLType::Number},
    {184, 184, "N", FLType::DateArray},
    {186, 212, "", FLType::DateRange, Effect::UsesCurrentDateTime},
};

struct LetterName {
    std::string_view name;
    FLCallChecker::Letter letter;
};

// Names are compared as whole tokens, not as prefixes, so "N", "NC" and "NCA" stay distinct in
// whatever order they are listed.
constexpr LetterName Letters[] = {
    {"N", FLCallChecker::Letter::Number},
    {"Cy", FLCallChecker::Letter::Currency},
    {"NC", FLCallChecker::Letter::NumberOrCurrency},
    {"B", FLCallChecker::Letter::Boolean},
    {"D", FLCallChecker::Letter::DateOrDateTime},
    {"T", FLCallChecker::Letter::TimeOrDateTime},
    {"S", FLCallChecker::Letter::String},
    {"X", FLCallChecker::Letter::AnyScalar},
    {"NCA", FLCallChecker::Letter::NumberOrCurrencyArray},
    {"DA", FLCallChecker::Letter::DateArray},
    {"NA", FLCallChecker::Letter::NumberArray},
    {"SA", FLCallChecker::Letter::StringArray},
};

// One argument of a signature.
struct Parameter {
    FLCallChecker::Letter letter = FLCallChecker::Letter::Number;
    // At most one of these two flags is set, because a token ends in a single mark.
    bool toDateTime = false;
    bool toInteger = false;
};

// Reads the signature text into its parameters and the count of the
// required ones; false for a text the table should not hold.
bool readSignature(std::string_view text, std::vector<Parameter>& parameters, size_t& required)
{
    // SIZE_MAX stands for "no bar seen yet". Zero could not serve, since a signature that begins
    // with the bar really requires no arguments.
    required = SIZE_MAX;
    while (!text.empty()) {
        const size_t space = text.find(' ');
        std::string_view token = text.substr(0, space);
        // Without a further space the token is the whole rest, and emptying the text ends the
        // loop.
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if (token == "|") {
            // The count so far is the required one: "| N" gives 0 of 1 and "N | B N" gives 1 of 3.
            required = parameters.size();
            continue;
        }
        Parameter parameter;
        // Reading the last character needs a token that is not empty, so signatures must separate
        // their tokens by exactly one space and not begin with one.
        if (token.back() == '>' || token.back() == '#') {
            parameter.toDateTime = token.back() == '>';
            parameter.toInteger = token.back() == '#';
            // The mark has to go before the lookup, which knows only bare letters: "DA>" becomes
            // "DA" with toDateTime set.
            token.remove_suffix(1);
        }
        bool known = false;
        for (const LetterName& letter : Letters) {
            if (letter.name == token) {
                parameter.letter = letter.letter;
                known = true;
            }
        }
        // An unknown letter refuses the whole signature, and the caller reports that as a bad
        // parse tree instead of checking against the default letter.
        if (!known)
            return false;
        parameters.push_back(parameter);
    }
    // Without a bar all parameters are required. An empty text gives no parameters and none
    // required, the signature of a function called without arguments.
    if (required == SIZE_MAX)
        required = parameters.size();
    return true;
}

bool isDateOrTimeType(FLValueType type)
{
    // Only the plain types match, not their ranges or arrays, so checkBoundTest passes the base
    // type.
    return type == FLType::Date || type == FLType::Time || type == FLType::DateTime;
}

} // namespace

// A false result has two meanings, told apart by found: if it is false, no row exists and no error
// was raised, and if it is true, the call broke its signature and the error has been raised.
bool FLCallChecker::checkBySignature(uint32_t id, bool& found)
{
    const Signature* signature = nullptr;
    for (const Signature& row : Signatures) {
        if (id >= row.first && id <= row.last)
            signature = &row;
    }
    found = signature != nullptr;
    if (!signature)
        return false;
    std::vector<Parameter> parameters;
    size_t required = 0;
    if (!readSignature(signature->arguments, parameters, required))
        return m_compiler.raise(CompilerError::BadParseTree, m_call);
    // Once this passes there are no more arguments than parameters, so the loop can index both by
    // the same number.
    if (!countArguments(required, parameters.size()))
        return false;
    for (size_t i = 0; i < m_arguments.size(); ++i) {
        if (!checkLetter(parameters[i].letter, m_arguments[i]))
            return false;
        // The letter is checked first, so only an argument already accepted as a date or date
        // array is converted.
        if (parameters[i].toDateTime && !m_checker.toDateTime(m_arguments[i].slot, false))
            return false;
        // The outcome is not tested: an argument that cannot become an integer constant stays as
        // it is and is still accepted.
        if (parameters[i].toInteger)
            ConvertToIntegerConstant(*m_arguments[i].node());
    }
    switch (signature->effect) {
    case Effect::UsesCurrentDateTime:
        m_compiler.m_flags.usesCurrentDateTime = 1;
        break;
    case Effect::UsesToWords:
        m_compiler.m_flags.usesToWords = 1;
        break;
    case Effect::RandomNumber:
        // A random number makes the formula depend on reading records, unless the formula is
        // already set to be evaluated before they are read.
        if (m_compiler.m_evaluationTime != FLEvaluationTime::BeforeReadingRecords)
            m_compiler.m_flags.readsRecords = 1;
        break;
    case Effect::None:
        break;
    }
    // For ResultOfFirst the type is read from the first argument, so a currency passed to function
    // 86 gives a currency.
    return result(signature->result == ResultOfFirst ? m_arguments[0].type() : signature->result);
}

// The first argument decides what the second may be. After a currency it may be a number or a
// currency and the result is a currency; after a number it must pass the Number letter and the
// result is a number.
bool FLCallChecker::checkRemainder()
{
    if (!countArguments(2, 2) || !checkLetter(Letter::NumberOrCurrency, m_arguments[0]))
        return false;
    if (m_arguments[0].type() == FLType::Currency)
        return checkLetter(Letter::NumberOrCurrency, m_arguments[1]) && result(FLType::Currency);
    return checkLetter(Letter::Number, m_arguments[1]) && result(FLType::Number);
}

// The first five arguments have fixed letters. The sixth may be a number or a boolean, and its
// type decides whether a seventh may follow.
bool FLCallChecker::checkVDB()
{
    if (!countArguments(5, 7))
        return false;
    const Letter leading[] = {Letter::NumberOrCurrency, Letter::NumberOrCurrency, Letter::Number, Letter::Number,
        Letter::Number};
    for (size_t i = 0; i < 5; ++i) {
        if (!checkLetter(leading[i], m_arguments[i]))
            return false;
    }
    if (m_arguments.size() > 5 && m_arguments[5].type() == FLType::Boolean) {
        // A boolean sixth argument is the no-switch flag and ends the call.
        if (m_arguments.size() > 6)
            return m_compiler.raise(CompilerError::NumberRequired, m_arguments[6].node());
        return result(FLType::Number);
    }
    // Reached with five arguments or with a sixth that is not boolean. The size tests come first
    // in each condition so that omitted arguments are never read.
    if (m_arguments.size() > 5 && !checkLetter(Letter::Number, m_arguments[5]))
        return false;
    if (m_arguments.size() > 6 && !checkLetter(Letter::Boolean, m_arguments[6]))
        return false;
    return result(FLType::Number);
}

bool FLCallChecker::checkFVSchedule()
{
    if (!countArguments(2, 2) || !checkLetter(Letter::NumberOrCurrency, m_arguments[0]))
        return false;
    // The type is compared directly instead of through a letter, and the error lies at the
    // function name, not at the argument.
    if (m_arguments[1].type() != FLType::NumberArray)
        return m_compiler.raise(CompilerError::NumberArrayRequired, m_call->getFirst());
    return result(FLType::Number);
}

// A range gets an ordinary boolean call, because its bounds are known only when it is evaluated.
// For a single value the answer is already known, so the call is replaced by a constant.
bool FLCallChecker::checkBoundTest(uint32_t id)
{
    if (!countArguments(1, 1))
        return false;
    const FLValueType type = m_arguments[0].type();
    const FLValueType base = BaseValueType(type);
    if (IsRangeValueType(type) && (IsNumberOrCurrencyValueType(base) || isDateOrTimeType(base)))
        return result(FLType::Boolean);
    // String ranges are kept apart from the others because functions 90 and 91 must also mark the
    // formula as comparing strings.
    if (type == FLType::StringRange || type == FLType::StringRangeArray) {
        if (id == 90 || id == 91)
            m_compiler.m_flags.comparesStrings = 1;
        return result(FLType::Boolean);
    }
    const bool scalar = IsNumberOrCurrencyValueType(base) || isDateOrTimeType(base) || base == FLType::String;
    if (!scalar || type == FLType::Boolean || type == FLType::BooleanArray)
        return m_compiler.raise(CompilerError::RangeableScalarRequired, m_arguments[0].node());
    // A single value has both bounds: the test is true whatever it holds.
    FLNodePtr constant;
    // The constant takes over the start and end of the call, so later errors about it point at the
    // text of the original call.
    if (FLParseTreeNode::makeBoolean(1, m_call->getStart(), m_call->getEnd(), constant) != 0)
        return m_compiler.raise(Status::MemoryFull, nullptr);
    constant->setValueType(FLType::Boolean);
    // The constant replaces the call in its slot, so its type was set on the new node directly.
    // Using result here would type the old call node instead.
    m_slot.put(std::move(constant));
    return true;
}

// Shared by two conversions that differ only in the result: id 117 gives a date and any other id a
// time.
bool FLCallChecker::checkDateConversion(uint32_t id)
{
    const FLValueType converted = id == 117 ? FLType::Date : FLType::Time;
    // Tested by hand because the permitted count depends on the first argument's type, which
    // cannot be read from an empty list.
    if (m_arguments.empty())
        return notEnough();
    const FLValueType first = m_arguments[0].type();
    if (first == FLType::Number) {
        if (!countArguments(1, 3))
            return false;
        // The count check lets two through, yet only one number or all three make sense, so two
        // are reported as too few.
        if (m_arguments.size() == 2)
            return notEnough();
        for (const Argument& argument : m_arguments) {
            if (!checkLetter(Letter::Number, argument))
                return false;
        }
        return result(converted);
    }
    // A dateTime or a string already holds the whole value, so nothing may follow it.
    if (first == FLType::DateTime || first == FLType::String)
        return countArguments(1, 1) && result(converted);
    return m_compiler.raise(CompilerError::DateTimeRequired, m_arguments[0].node());
}

// The first argument's type selects the form: numbers, a date with an optional time, or a single
// string.
bool FLCallChecker::checkDateTimeConversion()
{
    if (m_arguments.empty())
        return notEnough();
    const FLValueType first = m_arguments[0].type();
    if (first == FLType::Number) {
        if (!countArguments(1, 6))
            return false;
        const size_t count = m_arguments.size();
        // Numbers must come as 1, 3 or 6. Counts of 2, 4 and 5 stop partway through a group and
        // are reported as too few, while 7 has already failed the count above.
        if (count == 2 || count == 4 || count == 5)
            return notEnough();
        for (const Argument& argument : m_arguments) {
            if (!checkLetter(Letter::Number, argument))
                return false;
        }
        return result(FLType::DateTime);
    }
    if (first == FLType::Date) {
        if (!countArguments(1, 2))
            return false;
        // The second argument must be exactly a time. The error is chosen from the wanted and the
        // given type together.
        if (m_arguments.size() == 2 && m_arguments[1].type() != FLType::Time)
            return m_compiler.raise(FLTypeChecker::requiredTypeError(FLType::Time, m_arguments[1].type()),
                m_arguments[1].node());
        return result(FLType::DateTime);
    }
    if (first == FLType::String)
        return countArguments(1, 1) && result(FLType::DateTime);
    return m_compiler.raise(CompilerError::DateRequired, m_arguments[0].node());
}

bool FLCallChecker::checkDateTest()
{
    if (!countArguments(1, 1))
        return false;
    const FLValueType type = m_arguments[0].type();
    if (type == FLType::Number || type == FLType::String)
        return result(FLType::Boolean);
    // An array of an accepted type gets the error about a missing subscript, since one of its
    // elements would pass. Any other type is told that a string is required.
    const bool array = type == FLType::NumberArray || type == FLType::StringArray;
    return m_compiler.raise(array ? CompilerError::ArrayNotSubscripted : CompilerError::StringRequired,
        m_arguments[0].node());
}

bool FLCallChecker::checkToNumber(uint32_t id)
{
    if (!countArguments(1, 1))
        return false;
    const bool toNumber = id == 159;
    const FLValueType type = m_arguments[0].type();
    // Only arrays are reduced to their element type. A plain range keeps its own type, so it
    // cannot match an accepted scalar.
    const FLValueType scalar = IsArrayValueType(type) ? BaseValueType(type) : type;
    const bool accepted = scalar == FLType::Number || scalar == FLType::Currency || scalar == FLType::String
        || (toNumber && scalar == FLType::Boolean);
    if (accepted && !IsArrayValueType(type))
        return result(toNumber ? FLType::Number : FLType::Currency);
    // For id 159 a boolean array gets the subscript error, but for the currency conversion it gets
    // StringRequired, since a single boolean would not pass there either.
    const bool array = accepted && !IsRangeValueType(type);
    return m_compiler.raise(array ? CompilerError::ArrayNotSubscripted : CompilerError::StringRequired,
        m_arguments[0].node());
}

bool FLCallChecker::checkUBound()
{
    if (!countArguments(1, 1))
        return false;
    // Any array type passes, whatever its elements are, because the result does not depend on
    // them.
    if (!IsArrayValueType(m_arguments[0].type()))
        return m_compiler.raise(CompilerError::ArrayRequired, m_arguments[0].node());
    return result(FLType::Number);
}

bool FLCallChecker::checkIsBusinessDay()
{
    if (!countArguments(1, 1))
        return false;
    const FLValueType type = m_arguments[0].type();
    // Only a plain date passes; a dateTime is refused, not converted.
    if (type != FLType::Date)
        return m_compiler.raise(FLTypeChecker::requiredTypeError(FLType::Date, type), m_arguments[0].node());
    return result(FLType::Boolean);
}

bool FLCallChecker::checkColor()
{
    if (!countArguments(3, 3))
        return false;
    // Only the types are checked here, not whether the three numbers lie in a usable range.
    for (const Argument& argument : m_arguments) {
        if (!checkLetter(Letter::Number, argument))
            return false;
    }
    return result(FLType::Number);
}

// Callers pass at least one index. With an empty list common would stay None, which is no type for
// a result.
bool FLCallChecker::unify(const std::vector<size_t>& values, FLValueType& common)
{
    common = FLType::None;
    for (size_t index : values) {
        if (!m_checker.commonType(common, m_arguments[index].node()))
            return false;
    }
    // Conversion waits for a second pass because the common type is final only after every value
    // has been seen. Converting in the first pass could leave early values in a type that a later
    // one changes.
    for (size_t index : values) {
        if (!m_checker.convertTo(common, m_arguments[index].slot))
            return false;
    }
    return true;
}

bool FLCallChecker::checkChoose()
{
    constexpr size_t MostArguments = 1000;
    if (!countArguments(2, MostArguments) || !checkLetter(Letter::Number, m_arguments[0]))
        return false;
    std::vector<size_t> values;
    // Starts at 1 because argument 0 is the selector and takes no part in the common type. Four
    // arguments give the values 1, 2 and 3.
    for (size_t i = 1; i < m_arguments.size(); ++i)
        values.push_back(i);
    FLValueType common = FLType::None;
    return unify(values, common) && result(common);
}

bool FLCallChecker::checkIIf()
{
    if (!countArguments(3, 3) || !checkLetter(Letter::Boolean, m_arguments[0]))
        return false;
    FLValueType common = FLType::None;
    // The condition at index 0 is left out, so only the two alternatives have to agree on a type.
    return unify({1, 2}, common) && result(common);
}

bool FLCallChecker::checkSwitch()
{
    constexpr size_t MostArguments = 1000;
    // Indexes start at 0, so index 1000 is the first argument beyond the limit, and the error lies
    // there.
    if (m_arguments.size() > MostArguments)
        return tooMany(MostArguments);
    // Arguments come in pairs of condition and value, so an odd count means that the last
    // condition lacks its value.
    if (m_arguments.empty() || m_arguments.size() % 2 != 0)
        return notEnough();
    std::vector<size_t> values;
    // With four arguments the conditions are 0 and 2 and the values 1 and 3. The even count
    // checked above keeps i + 1 within the list.
    for (size_t i = 0; i < m_arguments.size(); i += 2) {
        if (!checkLetter(Letter::Boolean, m_arguments[i]))
            return false;
        values.push_back(i + 1);
    }
    FLValueType common = FLType::None;
    return unify(values, common) && result(common);
}

// Rewrites the call as an array literal and leaves its typing to the literal's own rule, so no
// arguments are counted here.
bool FLCallChecker::checkMakeArray()
{
    FLNodePtr array;
    // takeSecond moves the argument list out of the call into the new node, so the call no longer
    // holds its arguments after this.
    if (FLParseTreeNode::makeInner(NK_Array, m_call->getStart(), m_call->getEnd(), m_call->takeSecond(), nullptr,
            array)
        != 0)
        return m_compiler.raise(Status::MemoryFull, nullptr);
    // The reference is taken before the move below, which leaves the pointer empty while the node
    // itself lives on in the slot.
    FLParseTreeNode& literal = *array;
    // The entries describe arguments of the call, which has just given them up, so they are
    // dropped before the call is replaced.
    m_arguments.clear();
    m_slot.put(std::move(array));
    return m_checker.checkArrayLiteral(literal);
}
