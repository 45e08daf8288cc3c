/*
 * Runs the repository client against an in-memory repository, covering saves, loads, dependee
 * lists and refreshes of custom functions. A test usually stores objects or adds report functions,
 * makes one connection call, and then compares the stored object, the definition's property block
 * and the count of repository calls. The property block links the two sides: a save or load writes
 * the object's id and version into it, and a refresh picks its functions by the fromRepository
 * flag there. Tests that change the repository after using a connection, or repeat a load per
 * table row, make a fresh connection so that no earlier call on it can influence the result.
 */
#include "tests/formula/repository/RepositoryTestSupport.h"

#include "fields/manager/RDFieldManager.h"
#include "formula/repository/RepositoryStatuses.h"
#include "report/repository/RepositoryServices.h"
#include "tests/report/FormulaServicesDouble.h"

#include <memory>

using namespace repositorytest;

namespace {

using Argument = std::tuple<std::u16string, std::u16string, std::u16string, std::vector<std::u16string>>;

// Name, type text, description and default values of each stored argument.
std::vector<Argument> storedArguments(MemoryObject& object)
{
    std::vector<Argument> result;
    // The lookup itself enters an empty list when the object has none, so an empty result does not
    // tell a missing argument list from an empty one.
    for (const auto& record : object.properties->records[u"ArgumentList"]) {
        result.emplace_back(record->texts[u"ArgumentName"], record->texts[u"ArgumentType"],
            record->texts[u"ArgumentDescription"], record->lists[u"ArgumentDefaultValues"]);
    }
    return result;
}

class RepositoryFunctionsTest : public RepositoryTest {
protected:
    // "Tax" with two arguments, their descriptions and the author's texts.
    RDCustomFunctionFieldDefinition* addTax()
    {
        // The numbers are value types: argument types 1 and 10 are stored as "number" and
        // "currency range", and the return type 2 as "currency". The save tests compare against
        // these texts.
        RDCustomFunctionFieldDefinition* tax
            = addFunction(u"Tax", u"Function (amount, rates) amount * 0.2", {{u"amount", 1}, {u"rates", 10}}, 2);
        CustomFunctionProperties properties = tax->getProperties();
        properties.category = u"Money";
        properties.author = u"Ann";
        properties.synopsis = u"The tax of an amount";
        properties.helpText = u"Applies the rate.";
        // Descriptions and defaults are matched to arguments by position, so these two calls must
        // keep the order of the arguments above: the first belongs to amount, the second to rates.
        EXPECT_TRUE(properties.arguments.append(u"The amount", stringsOf({u"100", u"200"})));
        EXPECT_TRUE(properties.arguments.append(u"The rates", stringsOf({})));
        // The block edited above is a copy, and the definition sees none of the changes until the
        // whole block is set back.
        tax->setProperties(properties);
        return tax;
    }

    int32_t customFunctionCount() const { return m_report.fields->getNCustomFunctionFields(); }
};

TEST_F(RepositoryFunctionsTest, AddingWritesTheFunctionAndConnectsTheDefinition)
{
    RDCustomFunctionFieldDefinition* helper = addFunction(u"Helper", u"Function () 1");
    RDCustomFunctionFieldDefinition* tax = addTax();
    // Writing the function compiles it: its compile finds the call of Helper.
    reporttest::FormulaServicesDouble services;
    // The double is told about references by formula text, so it gets exactly the text the
    // definition holds. This is where the single entry Helper in the stored Dependees comes from.
    services.refersTo(tax->getFormulaText().GetString(), {helper});

    ASSERT_EQ(connection().addCustomFunction(Key, *tax), 0u);

    MemoryObject* object = repository().objectTitled(u"Tax");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->author, u"Ann");
    EXPECT_EQ(object->synopsis, u"The tax of an amount");
    // The whole map is compared, so a property text written in addition to these four fails the
    // test just as a missing one does.
    EXPECT_EQ(object->properties->texts, (std::map<std::u16string, std::u16string>{
                                             {u"Category", u"Money"},
                                             {u"ExposedInExperts", u"true"},
                                             {u"HelpText", u"Applies the rate."},
                                             {u"ReturnType", u"currency"},
                                         }));
    EXPECT_EQ(object->properties->lists[u"Dependees"], std::vector<std::u16string>{u"Helper"});
    EXPECT_EQ(storedArguments(*object), (std::vector<Argument>{
                                            {u"amount", u"number", u"The amount", {u"100", u"200"}},
                                            {u"rates", u"currency range", u"The rates", {}},
                                        }));
    EXPECT_EQ(object->formulaName, u"Tax");
    EXPECT_EQ(object->formulaText, u"Function (amount, rates) amount * 0.2");
    EXPECT_TRUE(object->syntaxSet);
    EXPECT_EQ(object->syntax, 0u);

    // After the save the definition describes the stored object: its id, version 1 for a newly
    // added object, and the flag that makes later refreshes include it.
    const CustomFunctionProperties& block = tax->getProperties();
    EXPECT_EQ(textOf(block.repositoryIndex), object->id);
    EXPECT_EQ(block.repositoryIndexValue, 1);
    EXPECT_EQ(block.fromRepository, 1);
    EXPECT_EQ(block.repositoryStateFlag, 0);
    // Whatever use the save makes of the definition, it must leave no use counted on it
    // afterwards.
    EXPECT_EQ(tax->getUseCount(), 0);
    EXPECT_EQ(listed(), (std::vector<Listed>{{u"Tax", u"Money", 1, 2}}));
}

TEST_F(RepositoryFunctionsTest, AFunctionWithoutArgumentsWritesAnEmptyArgumentList)
{
    RDCustomFunctionFieldDefinition* plain = addFunction(u"Plain", u"Function () 1");
    ASSERT_EQ(connection().addCustomFunction(Key, *plain), 0u);
    MemoryObject* object = repository().objectTitled(u"Plain");
    ASSERT_NE(object, nullptr);
    // The count has to come before the lookup below, because looking the list up would create it
    // and hide that the save had not written one.
    ASSERT_EQ(object->properties->records.count(u"ArgumentList"), 1u);
    EXPECT_TRUE(object->properties->records[u"ArgumentList"].empty());
}

TEST_F(RepositoryFunctionsTest, SavingUnderAnotherCaseRenamesThenUpdatesTheObject)
{
    StoredFunction stored;
    stored.title = u"tax";
    stored.text = u"old";
    // The stored title differs from the function's name only in case. The save must find this
    // object and keep its id instead of adding a second one.
    const std::u16string id = repository().store(stored);
    RDCustomFunctionFieldDefinition* tax = addTax();

    ASSERT_EQ(connection().addCustomFunction(Key, *tax), 0u);

    EXPECT_EQ(repository().calls(Operation::rename), 1);
    EXPECT_EQ(repository().calls(Operation::update), 1);
    EXPECT_EQ(repository().calls(Operation::add), 0);
    EXPECT_EQ(repository().objectCount(), 1u);
    MemoryObject* object = repository().object(id);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->title, u"Tax");
    EXPECT_EQ(object->formulaText, u"Function (amount, rates) amount * 0.2");
    EXPECT_EQ(textOf(tax->getProperties().repositoryIndex), id);
    // Only the update raises the version. A stored object starts at 3, as the loading test below
    // shows, so one rename and one update give 4; had the rename counted as well, this would be 5.
    EXPECT_EQ(tax->getProperties().repositoryIndexValue, 4);
    EXPECT_EQ(listed(), (std::vector<Listed>{{u"Tax", u"Money", 1, 2}}));

    // The same spelling updates without renaming.
    ASSERT_EQ(connection().addCustomFunction(Key, *tax), 0u);
    EXPECT_EQ(repository().calls(Operation::rename), 1);
    // The second save is one more update, which takes the version from 4 to 5, while the rename
    // count stays at 1.
    EXPECT_EQ(repository().versionOf(id), 5u);
}

TEST_F(RepositoryFunctionsTest, ARefusedSaveStoresNothingAndLeavesTheDefinitionAlone)
{
    RDCustomFunctionFieldDefinition* tax = addTax();
    // Taken by value, so both refusals below are compared with the state before any save was
    // tried.
    const CustomFunctionProperties before = tax->getProperties();
    repository().refuse(Operation::add, MakeHResult(0x80047001u));
    // This refusal comes back as a status number of its own, whereas the refused rename further
    // down is reported as the general FunctionRefused.
    EXPECT_EQ(connection().addCustomFunction(Key, *tax), 31945u);
    EXPECT_TRUE(tax->getProperties() == before);
    EXPECT_EQ(repository().objectCount(), 0u);
    EXPECT_TRUE(listed().empty());

    // Lifts the refusal of adding, so that the refused rename is the only obstacle in the second
    // half.
    repository().refuse(Operation::add, S_OK);
    StoredFunction stored;
    stored.title = u"TAX";
    const std::u16string id = repository().store(stored);
    FLRepositoryConnection fresh(nullptr);
    repository().refuse(Operation::rename, MakeHResult(0x80047003u));
    EXPECT_EQ(fresh.addCustomFunction(Key, *tax), RepositoryStatus::FunctionRefused);
    // The rename comes before the update, and its refusal ends the save. Were the order reversed,
    // the object would hold the new text under the old title.
    EXPECT_EQ(repository().calls(Operation::update), 0);
    EXPECT_EQ(repository().object(id)->title, u"TAX");
    EXPECT_TRUE(tax->getProperties() == before);
}

TEST_F(RepositoryFunctionsTest, AFunctionReadsBackAsItWasSaved)
{
    RDCustomFunctionFieldDefinition* tax = addTax();
    // Syntax 1 differs from the 0 that addFunction sets, so the check after loading proves that
    // the syntax travels through the repository.
    tax->setFormulaText(u"Function (amount, rates) amount", 1);
    ASSERT_EQ(connection().addCustomFunction(Key, *tax), 0u);
    // Copied after the save, because the save fills in the id, version and flags that the loaded
    // function must carry too.
    const CustomFunctionProperties saved = tax->getProperties();

    RDCustomFunctionFieldDefinition* made = nullptr;
    // With true as the last argument the load makes a separate function even though the report
    // already has a Tax. The title is matched without regard to case, and the result takes the
    // stored spelling.
    ASSERT_EQ(connection().loadCustomFunction(*m_report.fields, Key, u"TAX", made, true), 0u);
    // The new function is not entered in the report, so the test owns it and has to delete it. The
    // count of 1 below is the original Tax alone.
    const std::unique_ptr<RDCustomFunctionFieldDefinition> owned(made);
    EXPECT_EQ(customFunctionCount(), 1);
    EXPECT_EQ(m_report.fields->findCustomFunctionField(u"Tax"), tax);
    EXPECT_EQ(textOf(made->getName()), u"Tax");
    EXPECT_EQ(textOf(made->getFormulaText()), u"Function (amount, rates) amount");
    EXPECT_EQ(made->getSyntax(), 1u);
    EXPECT_TRUE(made->getProperties() == saved);
    // A separately made function carries the argument list read from the repository. A function
    // loaded into the report has no such information, as the two loading tests below check.
    const FLCustomFunctionInfo* info = made->getStoredFunctionInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getReturnType(), 2);
    ASSERT_EQ(info->getNArguments(), 2);
    EXPECT_EQ(textOf(info->getArgumentName(0)), u"amount");
    EXPECT_EQ(info->getArgumentType(0), 1);
    EXPECT_EQ(textOf(info->getArgumentName(1)), u"rates");
    // Written as "currency range", read back as the same type.
    EXPECT_EQ(info->getArgumentType(1), 10);
}

TEST_F(RepositoryFunctionsTest, TitlesThatAreNoFunctionNamesAreRejected)
{
    struct Case {
        std::u16string title;
        std::u16string detail;
    };
    const Case cases[] = {
        {u"Sum", u"'Sum' is an existing formula language keyword or function name. Please try another name."},
        {u"9lives", u"A custom function name can only use letters, numbers, and the underscore, and cannot begin "
                    u"with a number."},
        {u"", u"The custom function name cannot be empty."},
    };
    // The titles are really stored, so the loads below are rejected for the name and not because
    // the object is missing.
    for (const Case& row : cases) {
        StoredFunction stored;
        stored.title = row.title;
        repository().store(stored);
    }
    for (const Case& row : cases) {
        FLRepositoryConnection fresh(nullptr);
        RDCustomFunctionFieldDefinition* loaded = nullptr;
        // The error is kept outside the connection, so it is cleared for each row; otherwise the
        // detail of the row before could satisfy the checks.
        ClearCurrentError();
        // A bad title is answered with NotImplemented, unlike bad arguments, which give
        // FunctionRefused. The reason is found only in the detail of the current error.
        EXPECT_EQ(fresh.loadCustomFunction(*m_report.fields, Key, row.title.c_str(), loaded, false),
            Status::NotImplemented);
        EXPECT_EQ(loaded, nullptr);
        const CSErrorInfoRef error = GetCurrentError();
        ASSERT_TRUE(error);
        EXPECT_EQ(textOf(error->getDetail()), row.detail);
    }
    EXPECT_EQ(customFunctionCount(), 0);
}

TEST_F(RepositoryFunctionsTest, ArgumentsNoFunctionTextCouldDeclareAreRefused)
{
    using Argument = std::pair<std::u16string, std::u16string>;
    struct Case {
        const char16_t* title;
        std::vector<Argument> arguments;
        std::u16string detail;
    };
    // One more than the 256 arguments a function may have. The names run from a0 to a256 and are
    // all distinct, so the row fails for its length and not for a repeated name.
    std::vector<Argument> tooMany(257, Argument{u"", u"number"});
    for (size_t i = 0; i < tooMany.size(); ++i)
        tooMany[i].first = u"a" + textOf(CString::FromUtf8(std::to_string(i)));
    // The detail names the first offending entry. In Twice the names x and X count as the same,
    // and the second one is reported.
    const Case cases[] = {
        {u"Unnamed", {{u"x", u"number"}, {u"", u"number"}}, u"argument name: "},
        {u"Digit", {{u"2x", u"number"}}, u"argument name: 2x"},
        {u"Keyword", {{u"If", u"string"}}, u"argument name: If"},
        {u"Twice", {{u"x", u"number"}, {u"X", u"string"}}, u"argument name: X"},
        {u"Colour", {{u"x", u"colour"}}, u"argument type: colour"},
        {u"Many", tooMany, u"more arguments than a custom function takes"},
    };
    for (const Case& row : cases) {
        StoredFunction stored;
        stored.title = row.title;
        // The text is the same in every row and also loads successfully for Wide below, so a
        // refusal can only stem from the argument records.
        stored.text = u"Function () 1";
        repository().store(stored);
        MemoryObject* object = repository().objectTitled(row.title);
        ASSERT_NE(object, nullptr);
        for (const auto& [name, type] : row.arguments) {
            auto record = adopt(new MemoryPropertySet);
            record->texts[u"ArgumentName"] = name;
            record->texts[u"ArgumentType"] = type;
            object->properties->records[u"ArgumentList"].push_back(record);
        }
    }
    for (const Case& row : cases) {
        SCOPED_TRACE(textOf(row.title).size());
        FLRepositoryConnection fresh(nullptr);
        RDCustomFunctionFieldDefinition* loaded = nullptr;
        ClearCurrentError();
        EXPECT_EQ(fresh.loadCustomFunction(*m_report.fields, Key, row.title, loaded, false),
            RepositoryStatus::FunctionRefused);
        EXPECT_EQ(loaded, nullptr);
        const CSErrorInfoRef error = GetCurrentError();
        ASSERT_TRUE(error);
        EXPECT_EQ(textOf(error->getDetail()), row.detail);
    }
    EXPECT_EQ(customFunctionCount(), 0);
    // 256 arguments of distinct names are a function's.
    StoredFunction wide;
    wide.title = u"Wide";
    wide.text = u"Function () 1";
    repository().store(wide);
    // Takes a0 to a255 from the list above, which is exactly the largest number accepted.
    for (size_t i = 0; i < 256; ++i) {
        auto record = adopt(new MemoryPropertySet);
        record->texts[u"ArgumentName"] = tooMany[i].first;
        record->texts[u"ArgumentType"] = u"number";
        repository().objectTitled(u"Wide")->properties->records[u"ArgumentList"].push_back(record);
    }
    FLRepositoryConnection fresh(nullptr);
    RDCustomFunctionFieldDefinition* made = nullptr;
    ASSERT_EQ(fresh.loadCustomFunction(*m_report.fields, Key, u"Wide", made, true), 0u);
    // Made outside the report, so nothing else deletes it.
    delete made;
}

TEST_F(RepositoryFunctionsTest, LoadingAFunctionTheReportLacksEntersIt)
{
    StoredFunction stored;
    stored.title = u"Discount";
    stored.category = u"Money";
    stored.text = u"Function (x) x * 0.9";
    // Read as 0 in spite of the capital letter, although a save writes its flag in lower case, as
    // in "true".
    stored.exposed = u"False";
    repository().store(stored);
    RDCustomFunctionFieldDefinition* loaded = nullptr;
    ASSERT_EQ(connection().loadCustomFunction(*m_report.fields, Key, u"discount", loaded, false), 0u);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(customFunctionCount(), 1);
    EXPECT_EQ(m_report.fields->findCustomFunctionField(u"Discount"), loaded);
    EXPECT_EQ(textOf(loaded->getName()), u"Discount");
    EXPECT_EQ(textOf(loaded->getFormulaText()), u"Function (x) x * 0.9");
    // The information is left empty after a load into the report, since only the text, syntax and
    // properties are taken over.
    EXPECT_EQ(loaded->getStoredFunctionInfo(), nullptr);
    const CustomFunctionProperties& block = loaded->getProperties();
    EXPECT_EQ(textOf(block.category), u"Money");
    EXPECT_EQ(block.exposedInExperts, 0);
    // The version of the stored object, which the update test above counts on from.
    EXPECT_EQ(block.repositoryIndexValue, 3);
    EXPECT_EQ(block.fromRepository, 1);
    EXPECT_EQ(block.repositoryStateFlag, 0);
}

TEST_F(RepositoryFunctionsTest, LoadingAFunctionTheReportHasReplacesItsTextAndMarksTheReportChanged)
{
    StoredFunction stored;
    stored.title = u"Discount";
    stored.text = u"Function (x) x * 0.8";
    stored.syntax = 1;
    repository().store(stored);
    RDCustomFunctionFieldDefinition* own = addFunction(u"Discount", u"Function (x) x", {{u"x", 1}});
    // Creating the function may already have marked the report, so the mark is removed to let the
    // check at the end speak for the load alone.
    m_report.document->setModified(FALSE, FALSE);
    RDCustomFunctionFieldDefinition* loaded = nullptr;
    ASSERT_EQ(connection().loadCustomFunction(*m_report.fields, Key, u"Discount", loaded, false), 0u);
    // The existing definition is changed in place and handed back, so pointers to it stay valid
    // and the count stays at 1.
    EXPECT_EQ(loaded, own);
    EXPECT_EQ(customFunctionCount(), 1);
    EXPECT_EQ(textOf(own->getFormulaText()), u"Function (x) x * 0.8");
    EXPECT_EQ(own->getSyntax(), 1u);
    // The information described the old text with its argument x, and it is dropped when the text
    // is replaced.
    EXPECT_EQ(own->getStoredFunctionInfo(), nullptr);
    EXPECT_TRUE(m_report.document->IsModified());
}

TEST_F(RepositoryFunctionsTest, AFailedReadChangesNothing)
{
    StoredFunction stored;
    stored.title = u"Discount";
    stored.text = u"new";
    repository().store(stored);
    RDCustomFunctionFieldDefinition* own = addFunction(u"Discount", u"old");
    const CustomFunctionProperties before = own->getProperties();
    // The object exists and can be found, but opening it fails, so the load breaks off after the
    // lookup and before anything has been taken over.
    repository().refuse(Operation::open, MakeHResult(0x80047019u));
    RDCustomFunctionFieldDefinition* loaded = nullptr;
    EXPECT_EQ(connection().loadCustomFunction(*m_report.fields, Key, u"Discount", loaded, false),
        RepositoryStatus::FunctionRefused);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_EQ(textOf(own->getFormulaText()), u"old");
    EXPECT_TRUE(own->getProperties() == before);
    // A successful load would have dropped this information, so its presence shows that the
    // failure came before any change.
    EXPECT_NE(own->getStoredFunctionInfo(), nullptr);
    EXPECT_EQ(connection().loadCustomFunction(*m_report.fields, Key, u"Unknown", loaded, true),
        RepositoryStatus::FunctionRefused);
}

TEST_F(RepositoryFunctionsTest, DependeesAreCollectedDepthFirstAndCyclesEnd)
{
    const auto store = [this](std::u16string title, std::vector<std::u16string> dependees) {
        StoredFunction stored;
        stored.title = std::move(title);
        stored.dependees = std::move(dependees);
        repository().store(stored);
    };
    store(u"A", {u"B"});
    // B calls A in another case, which closes a cycle, and also names a function that is not
    // stored.
    store(u"B", {u"a", u"C", u"Missing"});
    store(u"C", {u"B"});

    CSStringArray direct;
    ASSERT_EQ(connection().readDependees(Key, u"b", direct), 0u);
    EXPECT_EQ(textsOf(direct), (std::vector<std::u16string>{u"a", u"C", u"Missing"}));

    CSStringArray all;
    // A gives B. B gives a, whose own call of B is already listed, then C, which also leads back
    // to B, and last Missing. Names are compared without regard to case, and each is listed once
    // in the spelling its caller used.
    ASSERT_EQ(connection().collectDependees(Key, u"A", all), 0u);
    EXPECT_EQ(textsOf(all), (std::vector<std::u16string>{u"B", u"a", u"C", u"Missing"}));
    CSStringArray none;
    // A start that cannot be read is an error, whereas Missing as a dependee further down was
    // listed and passed over.
    EXPECT_EQ(connection().collectDependees(Key, u"Missing", none), RepositoryStatus::FunctionRefused);
    EXPECT_EQ(none.getSize(), 0);
}

TEST_F(RepositoryFunctionsTest, ALongChainOfCallsIsFollowedOnlySoDeep)
{
    // f0 calls f1, f1 calls f2, … f299 calls none.
    constexpr int Length = 300;
    const auto nameOf = [](int i) {
        const std::string digits = std::to_string(i);
        return u"f" + std::u16string(digits.begin(), digits.end());
    };
    for (int i = 0; i < Length; ++i) {
        StoredFunction stored;
        stored.title = nameOf(i);
        if (i + 1 < Length)
            stored.dependees = {nameOf(i + 1)};
        repository().store(stored);
    }
    CSStringArray all;
    // Reaching the depth limit is not an error: the call succeeds with a list that has been cut
    // short.
    ASSERT_EQ(connection().collectDependees(Key, u"f0", all), 0u);
    // The reads at depths 0 to 256 add one name each; f257 is not read.
    ASSERT_EQ(all.getSize(), 257);
    EXPECT_EQ(textOf(all.getAt(0)), u"f1");
    // The last name is listed because f256 calls it, although its own dependees are never read.
    EXPECT_EQ(textOf(all.getAt(256)), u"f257");
}

TEST_F(RepositoryFunctionsTest, ARefreshBringsConnectedFunctionsUpToDate)
{
    StoredFunction stored;
    stored.title = u"Tax";
    stored.text = u"Function () 2";
    repository().store(stored);
    RDCustomFunctionFieldDefinition* connected = addFunction(u"Tax", u"Function () 1");
    CustomFunctionProperties block = connected->getProperties();
    // This flag alone makes the refresh take up a function. Local does not have it and has no
    // object in the repository either, so trying to load it would fail the refresh.
    block.fromRepository = 1;
    connected->setProperties(block);
    RDCustomFunctionFieldDefinition* local = addFunction(u"Local", u"Function () 3");
    const CustomFunctionProperties localBlock = local->getProperties();
    bool changed = false;
    ASSERT_EQ(RefreshCustomFunctionsFromRepository(*m_report.fields, changed), 0u);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(IsRepositoryRefreshRunning());
    EXPECT_EQ(textOf(connected->getFormulaText()), u"Function () 2");
    EXPECT_EQ(textOf(local->getFormulaText()), u"Function () 3");
    EXPECT_TRUE(local->getProperties() == localBlock);
    EXPECT_EQ(customFunctionCount(), 2);

    // The variable still holds true from the first run, so the false below shows that the refresh
    // sets it itself and compares contents instead of merely counting loads.
    ASSERT_EQ(RefreshCustomFunctionsFromRepository(*m_report.fields, changed), 0u);
    EXPECT_FALSE(changed);
}

TEST_F(RepositoryFunctionsTest, ARefreshAsksForTheRootDocumentsRepositoryObject)
{
    IRepositoryHandle* object = &repository();
    m_report.document->setRepositoryObject(object);
    bool changed = true;
    ASSERT_EQ(RefreshCustomFunctionsFromRepository(*m_report.fields, changed), 0u);
    EXPECT_FALSE(changed);
    EXPECT_EQ(m_installed.lastRepositoryObject, object);
    // The report is declared before the installed repository in the fixture and so outlives it.
    // Clearing the pointer keeps the document from holding a repository that is gone.
    m_report.document->setRepositoryObject(nullptr);
}

TEST_F(RepositoryFunctionsTest, ARefreshStopsAtTheFirstFunctionThatFailsToLoad)
{
    StoredFunction stored;
    stored.title = u"First";
    stored.text = u"new";
    repository().store(stored);
    // Only First has an object in the repository. It is added first and refreshed first, so the
    // failure comes at the second function.
    for (const char16_t* name : {u"First", u"Gone"}) {
        RDCustomFunctionFieldDefinition* function = addFunction(name, u"old");
        CustomFunctionProperties block = function->getProperties();
        block.fromRepository = 1;
        function->setProperties(block);
    }
    bool changed = true;
    EXPECT_EQ(RefreshCustomFunctionsFromRepository(*m_report.fields, changed), RepositoryStatus::FunctionRefused);
    EXPECT_FALSE(IsRepositoryRefreshRunning());
    // What was refreshed before the failure stays; the refresh does not roll First back when Gone
    // fails.
    EXPECT_EQ(textOf(m_report.fields->findCustomFunctionField(u"First")->getFormulaText()), u"new");
    EXPECT_EQ(textOf(m_report.fields->findCustomFunctionField(u"Gone")->getFormulaText()), u"old");
}

} // namespace
