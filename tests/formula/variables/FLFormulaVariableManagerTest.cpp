/*
 * Exercises formula variable managers and sets from creation to release, and through the record
 * and legacy stored forms. A variable is made by a manager, found again by name, scope and, for a
 * local, owner, and leaves when its last use and hold are gone. Shared variables climb from a
 * subreport's manager to the outermost one, while globals and locals stay where they were made.
 * The storing tests compare exact bytes and then read them back; the loading tests feed hand-built
 * records and legacy objects, both well formed and not. The fixture's two linked managers are the
 * starting state for all but the set test.
 */
#include "formula/services/FLFormulaEngines.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "formula/variables/FLFormulaVariableSet.h"
#include "tests/formula/variables/VariableTestSupport.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;
using namespace variabletest;

namespace {

// Hears what a variable tells its dependants.
class Listener : public CSObject {
public:
    // Only the latest sender and hint are kept, so the call count is what shows whether a notice
    // came at all, or came twice.
    void update(CSObject* sender, int32_t hint, void*) override
    {
        lastSender = sender;
        lastHint = hint;
        ++calls;
    }
    CSObject* lastSender = nullptr;
    int32_t lastHint = 0;
    int calls = 0;
};

// A main report's manager and a subreport's whose interface names it.
class VariableManagerTest : public ReportTest {
protected:
    VariableManagerTest() : m_main(&m_mainInterface), m_sub(&m_subInterface)
    {
        // Only the subreport's interface names a main manager. The main report's own interface
        // keeps null there, and that null is what ends the climb from m_sub at m_main.
        m_subInterface.mainManager = &m_main;
    }

    // Gives the bytes of the manager's records followed by the sentinel. A failing store returns
    // its status at once, so no sentinel is written after a half-finished manager.
    Bytes stored(FLFormulaVariableManager& manager)
    {
        return writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
            uint32_t status = manager.store(archive);
            return status ? status : writeSentinel(archive);
        });
    }

    // The interfaces stand before the managers because members are built in this order and
    // destroyed in reverse: each manager is given a pointer to an interface that already exists
    // and outlives it.
    TestFormulaInterface m_mainInterface;
    TestFormulaInterface m_subInterface;
    FLFormulaVariableManager m_main;
    FLFormulaVariableManager m_sub;
    TestReport m_report;
};

TEST_F(VariableManagerTest, ASharedVariableMadeInASubreportLivesInTheMainReport)
{
    // The request goes to m_sub, but the shared scope sends it through mainManager to m_main, so
    // the counts below are 1 there and 0 here.
    FLFormulaVariable* shared = m_sub.createVariable(u"Total", FLType::Number, FLVariableScope::Shared, nullptr);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->getManager(), &m_main);
    EXPECT_EQ(m_main.countVariables(false), 1);
    EXPECT_EQ(m_sub.countVariables(false), 0);
    // Found from both, without regard to case.
    EXPECT_EQ(m_sub.findVariable(u"TOTAL", FLVariableScope::Shared, nullptr), shared);
    EXPECT_EQ(m_main.findVariable(u"total", FLVariableScope::Shared, nullptr), shared);
    // Another scope of the same name is another variable.
    EXPECT_EQ(m_sub.findVariable(u"Total", FLVariableScope::Global, nullptr), nullptr);
    // m_sub holds no variable at this point, so a yes to either question has to come from the main
    // report's manager.
    EXPECT_TRUE(m_sub.hasSharedVariable(u"total"));
    EXPECT_TRUE(m_sub.isNonLocalVariableName(u"Total"));

    // A global of the subreport stays there and is no shared name.
    FLFormulaVariable* global = m_sub.createVariable(u"Count", FLType::Number, FLVariableScope::Global, nullptr);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->getManager(), &m_sub);
    // The name is refused although m_sub itself owns a global Count. For a subreport, only what
    // the main report's manager holds makes a name non-local.
    EXPECT_FALSE(m_sub.isNonLocalVariableName(u"Count"));
    EXPECT_EQ(m_main.findVariable(u"Count", FLVariableScope::Global, nullptr), nullptr);
}

TEST_F(VariableManagerTest, TheClimbGoesThroughEveryLevelAndStopsAtAManagerNamingItself)
{
    TestFormulaInterface innerInterface;
    FLFormulaVariableManager inner(&innerInterface);
    // Makes a chain of three: inner names m_sub, which names m_main. Stopping after one step would
    // give m_sub.
    innerInterface.mainManager = &m_sub;
    EXPECT_EQ(inner.getOutermostManager(), &m_main);
    // Until now the climb ended because m_main named nobody. Here it names itself, and a climb
    // that stopped only at null would go round for ever.
    m_mainInterface.mainManager = &m_main;
    EXPECT_EQ(inner.getOutermostManager(), &m_main);
    EXPECT_EQ(m_main.getOutermostManager(), &m_main);
}

TEST_F(VariableManagerTest, LocalVariablesOfTwoFormulasAreTwoVariables)
{
    RDFormulaFieldDefinition* first = m_report.addFormula(u"First");
    RDFormulaFieldDefinition* second = m_report.addFormula(u"Second");
    FLFormulaVariable* a = m_main.createVariable(u"x", FLType::String, FLVariableScope::Local, first);
    // The names differ only in case and so count as equal; the owning formula alone keeps the two
    // variables apart.
    FLFormulaVariable* b = m_main.createVariable(u"X", FLType::Number, FLVariableScope::Local, second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(m_main.findVariable(u"x", FLVariableScope::Local, second), b);
    EXPECT_EQ(m_main.findVariable(u"x", FLVariableScope::Local, first), a);
    // A local can't be found without its owner: null doesn't mean any formula, although two
    // variables named x exist.
    EXPECT_EQ(m_main.findVariable(u"x", FLVariableScope::Local, nullptr), nullptr);
    // Only a local keeps its owner.
    FLFormulaVariable* global = m_main.createVariable(u"g", FLType::Number, FLVariableScope::Global, first);
    EXPECT_EQ(global->getOwner(), nullptr);
    // Two locals are called x, yet neither makes the name non-local; the global g does, and is
    // found as G.
    EXPECT_FALSE(m_main.isNonLocalVariableName(u"x"));
    EXPECT_TRUE(m_main.isNonLocalVariableName(u"G"));
}

// Names are filed by their plain form; a name of other characters may
// still equal a plain one under the locale, and the first made is found.
TEST_F(VariableManagerTest, AVariableIsFoundByAnyNameTheLocaleCallsEqual)
{
    // The order of creation matters from here on. The ligature name equals "fix" under the locale
    // and is made before it, so a search for FIX must give this one.
    FLFormulaVariable* ligature = m_main.createVariable(u"\uFB01x", FLType::Number, FLVariableScope::Global, nullptr);
    FLFormulaVariable* total = m_main.createVariable(u"Total", FLType::Number, FLVariableScope::Global, nullptr);
    // Creating a second global of an equal name is not refused. It stays hidden behind the first
    // until that one is removed.
    FLFormulaVariable* later = m_main.createVariable(u"TOTAL", FLType::Number, FLVariableScope::Global, nullptr);
    FLFormulaVariable* accented = m_main.createVariable(u"caf\u00E9", FLType::Number, FLVariableScope::Global, nullptr);
    FLFormulaVariable* fix = m_main.createVariable(u"fix", FLType::Number, FLVariableScope::Global, nullptr);
    const struct {
        const char16_t* name;
        FLFormulaVariable* found;
    } cases[] = {
        {u"total", total},    {u"tOtAl", total},         {u"CAF\u00C9", accented}, {u"cafe", nullptr},
        {u"FIX", ligature},   {u"\uFB01X", ligature},     {u"fi", nullptr},         {u"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.name)));
        EXPECT_EQ(m_main.findVariable(c.name, FLVariableScope::Global, nullptr), c.found);
        // The name check has to agree with the lookup for each name, including the empty one,
        // which matches nothing.
        EXPECT_EQ(m_main.isNonLocalVariableName(c.name), c.found != nullptr);
    }
    // Removing the first-made variable of each equal pair must uncover the second: total gives way
    // to later, and the ligature to fix. A name lookup that kept only one entry for equal names
    // would lose them.
    m_main.removeVariable(total);
    m_main.removeVariable(ligature);
    EXPECT_EQ(m_main.findVariable(u"total", FLVariableScope::Global, nullptr), later);
    EXPECT_EQ(m_main.findVariable(u"FIX", FLVariableScope::Global, nullptr), fix);
    EXPECT_EQ(m_main.findVariable(u"Total", FLVariableScope::Shared, nullptr), nullptr) << "another scope";
}

TEST_F(VariableManagerTest, CountingAndIndexingSkipLocalsWhenAsked)
{
    RDFormulaFieldDefinition* owner = m_report.addFormula(u"Owner");
    // The local is made first so that leaving it out shifts the positions of both others.
    FLFormulaVariable* local = m_main.createVariable(u"l", FLType::Number, FLVariableScope::Local, owner);
    FLFormulaVariable* shared = m_main.createVariable(u"s", FLType::Number, FLVariableScope::Shared, nullptr);
    FLFormulaVariable* global = m_main.createVariable(u"g", FLType::Date, FLVariableScope::Global, nullptr);
    struct Case {
        bool nonLocalOnly;
        int32_t count;
        FLFormulaVariable* at0;
        FLFormulaVariable* at1;
        FLFormulaVariable* at2;
        int32_t indexOfLocal;
        int32_t indexOfGlobal;
    };
    // With locals left out the positions close up: shared moves from 1 to 0 and global from 2 to
    // 1, position 2 becomes null, and the local's own index is -1.
    const Case cases[] = {
        {false, 3, local, shared, global, 0, 2},
        {true, 2, shared, global, nullptr, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nonLocalOnly);
        EXPECT_EQ(m_main.countVariables(c.nonLocalOnly), c.count);
        EXPECT_EQ(m_main.variableAt(0, c.nonLocalOnly), c.at0);
        EXPECT_EQ(m_main.variableAt(1, c.nonLocalOnly), c.at1);
        EXPECT_EQ(m_main.variableAt(2, c.nonLocalOnly), c.at2);
        // A negative position gives null, just as one past the end does.
        EXPECT_EQ(m_main.variableAt(-1, c.nonLocalOnly), nullptr);
        EXPECT_EQ(m_main.indexOfVariable(local, c.nonLocalOnly), c.indexOfLocal);
        EXPECT_EQ(m_main.indexOfVariable(global, c.nonLocalOnly), c.indexOfGlobal);
    }
}

TEST_F(VariableManagerTest, AVariableGoesWhenItsLastUseOrHoldIsReleased)
{
    FLFormulaVariable* variable = m_main.createVariable(u"v", FLType::Number, FLVariableScope::Global, nullptr);
    Listener state;
    // A result above -1 means the listener was registered; without that the call counts below
    // would prove nothing.
    ASSERT_GT(variable->addDependent(&state), -1);
    variable->addUse();
    variable->addHold();
    // Uses drop from 1 to 0 while one hold remains. The two are counted apart, and both must reach
    // zero before the variable goes.
    variable->releaseUse();
    // Still held: kept.
    EXPECT_EQ(m_main.countVariables(false), 1);
    EXPECT_EQ(state.calls, 0);
    // The new use is taken before the hold is released. In the other order both counts would be
    // zero for a moment and the variable would go too early.
    variable->addUse();
    variable->releaseHold();
    EXPECT_EQ(m_main.countVariables(false), 1);
    // Now uses and holds are both zero: the manager drops the variable and its dependant hears of
    // it exactly once.
    variable->releaseUse();
    EXPECT_EQ(m_main.countVariables(false), 0);
    EXPECT_EQ(state.calls, 1);
    EXPECT_EQ(state.lastHint, FLFormulaVariable::DestroyedHint);
    EXPECT_EQ(state.lastSender, static_cast<CSObject*>(variable));
}

TEST_F(VariableManagerTest, TimeCountsGoUpAndDownButNeverBelowZero)
{
    FLFormulaVariable* variable = m_main.createVariable(u"v", FLType::Number, FLVariableScope::Global, nullptr);
    // True adds one and false takes one away, with a separate count for each evaluation time.
    // Reading goes 0, 1, 2 here and back to 1 below, leaving the others alone.
    variable->adjustUseCountBeforeReading(true);
    variable->adjustUseCountWhileReading(true);
    variable->adjustUseCountWhileReading(true);
    // This count is still 0, so taking one away must leave it at 0 and not at -1.
    variable->adjustUseCountWhilePrinting(false);
    EXPECT_EQ(variable->getUsedBeforeReading(), 1);
    EXPECT_EQ(variable->getUsedWhileReading(), 2);
    EXPECT_EQ(variable->getUsedWhilePrinting(), 0);
    variable->adjustUseCountWhileReading(false);
    EXPECT_EQ(variable->getUsedWhileReading(), 1);
}

TEST_F(VariableManagerTest, OnlySharedAndGlobalVariablesAreStoredInTheirByteLayout)
{
    RDFormulaFieldDefinition* owner = m_report.addFormula(u"Owner");
    ASSERT_NE(m_main.createVariable(u"Ab", FLType::Currency, FLVariableScope::Global, nullptr), nullptr);
    // Locals are placed between and after the variables that are stored, so skipping them must
    // disturb neither the count nor the order.
    ASSERT_NE(m_main.createVariable(u"x", FLType::Number, FLVariableScope::Local, owner), nullptr);
    ASSERT_NE(m_main.createVariable(u"Ré", FLType::StringArray, FLVariableScope::Shared, nullptr), nullptr);
    ASSERT_NE(m_main.createVariable(u"y", FLType::Number, FLVariableScope::Local, owner), nullptr);
    // Four variables exist but the head counts two, so the count has to leave out locals just as
    // the writing does. Each variable's length covers its name with the closing zero, its type and
    // its scope: 5 bytes for "Ab", and 6 for "Ré" because é takes two bytes in UTF-8.
    const Bytes expected = {
        0x41, 0x16, 0x02, 0x00, 0x02, // 278: two variables
        0x41, 0x18, 0x05, 'A', 'b', 0x00, 0x02, 0x01, // 280: "Ab", currency, global
        0x41, 0x18, 0x06, 'R', 0xC3, 0xA9, 0x00, 0x15, 0x00, // 280: "Ré", string array, shared
        0x41, 0x17, 0x00, // 279
        0x42, 0x58, 0x02, 0xBE, 0xEF, // the sentinel
    };
    EXPECT_EQ(stored(m_main), expected);
}

TEST_F(VariableManagerTest, StoredVariablesReadBackInOrderWithTheirScopes)
{
    ASSERT_NE(m_main.createVariable(u"First", FLType::DateRange, FLVariableScope::Shared, nullptr), nullptr);
    ASSERT_NE(m_main.createVariable(u"Second", FLType::Boolean, FLVariableScope::Global, nullptr), nullptr);
    const Bytes bytes = stored(m_main);
    FLFormulaVariableManager read(&m_mainInterface);
    auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
    ASSERT_EQ(read.load(*reader), Status::Ok);
    // Finding the sentinel next shows that the load consumed its own records through the end
    // record and nothing beyond.
    expectSentinel(*reader);
    ASSERT_EQ(read.countVariables(false), 2);
    EXPECT_EQ(read.variableAt(0, false)->getName(), CString(u"First"));
    EXPECT_EQ(read.variableAt(0, false)->getValueType(), FLType::DateRange);
    EXPECT_EQ(read.variableAt(0, false)->getScope(), FLVariableScope::Shared);
    EXPECT_EQ(read.variableAt(1, false)->getValueType(), FLType::Boolean);
    EXPECT_EQ(read.variableAt(1, false)->getScope(), FLVariableScope::Global);
    // Variables read from an archive belong to the manager that read them, not to the one that
    // stored them.
    EXPECT_EQ(read.variableAt(1, false)->getManager(), &read);
    // Storing what was read must give the same bytes again, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(stored(read), bytes);
}

// Records 278 to 280 as a writer might have laid them out, with or without
// the scope, and with the given count and value type.
Bytes handWrittenVariableRecords(uint16_t count, uint16_t valueType, bool withScope, uint16_t scope)
{
    return writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
        // The first status other than zero is carried through the rest of the chain: later writes
        // are skipped and the caller gets the original failure.
        uint32_t status = archive.beginRecord(FLFormulaVariableManager::HeadTag, 0x700, 1);
        // The count is written as given, while exactly one variable record follows. That is how a
        // test can claim more variables than are there.
        status = status ? status : archive.writeWord(count);
        status = status ? status : archive.endRecord();
        status = status ? status : archive.beginRecord(FLFormulaVariable::RecordTag, 0x700, 1);
        status = status ? status : archive.writeString(u"v");
        status = status ? status : archive.writePackedWord(static_cast<uint32_t>(valueType));
        if (withScope)
            status = status ? status : archive.writePackedWord(static_cast<uint32_t>(scope));
        status = status ? status : archive.endRecord();
        status = status ? status : archive.beginRecord(FLFormulaVariableManager::EndTag, 0x700, 1);
        return status ? status : archive.endRecord();
    });
}

TEST_F(VariableManagerTest, ReadingChecksCountsTypesAndScopes)
{
    // The expected number of variables applies to failed loads too; readScope is compared only
    // when the load succeeds, so failing rows leave it 0.
    struct Case {
        const char* what;
        uint16_t count;
        uint16_t valueType;
        bool withScope;
        uint16_t scope;
        uint32_t status;
        int32_t variables;
        uint32_t readScope;
    };
    // With a count of 5 the first variable is read and kept, then the end record stands where the
    // second should be, so the load fails with one variable in place. A record with a bad type or
    // scope adds none. Scope 2 is a valid local scope, but locals may not come from an archive.
    const Case cases[] = {
        {"no scope is global", 1, FLType::Time, false, 0, Status::Ok, 1, FLVariableScope::Global},
        {"shared", 1, FLType::Time, true, 0, Status::Ok, 1, FLVariableScope::Shared},
        {"more counted than stored", 5, FLType::Time, true, 0, Status::TslvRecordNotFound, 1, 0},
        {"a local", 1, FLType::Time, true, 2, Status::InvalidTlvRecord, 0, 0},
        {"an unknown scope", 1, FLType::Time, true, 9, Status::InvalidTlvRecord, 0, 0},
        {"no type", 1, 0, true, 1, Status::InvalidTlvRecord, 0, 0},
        {"an unassigned type", 1, FLType::Unassigned, true, 1, Status::InvalidTlvRecord, 0, 0},
        {"a type past the table", 1, FLType::Unknown, true, 1, Status::InvalidTlvRecord, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A manager without an interface has nobody to climb to, so even the shared variable is
        // counted in this one.
        FLFormulaVariableManager read(nullptr);
        auto reader = readerOf(ArchiveKind::plain, nullptr, handWrittenVariableRecords(c.count, c.valueType, c.withScope, c.scope));
        EXPECT_EQ(read.load(*reader), c.status);
        // Stops the row on a wrong count, so the access to variable 0 below is not made on an
        // empty manager.
        ASSERT_EQ(read.countVariables(false), c.variables);
        if (c.status == Status::Ok) {
            EXPECT_EQ(read.variableAt(0, false)->getScope(), c.readScope);
        }
        // A refused row may leave a current error behind, which must not reach the next row.
        ClearCurrentError();
    }
}

// The legacy form of a manager object holding two variables, written as
// the framework archive lays out objects: the reader numbers the manager's
// class 1, the manager 2, the variable class 3 and the variables 4 and 5.
// `managerReference` is what the second variable names as its manager and
// `version` its version word.
LegacyBytes legacyManager(uint16_t managerReference, uint16_t version)
{
    // The arguments are captured by value, so the writing code doesn't depend on this function's
    // parameters still existing when it runs.
    return LegacyBytes([=](CSArchive& archive) {
        uint32_t status = archive.writeClassSafe(RUNTIME_CLASS(FLFormulaVariableManager));
        // The number of variables that follow in the array.
        status = status ? status : archive.writeLongSafe(2);
        status = status ? status : archive.writeClassSafe(RUNTIME_CLASS(FLFormulaVariable));
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0x500));
        // The first variable refers back to its manager by object number 2, so the manager isn't
        // written again inside it.
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(2));
        status = status ? status : archive.writeStringSafe(u"Kept");
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(FLType::String));
        // The high bit marks a reference to a class already met: 0x8000 | 3 is 0x8003, the
        // variable class written in full before the first variable.
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0x8000 | 3));
        status = status ? status : archive.writeWordSafe(version);
        status = status ? status : archive.writeWordSafe(managerReference);
        status = status ? status : archive.writeStringSafe(u"Other");
        // The variable ends with its type. This form carries no scope, so the reader has to supply
        // one.
        return status ? status : archive.writeWordSafe(static_cast<uint16_t>(FLType::DateTime));
    });
}

TEST_F(VariableManagerTest, TheLegacyFormReadsTheVariableArrayIntoTheEngines)
{
    // The well-formed case: the second variable also names object 2 as its manager and has the
    // same version as the first.
    LegacyBytes legacy = legacyManager(2, 0x500);
    uint32_t status = 0;
    std::unique_ptr<FormulaEngines> engines = CreateFormulaEngines(m_mainInterface, 0, status);
    ASSERT_EQ(status, Status::Ok);
    ASSERT_NE(engines, nullptr);
    EXPECT_EQ(legacy.read([&](CSArchive& archive) { return engines->loadLegacyVariables(archive); }), Status::Ok);
    FLFormulaVariableManager* manager = engines->getVariableManager();
    ASSERT_EQ(manager->countVariables(false), 2);
    EXPECT_EQ(manager->variableAt(0, false)->getName(), CString(u"Kept"));
    EXPECT_EQ(manager->variableAt(1, false)->getValueType(), FLType::DateTime);
    // Global is the scope given to a variable whose stored form has none, as with records lacking
    // the scope.
    EXPECT_EQ(manager->variableAt(1, false)->getScope(), FLVariableScope::Global);
    EXPECT_EQ(manager->variableAt(1, false)->getManager(), manager);
    EXPECT_EQ(manager->getParent(), &m_mainInterface);
}

TEST_F(VariableManagerTest, TheLegacyFormRefusesOtherVersionsAndReferences)
{
    struct Case {
        const char* what;
        uint16_t managerReference;
        uint16_t version;
        uint32_t status;
    };
    // Reference 4 is the first variable, an object of the wrong class for a manager. Reference 0
    // is a null object and is accepted. Version 0x501 is just one above the 0x500 that loads.
    const Case cases[] = {
        {"a newer variable", 2, 0x501, Status::BadVersion},
        // Refused by the archive, whose status is its own.
        {"the first variable named as the manager", 4, 0x500, Status::InvalidTlvRecord},
        {"no manager named", 0, 0x500, Status::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LegacyBytes legacy = legacyManager(c.managerReference, c.version);
        const uint32_t status = legacy.read([&](CSArchive& archive) {
            // Each row gets new engines, so variables read by an earlier row can't affect it. A
            // failed init is returned without touching the archive.
            FLFormulaEngines engines(m_mainInterface);
            uint32_t result = engines.init(0);
            return result ? result : engines.loadLegacyVariables(archive);
        });
        // Only success against failure is compared here, since the status that comes back may be
        // the archive's own. The exact code is checked below, through the current error, for the
        // version case.
        EXPECT_EQ(status != Status::Ok, c.status != Status::Ok);
        if (c.status == Status::BadVersion) {
            EXPECT_EQ(currentErrorCode(), c.status);
        }
        ClearCurrentError();
    }
}

TEST(VariableSetTest, ASetHoldsEachVariableOnce)
{
    FLFormulaVariableManager manager(nullptr);
    FLFormulaVariable* a = manager.createVariable(u"a", FLType::Number, FLVariableScope::Global, nullptr);
    FLFormulaVariable* b = manager.createVariable(u"b", FLType::Number, FLVariableScope::Global, nullptr);
    FLFormulaVariableSet set;
    EXPECT_TRUE(set.addVariable(a));
    // A second add of the same variable returns false and leaves the set as it was, so the size
    // below is 2 after three calls and b stands at position 1.
    EXPECT_FALSE(set.addVariable(a));
    EXPECT_TRUE(set.addVariable(b));
    EXPECT_EQ(set.getSize(), 2);
    EXPECT_EQ(set.variableAt(1), b);
    EXPECT_TRUE(set.removeVariable(a));
    // Removing what is no longer there is reported by false, not treated as an error.
    EXPECT_FALSE(set.removeVariable(a));
    EXPECT_FALSE(set.containsVariable(a));
}

} // namespace
