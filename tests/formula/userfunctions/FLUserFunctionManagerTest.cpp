/*
 * Runs the user function manager against real library modules: arguments are built as pool values,
 * sent through the built-in function dispatch, and the results are compared as literals, amounts
 * or error codes. UserFunctionManagerTest keeps one initialised manager for each test, while
 * ManagerCopyTest points the search at other folders to try missing and damaged modules. The
 * loaded manager module is shared by the whole process, so a test that needs it unloaded unloads
 * it explicitly, in most cases after its own manager is gone. The tests of a first use check that
 * a manager set to wait loads the module only when a call needs it.
 */
#include "engines/ufmanager/UFManagerApi.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLBuiltInFunctionDispatch.h"
#include "formula/functions/FLFunctionCall.h"
#include "formula/services/FLFormulaEngines.h"
#include "formula/strings/UFStringSizeRequest.h"
#include "formula/userfunctions/FLUFLState.h"
#include "formula/userfunctions/UserFunctionErrors.h"
#include "formula/values/FLEvalValuePool.h"
#include "tests/formula/userfunctions/UserFunctionTestSupport.h"
#include "tests/formula/variables/VariableTestSupport.h"

#include <dlfcn.h>

#include <functional>
#include <memory>

using namespace reporttest;
using namespace userfunctiontest;
using namespace variabletest;

namespace {

// The same call id serves each library function; which function runs is decided by the index in
// the call environment.
constexpr uint16_t UserFunctionCallId = 344;

// Values come from m_pool. The arguments of a call are freed by call(), on failure too, while a
// result belongs to the test, which gives it back to the pool.
class UserFunctionManagerTest : public UserFunctionTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown. A manager that fails to
        // initialise is a fatal failure, so GoogleTest does not run the test's body.
        UserFunctionTest::SetUp();
        ASSERT_EQ(m_manager.initialize(0), Status::Ok);
    }

    // The manager terminates the module before the module goes.
    void TearDown() override
    {
        // Some tests have already reset the pointer, which makes this a reset of an empty one.
        m_owned.reset();
        UserFunctionTest::TearDown();
    }

    // Allocates a value of the kind and lets `fill` set its content; without a `fill` the content
    // stays as the pool gave it.
    FLEvalValue* make(uint32_t kind, const std::function<void(FLEvalValue&)>& fill = {})
    {
        FLEvalValue* value = nullptr;
        EXPECT_EQ(m_pool.allocValue(kind, 0, value), Status::Ok);
        if (fill)
            fill(*value);
        return value;
    }

    // Each bound gets a node of its own, even when both have the same content. The flags are
    // stored as given and not derived from the bounds, so a test can combine them freely.
    FLEvalValue* range(uint32_t boundKind, const std::function<void(FLEvalValue&)>& lower,
        const std::function<void(FLEvalValue&)>& upper, uint8_t flags)
    {
        FLEvalValue* value = make(FLEvalKind::Range);
        value->elementKind = boundKind;
        value->lower = make(boundKind, lower);
        value->upper = make(boundKind, upper);
        value->flags = flags;
        return value;
    }

    // For an array of ranges elementKind is Range and `rangeKind` names the kind of the bounds, as
    // in array(R, {range(N, ...)}, N); for other arrays it stays 0.
    FLEvalValue* array(uint32_t elementKind, std::initializer_list<FLEvalValue*> elements, uint32_t rangeKind = 0)
    {
        FLEvalValue* value = nullptr;
        // The count given here is also the number of element slots, which the loop below fills
        // exactly.
        EXPECT_EQ(m_pool.allocValue(FLEvalKind::Array, static_cast<uint16_t>(elements.size()), value), Status::Ok);
        value->elementKind = elementKind;
        value->elementRangeKind = rangeKind;
        uint16_t i = 0;
        for (FLEvalValue* element : elements)
            value->elements[i++] = element;
        return value;
    }

    // Calls the function with the arguments (freed after); the result, or
    // none with the error raised in `status`.
    FLEvalValue* call(const char16_t* name, std::vector<FLEvalValue*> arguments, uint32_t& status)
    {
        // An error left by an earlier call would otherwise be read as the outcome of this one.
        ClearCurrentError();
        // The call works on the vector's own storage, so the vector has to stay unchanged until
        // the call is done. The 3 is the start offset that results are later expected to carry.
        FLFunctionCall functionCall(m_pool, &m_interface, UserFunctionCallId, arguments.data(),
            static_cast<uint16_t>(arguments.size()), 3, 9);
        // Through the dispatch, as the interpreter makes a library call.
        FLCallEnvironment environment;
        environment.userFunctions = &m_manager;
        environment.userFunctionIndex = indexOf(m_manager, name);
        const uint16_t done = CallBuiltInFunction(functionCall, environment);
        // Takes the result out of the call object, so that it outlives this method.
        FLEvalValue* result = functionCall.takeResult();
        status = done ? 0 : GetCurrentError().getCode();
        // A result has to exist exactly when the call reports success: neither a value beside an
        // error nor a success without a value passes.
        EXPECT_EQ(done == 1, result != nullptr);
        // The arguments are gone once call() returns, so a test that compares with an argument has
        // to read it beforehand.
        for (FLEvalValue* argument : arguments)
            m_pool.freeValue(argument);
        return result;
    }

    // Answers the raw amount in hundredths, so a library function that returns 7 gives 700 here.
    // Without a result the answer is -1, beside the failed expectation on the status.
    double number(const char16_t* name, std::vector<FLEvalValue*> arguments = {})
    {
        uint32_t status = 0;
        FLEvalValue* result = call(name, std::move(arguments), status);
        EXPECT_EQ(status, Status::Ok);
        const double amount = result ? result->amount : -1;
        m_pool.freeValue(result);
        return amount;
    }

    // The amount is passed in hundredths: 4200 stands for 42.
    FLEvalValue* amount(uint32_t kind, double hundredths)
    {
        return make(kind, [=](FLEvalValue& v) { v.amount = hundredths; });
    }

    // Declared before m_manager because members are initialised in this order and the reference
    // binds to the object made here. After m_owned.reset() the reference must not be used; the
    // tests that reset it work with managers of their own.
    std::unique_ptr<FLUserFunctionManager> m_owned = std::make_unique<FLUserFunctionManager>();
    FLUserFunctionManager& m_manager = *m_owned;
    FLEvalValuePool m_pool;
    TestFormulaInterface m_interface;
};

TEST_F(UserFunctionManagerTest, EveryNodeTypeReachesTheLibraryAndComesBack)
{
    using Fill = std::function<void(FLEvalValue&)>;
    const Fill date = [](FLEvalValue& v) { v.date = 738000; };
    const Fill later = [](FLEvalValue& v) { v.date = 738100; };
    const Fill time = [](FLEvalValue& v) { v.time = 3600; };
    const Fill dateTime = [](FLEvalValue& v) {
        v.date = 738000;
        v.time = 60;
    };
    // Letters outside ASCII show that the text survives the way to the library and back.
    const Fill text = [](FLEvalValue& v) { v.text = u"Grüße"; };
    const Fill other = [](FLEvalValue& v) { v.text = u"zz"; };
    const Fill yes = [](FLEvalValue& v) { v.boolean = 1; };
    const Fill one = [](FLEvalValue& v) { v.amount = 150; };
    const Fill two = [](FLEvalValue& v) { v.amount = 275; };
    using K = uint32_t;
    const K N = FLEvalKind::Number, C = FLEvalKind::Currency, B = FLEvalKind::Boolean, D = FLEvalKind::Date,
            T = FLEvalKind::Time, DT = FLEvalKind::DateTime, S = FLEvalKind::String, R = FLEvalKind::Range;
    // The argument is a function and not a value, so each row allocates its values only when its
    // turn comes. A null `literal` stands for the fixed text 1.5.
    struct Case {
        const char16_t* function;
        std::function<FLEvalValue*()> argument;
        uint32_t nodeType;
        uint32_t resultKind;
        // The literal of the result; empty: the argument's own.
        const char* literal;
    };
    // Only the lower end is included, so the two ends differ and a swap of them would show in the
    // literal.
    const uint8_t open = FLRangeFlag::LowerIncluded;
    // The number in a function's name is not always the node type that arrives: Echo3 sees 2,
    // Echo10 sees 9, Echo17 sees 16 and Echo31 sees 30. Echo3 is also the row whose result kind
    // differs from its argument: a Number of 150 hundredths comes back as Currency, so the
    // argument's literal cannot serve as the expected one.
    const Case cases[] = {
        {u"Echo1", [&] { return make(N, one); }, 1, N, ""},
        {u"Echo2", [&] { return make(C, one); }, 2, C, ""},
        {u"Echo3", [&] { return make(N, one); }, 2, C, nullptr},
        {u"Echo5", [&] { return make(B, yes); }, 5, B, ""},
        {u"Echo6", [&] { return make(D, date); }, 6, D, ""},
        {u"Echo23", [&] { return make(T, time); }, 23, T, ""},
        {u"Echo24", [&] { return make(DT, dateTime); }, 24, DT, ""},
        {u"Echo7", [&] { return make(S, text); }, 7, S, ""},
        {u"Echo8", [&] { return range(N, one, two, open); }, 8, R, ""},
        {u"Echo9", [&] { return range(C, one, two, 0); }, 9, R, ""},
        {u"Echo10", [&] { return range(C, one, two, 3); }, 9, R, ""},
        {u"Echo13", [&] { return range(D, date, later, open); }, 13, R, ""},
        {u"Echo25", [&] { return range(T, time, time, 3); }, 25, R, ""},
        {u"Echo26", [&] { return range(DT, dateTime, dateTime, 1); }, 26, R, ""},
        {u"Echo14", [&] { return range(S, text, other, open); }, 14, R, ""},
        {u"Echo15", [&] { return array(N, {make(N, one), make(N, two)}); }, 15, FLEvalKind::Array, ""},
        {u"Echo16", [&] { return array(C, {make(C, two)}); }, 16, FLEvalKind::Array, ""},
        {u"Echo17", [&] { return array(C, {make(C, one)}); }, 16, FLEvalKind::Array, ""},
        {u"Echo19", [&] { return array(B, {make(B, yes), make(B)}); }, 19, FLEvalKind::Array, ""},
        {u"Echo20", [&] { return array(D, {make(D, date)}); }, 20, FLEvalKind::Array, ""},
        {u"Echo27", [&] { return array(T, {make(T, time)}); }, 27, FLEvalKind::Array, ""},
        {u"Echo28", [&] { return array(DT, {make(DT, dateTime)}); }, 28, FLEvalKind::Array, ""},
        {u"Echo21", [&] { return array(S, {make(S, text), make(S, other)}); }, 21, FLEvalKind::Array, ""},
        {u"Echo29", [&] { return array(R, {range(N, one, two, open)}, N); }, 29, FLEvalKind::Array, ""},
        {u"Echo30", [&] { return array(R, {range(C, one, two, 0)}, C); }, 30, FLEvalKind::Array, ""},
        {u"Echo31", [&] { return array(R, {range(C, two, two, 3)}, C); }, 30, FLEvalKind::Array, ""},
        {u"Echo32", [&] { return array(R, {range(D, date, later, 1)}, D); }, 32, FLEvalKind::Array, ""},
        {u"Echo33", [&] { return array(R, {range(T, time, time, 3)}, T); }, 33, FLEvalKind::Array, ""},
        {u"Echo34", [&] { return array(R, {range(DT, dateTime, dateTime, 2)}, DT); }, 34, FLEvalKind::Array, ""},
        {u"Echo35", [&] { return array(R, {range(S, text, other, 3), range(S, other, other, 0)}, S); }, 35,
            FLEvalKind::Array, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.function).ToUtf8());
        FLEvalValue* argument = c.argument();
        // Read before the call, which frees the argument.
        const CString expected = c.literal ? valueToLiteral(argument) : CString(u"1.5");
        uint32_t status = 0;
        FLEvalValue* result = call(c.function, {argument}, status);
        // Fatal, because the lines below go through the result's pointer.
        ASSERT_EQ(status, Status::Ok);
        EXPECT_EQ(result->kind, c.resultKind);
        EXPECT_EQ(valueToLiteral(result).ToUtf8(), expected.ToUtf8());
        // The result carries the call's span.
        EXPECT_EQ(result->start, 3u);
        m_pool.freeValue(result);
        // The library is asked in a second call which node type it saw in the first. The answer is
        // a Number, so type 15 reads as 1500.
        EXPECT_EQ(number(u"LastNodeType"), c.nodeType * 100.0);
    }
    EXPECT_EQ(m_pool.getFreeCount() > 0, true);
}

TEST_F(UserFunctionManagerTest, RangeFlagsReachTheLibraryWithTheIncludedBitsTurnedIntoExcludedBits)
{
    const auto one = [](FLEvalValue& v) { v.amount = 100; };
    struct Case {
        uint8_t formulaFlags;
        uint8_t libraryFlags;
    };
    // Formula flags say which ends are included, library flags which are excluded. With
    // NoLowerBound and UpperIncluded the lower included bit is clear, so the library gets
    // UF_RANGE_LOWER_EXCLUDED along with UF_RANGE_NO_LOWER. A closed range becomes 0, and 0
    // becomes both excluded bits.
    const Case cases[] = {
        {FLRangeFlag::Closed, 0},
        {0, UF_RANGE_LOWER_EXCLUDED | UF_RANGE_UPPER_EXCLUDED},
        {FLRangeFlag::NoLowerBound | FLRangeFlag::UpperIncluded, UF_RANGE_NO_LOWER | UF_RANGE_LOWER_EXCLUDED},
        {FLRangeFlag::NoUpperBound | FLRangeFlag::LowerIncluded, UF_RANGE_NO_UPPER | UF_RANGE_UPPER_EXCLUDED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formulaFlags);
        EXPECT_EQ(number(u"FlagsOf", {range(FLEvalKind::Number, one, one, c.formulaFlags)}), c.libraryFlags * 100.0);
    }
    // A library range with both ends excluded is a formula range with both
    // included bits clear.
    uint32_t status = 0;
    FLEvalValue* result = call(u"Echo8", {range(FLEvalKind::Number, one, one, 0)}, status);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->flags, 0);
    m_pool.freeValue(result);
    // A single value where a range is declared goes as a closed range.
    EXPECT_EQ(number(u"FlagsOf", {amount(FLEvalKind::Number, 100)}), 0);
}

TEST_F(UserFunctionManagerTest, ACallWithoutTheDeclaredArgumentsOrKindsIsRefused)
{
    struct Case {
        const char* what;
        const char16_t* function;
        std::function<std::vector<FLEvalValue*>()> arguments;
    };
    // The first row has too few arguments, the others one argument of the wrong shape or kind. All
    // of them end in the same error, so the trace text is what tells the rows apart.
    const Case cases[] = {
        {"two of three arguments", u"SizedStrings",
            [&] { return std::vector<FLEvalValue*>{amount(FLEvalKind::Number, 1), amount(FLEvalKind::Number, 1)}; }},
        {"a string for a number", u"Echo1", [&] { return std::vector<FLEvalValue*>{make(FLEvalKind::String)}; }},
        {"an array for a single value", u"Echo1",
            [&] { return std::vector<FLEvalValue*>{array(FLEvalKind::Number, {amount(FLEvalKind::Number, 1)})}; }},
        {"a range for a single value", u"Echo1", [&] {
             // The bounds are left unfilled, as it is the kind of the argument that is refused and
             // not its content.
             return std::vector<FLEvalValue*>{range(FLEvalKind::Number, {}, {}, 3)};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t status = 0;
        EXPECT_EQ(call(c.function, c.arguments(), status), nullptr);
        EXPECT_EQ(status, FormulaError::BadFormulaCode);
    }
    // More than a thousand elements.
    FLEvalValue* big = nullptr;
    // 1001 is the first count above the limit. Each slot gets a real number below, so the refusal
    // comes from the count and not from an empty element.
    ASSERT_EQ(m_pool.allocValue(FLEvalKind::Array, 1001, big), Status::Ok);
    big->elementKind = FLEvalKind::Number;
    for (uint16_t i = 0; i < 1001; ++i)
        big->elements[i] = amount(FLEvalKind::Number, i);
    uint32_t status = 0;
    EXPECT_EQ(call(u"Echo15", {big}, status), nullptr);
    EXPECT_EQ(status, FormulaError::BadFormulaCode);
}

TEST_F(UserFunctionManagerTest, ArrayResultsGetTheDefaultRoomOrWhatTheSizeCalculationAsks)
{
    uint32_t status = 0;
    // The function answers with the room it was given: 1000 and 255, read here as hundredths.
    FLEvalValue* room = call(u"CapacityGiven", {}, status);
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->count, 2);
    EXPECT_EQ(room->elements[0]->amount, 1000 * 100.0);
    EXPECT_EQ(room->elements[1]->amount, 255 * 100.0);
    m_pool.freeValue(room);

    FLEvalValue* strings = call(u"SizedStrings",
        {amount(FLEvalKind::Number, 0), amount(FLEvalKind::Number, 0), amount(FLEvalKind::Number, 0)}, status);
    ASSERT_NE(strings, nullptr);
    ASSERT_EQ(strings->count, 3);
    // The last string has to arrive whole, with all nine characters.
    EXPECT_EQ(strings->elements[2]->text, CString(u"ccccccccc"));
    m_pool.freeValue(strings);
}

TEST_F(UserFunctionManagerTest, AStringSizeRequestReachesTheLibrarysSizeCalculation)
{
    // The argument nodes form a linked list of locals, and the request points at its head, so both
    // nodes have to live until calculateSize has returned.
    UFSizeArgumentNode text = EmptySizeArgument();
    UFSizeArgumentNode count = EmptySizeArgument();
    text.next = &count;
    text.stringSize = 8;
    text.nodeType = UF_NODE_STRING;
    count.nodeType = UF_NODE_NUMBER;
    count.valueKind = UF_SIZE_VALUE_CONSTANT;
    // 500 hundredths are the count 5. The value is marked as a constant, so the size calculation
    // can use it before any call is made: 3 characters and 5 stars make 8.
    count.value.numbers[0] = 500;
    UFSizeRecord request = StringSizeRequest(&text);
    ASSERT_EQ(m_manager.calculateSize(indexOf(m_manager, u"Padded"), request), UF_OK);
    EXPECT_EQ(request.stringSize, 3 + 5) << "the text's 3 characters and 5 stars";
    // A function without a size calculation, and one past the last.
    EXPECT_NE(m_manager.calculateSize(indexOf(m_manager, u"Echo7"), request), UF_OK);
    // Indexes start at 0, so the number of functions is itself the first index that is refused.
    EXPECT_NE(m_manager.calculateSize(m_manager.getNUserFunctions(), request), UF_OK);
    // The call itself pads as the size calculation promised.
    uint32_t status = 0;
    FLEvalValue* abc = make(FLEvalKind::String, [](FLEvalValue& v) { v.text = u"abc"; });
    // 200 hundredths ask for 2 stars, so abc becomes abc**.
    FLEvalValue* padded = call(u"Padded", {abc, amount(FLEvalKind::Number, 200)}, status);
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(padded->text, CString(u"abc**"));
    m_pool.freeValue(padded);
}

TEST_F(UserFunctionManagerTest, LibraryCodesBecomeTheirFormulaErrors)
{
    struct Case {
        int32_t code;
        uint32_t id;
    };
    // The last two rows are codes without an error of their own; they fall back to BadFormulaCode.
    const Case cases[] = {
        {UF_ERROR_WITH_MESSAGE, 29329},
        {UF_MEMORY_FULL, Status::MemoryFull},
        {UF_STRING_TOO_LONG, 29319},
        {UF_DIVISION_BY_ZERO, FormulaError::DivisionByZero},
        {UF_ARRAY_SUBSCRIPT, 29321},
        {UF_STRING_SUBSCRIPT, 29320},
        {7, FormulaError::BadFormulaCode},
        {-2, FormulaError::BadFormulaCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The mapping is checked twice, directly here and below through a library function that
        // fails with the given code.
        EXPECT_EQ(UserFunctionErrorId(c.code), c.id);
        uint32_t status = 0;
        // The code travels as a Number and is therefore multiplied by 100: -1 is passed as -100.
        EXPECT_EQ(call(u"FailWith", {amount(FLEvalKind::Number, c.code * 100.0)}, status), nullptr);
        EXPECT_EQ(status, c.id);
    }
    // Code 0 is success and maps to no error.
    EXPECT_EQ(UserFunctionErrorId(0), 0u);
    // Code -1 carries the library's message.
    const uint16_t failWith = indexOf(m_manager, u"FailWith");
    // The message counts functions within the library, while the manager's index runs over all
    // libraries. Subtracting the index of Echo1 turns the one into the other.
    EXPECT_EQ(m_manager.getLibraryErrorMessage(failWith, -1).ToUtf8(),
        "test function " + std::to_string(failWith - indexOf(m_manager, u"Echo1")) + " failed with -1");
    uint32_t status = 0;
    EXPECT_EQ(call(u"FailWith", {amount(FLEvalKind::Number, -100)}, status), nullptr);
    // Through a real call the library's text has to end up in the current error; Find gives -1
    // when the text is absent.
    EXPECT_NE(GetCurrentError()->getMessage().Find(u"failed with -1"), -1);
}

TEST_F(UserFunctionManagerTest, JobsAreBracketedAndLibraryStatesSavedAndRestored)
{
    const uint16_t counter = indexOf(m_manager, u"NextCount");
    const uint16_t echo = indexOf(m_manager, u"Echo1");
    // Both functions belong to the same library, which is why a single state is expected below
    // although two functions are in use.
    m_manager.usingFunction(echo);
    m_manager.usingFunction(counter);
    EXPECT_EQ(m_manager.getUseCount(counter), 1);
    // The counter lives in the library and may already have counted other jobs, so only the
    // difference is checked: 100 hundredths for one more job.
    const double started = number(u"JobsStarted");
    ASSERT_EQ(m_manager.startJob(7), Status::Ok);
    EXPECT_EQ(number(u"JobsStarted"), started + 100);
    // The one library that keeps state, once.
    ASSERT_EQ(m_manager.getLibraryStates().getSize(), 1);
    EXPECT_EQ(m_manager.getLibraryStates().stateAt(0)->getLibraryName(), CString(u"xpltest"));

    // If this call gives n, the saved state is the one after n. The next call gives n + 1, and
    // after the restore the following call gives n + 1 again, which shows that the count went
    // back.
    const double first = number(u"NextCount");
    FLUFLStateList saved;
    ASSERT_EQ(m_manager.saveUFLStates(7, saved), Status::Ok);
    ASSERT_EQ(saved.getSize(), 1);
    EXPECT_EQ(saved.stateAt(0)->getStateSize(), 4u);
    EXPECT_EQ(number(u"NextCount"), first + 100);
    ASSERT_EQ(m_manager.restoreUFLStates(7, saved), Status::Ok);
    EXPECT_EQ(number(u"NextCount"), first + 100);

    // The job id the interface gives reaches the library.
    m_interface.jobId = 42;
    // The result does not matter; the call is made so that the library sees job 42, which LastJob
    // then gives as 4200.
    number(u"Echo1", {amount(FLEvalKind::Number, 1)});
    EXPECT_EQ(number(u"LastJob"), 4200);

    // RTLD_NOLOAD gives a handle to the copy that is already loaded, so the counter read here is
    // the one the manager's library changes.
    void* library = dlopen((userLibraryFolder() / "xpltest.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    auto jobsEnded = reinterpret_cast<uint32_t (*)()>(dlsym(library, "XplTestJobsEnded"));
    ASSERT_NE(jobsEnded, nullptr);
    // Read before endJob, so that exactly one more ended job can be expected after it.
    const uint32_t ended = jobsEnded();
    ASSERT_EQ(m_manager.endJob(7), Status::Ok);
    EXPECT_EQ(jobsEnded(), ended + 1);
    EXPECT_EQ(m_manager.getLibraryStates().getSize(), 0);
    // Each successful dlopen takes a reference. Keeping this one would leave the library loaded
    // after the manager lets go of it, and later tests in the process would find it still there.
    dlclose(library);

    // A state of a library the manager does not hold, or named with a
    // folder, is refused.
    FLUFLStateList foreign;
    ASSERT_TRUE(foreign.hold(new FLUFLState(u"../xpltest")));
    EXPECT_EQ(m_manager.restoreUFLStates(7, foreign), FormulaError::BadFormulaCode);
    // The refusal raised an error on purpose; it is cleared so that it does not stay current after
    // the test.
    ClearCurrentError();
}

// Whether the module of `path` is loaded in this process.
bool isLoadedModule(const std::filesystem::path& path)
{
    // With RTLD_NOLOAD dlopen only looks for the module and gives null when it is not loaded. A
    // handle found this way counts as a reference and is closed again, or the question itself
    // would keep the module in the process.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

TEST_F(UserFunctionManagerTest, TheModuleUnloadedWhileInitialisedLetsGoOfItsLibraries)
{
    // As at engine shut-down, the module goes before a manager that still
    // has it initialised can terminate it.
    const std::filesystem::path module = GetUserFunctionManagerDLL()->getPath().ToUtf8();
    const std::filesystem::path library = userLibraryFolder() / "xpltest.so";
    // Both modules have to be loaded at this point, otherwise the expectations at the end would
    // hold without any unloading.
    ASSERT_TRUE(isLoadedModule(module));
    ASSERT_TRUE(isLoadedModule(library));
    // m_owned is deliberately not reset first. TearDown destroys the manager later, when its
    // module is already gone.
    UnloadUserFunctionManagerDLL();
    EXPECT_FALSE(isLoadedModule(module));
    EXPECT_FALSE(isLoadedModule(library));
}

TEST_F(UserFunctionManagerTest, UsedFunctionsAreCollectedFromTheLibrariesAndTheRecord)
{
    m_manager.usingFunction(indexOf(m_manager, u"Echo7"));
    m_manager.incrementUseCount();
    // The record names libraries apart from the loaded ones: xplgone with one function and
    // xplempty with none.
    CSStringArray goneNames;
    ASSERT_TRUE(goneNames.add(u"Vanished"));
    UFUsedFunctionsInUFLArray recorded;
    ASSERT_TRUE(recorded.add(new UFUsedFunctionsInUFL(u"xplgone", goneNames)));
    ASSERT_TRUE(recorded.add(new UFUsedFunctionsInUFL(u"xplempty", CSStringArray())));
    ASSERT_EQ(m_manager.setUsedFunctions(recorded), Status::Ok);

    UFUsedFunctionsInUFLArray list;
    bool usesFunctions = false;
    ASSERT_EQ(m_manager.collectUsedFunctions(list, usesFunctions), Status::Ok);
    EXPECT_TRUE(usesFunctions);
    // The loaded library with a function in use comes first, then xplgone from the record. The
    // entry without functions is left out, so three candidates give two entries.
    ASSERT_EQ(list.getSize(), 2);
    EXPECT_EQ(list.getEntry(0)->getLibraryName(), CString(u"xpltest"));
    ASSERT_EQ(list.getEntry(0)->getFunctionNames().getSize(), 1);
    EXPECT_EQ(list.getEntry(0)->getFunctionNames().getAt(0), CString(u"Echo7"));
    EXPECT_EQ(list.getEntry(1)->getLibraryName(), CString(u"xplgone"));

    CString library;
    // Names are compared without regard to case: VANISHED finds the recorded Vanished.
    EXPECT_TRUE(m_manager.findLibraryOfFunction(u"VANISHED", library));
    EXPECT_EQ(library, CString(u"xplgone"));
    // Echo7 is in use and its library is loaded, yet it is not found: it is not among the recorded
    // names.
    EXPECT_FALSE(m_manager.findLibraryOfFunction(u"Echo7", library));
}

TEST_F(UserFunctionManagerTest, FunctionsAreDescribedByTheirLibraries)
{
    // The name is written in lower case on purpose; the look-up still finds Echo14.
    const uint16_t index = indexOf(m_manager, u"echo14");
    EXPECT_EQ(m_manager.getUserFunctionModuleName(index), CString(u"xpltest"));
    EXPECT_EQ(m_manager.getUserFunctionTemplate(index), CString(u"Any Echo14 (Any)"));
    EXPECT_EQ(m_manager.getUserFunctionText(index), CString(u"Answers its argument."));
    const UFFunctionInfo* info = m_manager.getFunctionInfo(index);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->returnType, UF_RETURN_STRING_RANGE);
    EXPECT_EQ(info->argumentTypes[0], 14u);
    // One past the last index is answered with null here and with an empty string below.
    EXPECT_EQ(m_manager.getFunctionInfo(m_manager.getNUserFunctions()), nullptr);
    EXPECT_EQ(m_manager.getUserFunctionText(m_manager.getNUserFunctions()), CString());
    uint16_t unknown = 0;
    EXPECT_FALSE(m_manager.lookUpFunction(u"NoSuchFunction", unknown));
    // The broken library gave nothing; the words library its one function.
    EXPECT_EQ(indexOf(m_manager, u"NumberInWords") < m_manager.getNUserFunctions(), true);
}

TEST_F(UserFunctionManagerTest, TheWordsLibraryTranslatesNumbers)
{
    EXPECT_EQ(m_manager.getWordsLibraryStatus(), 0);
    struct Case {
        double number;
        int32_t decimals;
        int32_t form;
        const char* words;
    };
    // The number is rounded to the decimals first: 0.5 with none becomes one, and 19.999 with two
    // becomes 20.00, whose fraction is still written as 00 / 100. The form chooses the case of the
    // letters: 0 lower case, 1 capitals at the start of words, 2 upper case throughout.
    const Case cases[] = {
        {123.45, 2, 0, "one hundred twenty-three and 45 / 100"},
        {-7, 0, 1, "Minus Seven"},
        {1002003, 0, 2, "ONE MILLION TWO THOUSAND THREE"},
        {0.5, 0, 0, "one"},
        {19.999, 2, 0, "twenty and 00 / 100"},
    };
    for (const Case& c : cases) {
        CString words;
        // Starts at a value other than 0, so that the 0 expected below must have been written by
        // the call.
        int32_t code = -5;
        ASSERT_TRUE(m_manager.translateNumberToWords(c.number, c.decimals, c.form, words, code));
        EXPECT_EQ(code, 0);
        EXPECT_EQ(words.ToUtf8(), c.words);
    }
    CString words;
    int32_t code = 0;
    // 3 is the first form past the three used above. It is refused with a code other than 0.
    EXPECT_FALSE(m_manager.translateNumberToWords(1, 0, 3, words, code));
    EXPECT_NE(code, 0);
    // The same words through the library's formula function.
    uint32_t status = 0;
    // The formula function takes its amounts in hundredths, so 4200 is 42, with 0 decimals.
    FLEvalValue* result = call(u"NumberInWords", {amount(FLEvalKind::Number, 4200), amount(FLEvalKind::Number, 0)},
        status);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->text, CString(u"forty-two"));
    m_pool.freeValue(result);
}

// A copy of the manager module in a folder of the test's, with `words` (a
// file of the fixtures, or none) as its words library.
class ManagerCopyTest : public UserFunctionTest {
protected:
    // The fixture file is stored as ufl/xplwords.so whatever its own folder. With null the ufl
    // folder is made but stays empty. The search folders are set only after the files are in
    // place, and a manager has to be initialised after that to use the copy.
    void useManagerCopy(const char* words)
    {
        const std::filesystem::path folder = m_folder.path() / "manager";
        std::filesystem::create_directories(folder / "ufl");
        std::filesystem::copy_file(testpaths::programFolder() / "ufmanager.so", folder / "ufmanager.so");
        if (words)
            std::filesystem::copy_file(fixtureFolder() / words, folder / "ufl" / "xplwords.so");
        SetUserFunctionManagerSearchFolders(CString::FromUtf8(folder.string()));
    }
};

TEST_F(ManagerCopyTest, AMissingOrDamagedWordsLibraryGivesItsStatus)
{
    struct Case {
        const char* words;
        int32_t status;
    };
    const Case cases[] = {{nullptr, UF_WORDS_LIBRARY_NOT_FOUND}, {"damagedwords/xplwords.so", UF_WORDS_LIBRARY_DAMAGED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The module is unloaded before its files are removed, so the next manager loads the new
        // copy and does not go on with the module of the previous row. The folder has to go as
        // well, because copy_file fails on a file that already exists.
        UnloadUserFunctionManagerDLL();
        std::filesystem::remove_all(m_folder.path() / "manager");
        useManagerCopy(c.words);
        FLUserFunctionManager manager;
        // The trouble with the words library does not fail the manager: initialising succeeds, and
        // the status is kept for whoever asks for words.
        ASSERT_EQ(manager.initialize(0), Status::Ok);
        EXPECT_EQ(manager.getWordsLibraryStatus(), c.status);
        CString words;
        int32_t code = 0;
        EXPECT_FALSE(manager.translateNumberToWords(1, 0, 0, words, code));
        // The translation gives the same status as its code, so a caller learns why there are no
        // words.
        EXPECT_EQ(code, c.status);
        // The user's libraries still serve.
        indexOf(manager, u"Echo1");
    }
}

TEST_F(ManagerCopyTest, AMissingOrBrokenManagerLeavesTheFormulaInterfaceWorking)
{
    struct Case {
        const char* what;
        std::filesystem::path folder;
        uint32_t status;
    };
    const Case cases[] = {
        {"not found", m_folder.path(), UserFunctionStatus::ManagerNotFound},
        {"an entry point missing", fixtureFolder() / "brokenmanager", UserFunctionStatus::ManagerDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unloading comes first, since a module still loaded from the fixture would hide that
        // the new folder has none that works.
        UnloadUserFunctionManagerDLL();
        SetUserFunctionManagerSearchFolders(CString::FromUtf8(c.folder.string()));
        FLUserFunctionManager manager;
        EXPECT_EQ(manager.initialize(0), c.status);
        EXPECT_FALSE(manager.isLoaded());
        // A load that failed half-way, as with the missing entry point, must not leave a module
        // behind.
        EXPECT_EQ(GetUserFunctionManagerDLL(), nullptr);

        // The engines load the module on its first use, which leaves the
        // current error as it found it.
        ClearCurrentError();
        // Starts at 1, so that the Ok expected below must have been written.
        uint32_t status = 1;
        TestFormulaInterface owner;
        std::unique_ptr<FormulaEngines> engines = CreateFormulaEngines(owner, 0, status);
        ASSERT_NE(engines, nullptr);
        EXPECT_EQ(status, Status::Ok);
        EXPECT_EQ(GetCurrentError().getCode(), Status::Ok);
        FLUserFunctionManager* functions = engines->getUserFunctionManager();
        // Asking for the status is itself a first use, so the failing load happens here. The next
        // line checks that the failure is only in the status and not in the current error.
        EXPECT_EQ(functions->getLoadStatus(), c.status);
        EXPECT_EQ(GetCurrentError().getCode(), Status::Ok);
        // Without a module the manager answers as one that has no functions, and jobs start and
        // end without an error, so a formula that needs no library can still run.
        EXPECT_EQ(functions->getNUserFunctions(), 0);
        EXPECT_EQ(functions->getWordsLibraryStatus(), UF_WORDS_LIBRARY_NOT_FOUND);
        EXPECT_EQ(functions->startJob(1), Status::Ok);
        EXPECT_EQ(functions->endJob(1), Status::Ok);
        EXPECT_NE(engines->getVariableManager(), nullptr);
    }
}

// A formula interface's engines load the manager module on their first
// need of it, not as they are made: a report whose formulas call no
// library function maps neither the module nor its libraries.
TEST_F(UserFunctionManagerTest, EnginesLoadTheModuleOnTheFirstLookUpNotWhenMade)
{
    // The fixture's own manager is initialised; the engines' is another.
    m_owned.reset();
    // Comes after the reset, so that the fixture's manager can still terminate the module it
    // initialised.
    UnloadUserFunctionManagerDLL();
    const std::filesystem::path library = userLibraryFolder() / "xpltest.so";
    uint32_t status = 1;
    TestFormulaInterface owner;
    std::unique_ptr<FormulaEngines> engines = CreateFormulaEngines(owner, 0, status);
    ASSERT_NE(engines, nullptr);
    EXPECT_EQ(status, Status::Ok);
    FLUserFunctionManager& functions = *engines->getUserFunctionManager();
    EXPECT_TRUE(functions.waitsForFirstUse());
    EXPECT_EQ(GetUserFunctionManagerDLL(), nullptr);
    EXPECT_FALSE(isLoadedModule(library));
    // Asking what is in use loads nothing while no module is loaded.
    UFUsedFunctionsInUFLArray list;
    // Starts as true, so that the false expected below must have been written.
    bool usesFunctions = true;
    ASSERT_EQ(functions.collectUsedFunctions(list, usesFunctions), Status::Ok);
    EXPECT_EQ(list.getSize(), 0);
    EXPECT_FALSE(usesFunctions);
    EXPECT_EQ(GetUserFunctionManagerDLL(), nullptr);

    // The look-up by name is the first use. The expectations before it show that nothing was
    // loaded and those after it that both the module and the library are.
    const uint16_t index = indexOf(functions, u"Echo1");
    EXPECT_FALSE(functions.waitsForFirstUse());
    EXPECT_TRUE(functions.isLoaded());
    ASSERT_NE(GetUserFunctionManagerDLL(), nullptr);
    EXPECT_TRUE(isLoadedModule(GetUserFunctionManagerDLL()->getPath().ToUtf8()));
    EXPECT_TRUE(isLoadedModule(library));
    EXPECT_EQ(functions.getLoadStatus(), Status::Ok);
    EXPECT_GT(functions.getNUserFunctions(), index);
    engines.reset();
}

TEST_F(UserFunctionManagerTest, EveryCallThatNeedsTheModuleLoadsItFirst)
{
    m_owned.reset();
    using Use = std::function<void(FLUserFunctionManager&)>;
    // Each row is one kind of call, tried on a manager that has loaded nothing yet. A call that
    // answered without loading would leave the manager waiting and fail the checks after it.
    const struct {
        const char* what;
        Use use;
    } uses[] = {
        {"the count of functions", [](FLUserFunctionManager& m) { EXPECT_GT(m.getNUserFunctions(), 0); }},
        {"a function's description", [](FLUserFunctionManager& m) { EXPECT_NE(m.getFunctionInfo(0), nullptr); }},
        {"a function's text", [](FLUserFunctionManager& m) { (void)m.getUserFunctionText(0); }},
        {"a function's template",
            [](FLUserFunctionManager& m) { EXPECT_FALSE(m.getUserFunctionTemplate(0).IsEmpty()); }},
        {"a function's library",
            [](FLUserFunctionManager& m) { EXPECT_FALSE(m.getUserFunctionModuleName(0).IsEmpty()); }},
        {"the words library", [](FLUserFunctionManager& m) { EXPECT_EQ(m.getWordsLibraryStatus(), 0); }},
        {"a job", [](FLUserFunctionManager& m) {
             // Starting the job is the first use here; the job is ended as well, so that none
             // stays open when the manager goes.
             EXPECT_EQ(m.startJob(3), Status::Ok);
             EXPECT_EQ(m.endJob(3), Status::Ok);
         }},
        {"the load's status", [](FLUserFunctionManager& m) { EXPECT_EQ(m.getLoadStatus(), Status::Ok); }},
    };
    for (const auto& use : uses) {
        SCOPED_TRACE(use.what);
        // Each row starts without a module. The manager of the previous row was destroyed at the
        // end of its turn, so nothing still uses what is unloaded.
        UnloadUserFunctionManagerDLL();
        FLUserFunctionManager manager;
        // Only notes that the manager is to load later; the two checks below show that it waits
        // and that no module has come in.
        manager.initializeOnFirstUse(0);
        EXPECT_TRUE(manager.waitsForFirstUse());
        EXPECT_EQ(GetUserFunctionManagerDLL(), nullptr);
        use.use(manager);
        EXPECT_FALSE(manager.waitsForFirstUse());
        EXPECT_TRUE(manager.isLoaded());
        EXPECT_NE(GetUserFunctionManagerDLL(), nullptr);
    }
}

// A library function's name may name no formula once a formula interface
// is set up, as when its engines loaded the module as they were made.
TEST_F(UserFunctionManagerTest, ALibraryFunctionsNameIsKnownOnceAnInterfaceIsSetUp)
{
    m_owned.reset();
    UnloadUserFunctionManagerDLL();
    // With no manager waiting and no module loaded, the question is answered with false and loads
    // nothing.
    EXPECT_FALSE(IsLoadedUserFunctionName(u"Echo1"));
    EXPECT_EQ(GetUserFunctionManagerDLL(), nullptr);
    uint32_t status = 1;
    TestFormulaInterface owner;
    std::unique_ptr<FormulaEngines> engines = CreateFormulaEngines(owner, 0, status);
    ASSERT_NE(engines, nullptr);
    EXPECT_EQ(GetUserFunctionManagerDLL(), nullptr);
    // The engines' manager is still waiting, so this question makes it load the module. The name
    // is found without regard to case.
    EXPECT_TRUE(IsLoadedUserFunctionName(u"ECHO1"));
    EXPECT_FALSE(IsLoadedUserFunctionName(u"NoSuchFunction"));
    EXPECT_FALSE(engines->getUserFunctionManager()->waitsForFirstUse());
    engines.reset();
    // A manager gone while it waited is forgotten by the question.
    UnloadUserFunctionManagerDLL();
    {
        // Destroyed at the end of the block while it still waits. The question after it must
        // neither reach this manager nor load the module on its behalf.
        FLUserFunctionManager gone;
        gone.initializeOnFirstUse(0);
    }
    EXPECT_FALSE(IsLoadedUserFunctionName(u"Echo1"));
    EXPECT_EQ(GetUserFunctionManagerDLL(), nullptr);
}

TEST_F(ManagerCopyTest, AFirstUseWithoutTheModuleLeavesTheErrorItFound)
{
    UnloadUserFunctionManagerDLL();
    // This folder holds no manager module, so the first use is bound to fail.
    SetUserFunctionManagerSearchFolders(CString::FromUtf8(m_folder.path().string()));
    FLUserFunctionManager manager;
    manager.initializeOnFirstUse(0);
    // Clears the current error and then raises an unrelated one, which stands for an error that
    // the caller has not yet dealt with.
    ClearCurrentError();
    (void)ReportError(Status::InvalidTlvRecord);
    uint16_t index = 7;
    EXPECT_FALSE(manager.lookUpFunction(u"Echo1", index));
    // The failed load must not replace the earlier error; the reason for the failure is found in
    // getLoadStatus instead.
    EXPECT_EQ(GetCurrentError().getCode(), Status::InvalidTlvRecord);
    // A failed attempt counts as the first use, so the manager no longer waits although it is not
    // loaded.
    EXPECT_FALSE(manager.waitsForFirstUse());
    EXPECT_FALSE(manager.isLoaded());
    EXPECT_EQ(manager.getLoadStatus(), UserFunctionStatus::ManagerNotFound);
    EXPECT_EQ(manager.getNUserFunctions(), 0);
    ClearCurrentError();
}

} // namespace
