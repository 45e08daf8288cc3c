/*
 * Exercises the model behind a custom function's properties without any dialog. Each test makes a
 * function in a report, builds a model on it, edits the model's public fields and reads the
 * outcome from the model or from the function's stored properties. Edits stay in the model until
 * apply(), which can ask for confirmation through a callable and then stores them, as an undoable
 * command or directly. An optional signature supplies the arguments and the return type.
 */
#include "designer/formula/CustomFunctionPropertiesModel.h"

#include "foundation/errors/ErrorReporting.h"
#include "report/formulas/FLCustomFunctionInfo.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

class CustomFunctionPropertiesModelTest : public ::testing::Test {
protected:
    CustomFunctionPropertiesModelTest() { report.definition->setChangingStructure(false); }
    // The current error is kept outside the fixture, so it is cleared here to keep one test's
    // error from reaching the next.
    void TearDown() override { ClearCurrentError(); }

    // Sets text and category straight on the field, not through a command, so a function made here
    // leaves the undo count at 0.
    RDCustomFunctionFieldDefinition* function(const char16_t* name, const char16_t* category = u"")
    {
        RDCustomFunctionFieldDefinition* made = nullptr;
        // EXPECT is used because GoogleTest's ASSERT macros compile only in functions returning
        // void.
        EXPECT_EQ(report.fields->createCustomFunctionField(name, made), 0u);
        made->setFormulaText(u"Function (amount, rate) amount * rate", 0);
        // A copy is changed and handed back, so properties other than the category keep what the
        // new function had.
        CustomFunctionProperties properties = made->getProperties();
        properties.category = category;
        made->setProperties(properties);
        return made;
    }

    // The signature of `amount` (a number) and `rates` (a number range).
    static std::unique_ptr<FLCustomFunctionInfo> signature()
    {
        // The constructor takes the return type, which the model later shows as "Number". Tests
        // hold the result in a local declared before the model, which gets only the raw pointer,
        // so the signature outlives it.
        auto info = std::make_unique<FLCustomFunctionInfo>(FLType::Number);
        EXPECT_TRUE(info->addArgument(u"amount", FLType::Number));
        EXPECT_TRUE(info->addArgument(u"rates", FLType::NumberRange));
        return info;
    }

    int32_t undoSteps()
    {
        CSStringArray names;
        // The call's return value serves as the number of steps; the names it fills in are
        // dropped.
        return report.document->getUndoNames(names);
    }

    // Declared before the report, so it is constructed first and destroyed last.
    TestModule module;
    TestReport report;
};

TEST_F(CustomFunctionPropertiesModelTest, LineBreaksAreStoredAsNewLinesAndShownAsPairs)
{
    struct Case {
        const char16_t* typed;
        const char16_t* stored;
        const char16_t* shown;
    };
    // In the fourth row "\r\n" is one break and each lone "\r" another, so three breaks stand
    // before the b.
    const Case cases[] = {
        {u"one\r\ntwo", u"one\ntwo", u"one\r\ntwo"},
        {u"one\rtwo", u"one\ntwo", u"one\r\ntwo"},
        {u"one\ntwo", u"one\ntwo", u"one\r\ntwo"},
        {u"a\r\n\r\rb\n", u"a\n\n\nb\n", u"a\r\n\r\n\r\nb\r\n"},
        {u"plain", u"plain", u"plain"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(CString(each.typed).ToUtf8());
        EXPECT_EQ(CustomFunctionPropertiesModel::StoredText(each.typed), CString(each.stored));
        // DisplayText gets the typed text, not the stored one, so it must also leave an existing
        // "\r\n" undoubled.
        EXPECT_EQ(CustomFunctionPropertiesModel::DisplayText(each.typed), CString(each.shown));
    }
}

TEST_F(CustomFunctionPropertiesModelTest, ApplyStoresTheValuesAsOneUndoableCommand)
{
    RDCustomFunctionFieldDefinition* tax = function(u"Tax");
    const auto info = signature();
    // The last argument decides how apply() stores: true makes an undoable command, false in the
    // next test writes directly.
    CustomFunctionPropertiesModel model(*tax, info.get(), true, nullptr, true);
    ASSERT_EQ(model.arguments.size(), 2u);
    EXPECT_EQ(model.arguments[1].typeName, CString(u"Number Range"));
    EXPECT_EQ(model.getReturnTypeText(), CString(u"Number"));
    EXPECT_EQ(model.getWindowTitle(), CString(u"Custom Function Properties - Tax"));

    // Unchanged: no question and no command.
    int asked = 0;
    // Builds a callable that counts the question and gives a fixed answer. The counter is captured
    // by reference so that it adds up over several calls; the answer is copied because the
    // parameter is gone once the outer lambda returns.
    const auto answer = [&asked](int given) {
        return [&asked, given] {
            ++asked;
            return given;
        };
    };
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(model.apply(answer(CustomFunctionPropertiesModel::Yes)), CustomFunctionPropertiesModel::Yes);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(undoSteps(), 0);

    model.summary = u"Adds the tax.\r\nRounded.";
    model.author = u"Accounts";
    model.category = u"Finance/Tax";
    model.arguments[0].description = u"The net amount";
    // This argument is a number range, for which supportsDefaultValues() is false, yet apply()
    // still carries the value over to the function.
    ASSERT_TRUE(model.arguments[1].defaultValues.add(u"0.2 To 0.3"));
    EXPECT_TRUE(model.isModified());
    // A declined apply() passes the answer back and leaves the function alone. The edits stay in
    // the model, so the later Yes can still store them.
    for (const int declined : {CustomFunctionPropertiesModel::No, CustomFunctionPropertiesModel::Cancel}) {
        EXPECT_EQ(model.apply(answer(declined)), declined);
        EXPECT_EQ(tax->getProperties().synopsis, CString());
    }
    EXPECT_EQ(model.apply(answer(CustomFunctionPropertiesModel::Yes)), CustomFunctionPropertiesModel::Yes);
    // One question each for No, Cancel and Yes; the earlier unchanged apply() added none.
    EXPECT_EQ(asked, 3);
    // Stays true after the apply() that turns isModified() back to false, so a caller can still
    // ask it afterwards.
    EXPECT_TRUE(model.categoryChanged());
    const CustomFunctionProperties& stored = tax->getProperties();
    EXPECT_EQ(stored.synopsis, CString(u"Adds the tax.\nRounded."));
    EXPECT_EQ(stored.author, CString(u"Accounts"));
    EXPECT_EQ(stored.category, CString(u"Finance/Tax"));
    ASSERT_EQ(stored.arguments.getSize(), 2);
    EXPECT_EQ(stored.arguments.entry(0)->description, CString(u"The net amount"));
    ASSERT_EQ(stored.arguments.entry(1)->defaultValues.getSize(), 1);
    EXPECT_EQ(stored.arguments.entry(1)->defaultValues.getAt(0), CString(u"0.2 To 0.3"));
    // Texts, category and argument values together make one step, so the single undo below brings
    // back both synopsis and category.
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_FALSE(model.isModified());

    ASSERT_EQ(report.document->undoCommand(), 0u);
    EXPECT_EQ(tax->getProperties().synopsis, CString());
    EXPECT_EQ(tax->getProperties().category, CString());
}

TEST_F(CustomFunctionPropertiesModelTest, WithoutCommandsANewFunctionTakesTheValuesDirectly)
{
    RDCustomFunctionFieldDefinition* tax = function(u"Tax");
    CustomFunctionPropertiesModel model(*tax, nullptr, true, nullptr, false);
    EXPECT_TRUE(model.arguments.empty());
    EXPECT_EQ(model.getReturnTypeText(), CString());
    model.helpText = u"Line\r\nNext";
    // No callable is needed here even though the help text has changed: without commands apply()
    // returns Yes without a question.
    EXPECT_EQ(model.apply(nullptr), CustomFunctionPropertiesModel::Yes);
    EXPECT_EQ(tax->getProperties().helpText, CString(u"Line\nNext"));
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(CustomFunctionPropertiesModelTest, AConnectedFunctionIsReadOnlyAndKeepsItsRepositoryFields)
{
    RDCustomFunctionFieldDefinition* shared = function(u"Shared", u"Finance");
    CustomFunctionProperties properties = shared->getProperties();
    // This mark makes the model read-only, although the constructor arguments are the same as for
    // an editable function.
    properties.fromRepository = 1;
    properties.repositoryIndex = u"obj-7";
    properties.repositoryIndexValue = 3;
    properties.repositoryStateFlag = 0;
    shared->setProperties(properties);
    const auto info = signature();
    CustomFunctionPropertiesModel model(*shared, info.get(), true, nullptr, true);
    EXPECT_FALSE(model.isEditable());
    EXPECT_FALSE(model.canChangeDisplayInExperts());
    // Asking for editing has no effect on a connected function.
    model.setEditable(true);
    EXPECT_FALSE(model.isEditable());
    // The public field can still be written, but a read-only model does not report it as a
    // modification.
    model.author = u"Someone";
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(model.getRepositoryText(), CString(u"obj-7"));

    // collect() combines both sources: the author comes from the model's field, the repository
    // values from the function, and it does so even while isModified() is false.
    const CustomFunctionProperties collected = model.collect();
    EXPECT_EQ(collected.repositoryIndex, CString(u"obj-7"));
    EXPECT_EQ(collected.repositoryIndexValue, 3);
    EXPECT_EQ(collected.fromRepository, 1);
    EXPECT_EQ(collected.repositoryStateFlag, 0);
    EXPECT_EQ(collected.author, CString(u"Someone"));
}

TEST_F(CustomFunctionPropertiesModelTest, TheCategoryListIsOfferedWhenThereIsAChoice)
{
    struct Case {
        std::vector<const char16_t*> others;
        const char16_t* own;
        bool list;
    };
    // In these rows the list is offered when some other function has a category different from the
    // current one's. With no category of its own, a function needs just one elsewhere; with
    // Finance, another Finance is no choice.
    const Case cases[] = {
        {{}, u"", false},
        {{}, u"Finance", false},
        {{u"Finance"}, u"", true},
        {{u"Finance"}, u"Finance", false},
        {{u"Finance", u"Text"}, u"Finance", true},
        // The function's own category counts: Finance and Text to choose from.
        {{u"Finance", u"Finance"}, u"Text", true},
        {{u"Finance", u"Finance"}, u"", true},
    };
    int made = 0;
    for (const Case& each : cases) {
        // Each row gets its own report, since functions left from earlier rows would add their
        // categories to the choice.
        TestReport own;
        std::vector<RDCustomFunctionFieldDefinition*> functions;
        for (const char16_t* category : each.others) {
            RDCustomFunctionFieldDefinition* other = nullptr;
            ASSERT_EQ(own.fields->createCustomFunctionField(CString(u"F") + CString::FromUtf8(std::to_string(made++)),
                other), 0u);
            CustomFunctionProperties properties;
            properties.category = category;
            other->setProperties(properties);
        }
        RDCustomFunctionFieldDefinition* current = nullptr;
        ASSERT_EQ(own.fields->createCustomFunctionField(u"Current", current), 0u);
        CustomFunctionProperties properties;
        properties.category = each.own;
        current->setProperties(properties);
        const CustomFunctionPropertiesModel model(*current, nullptr, true, nullptr, true);
        SCOPED_TRACE(CString(each.own).ToUtf8() + " with " + std::to_string(each.others.size()));
        EXPECT_EQ(model.usesCategoryList(), each.list);
    }
}

TEST_F(CustomFunctionPropertiesModelTest, TheCategoryPathLeadsToTheFunctionsNode)
{
    struct Case {
        const char16_t* category;
        std::vector<std::string> path;
    };
    // The category is split at each "/" between the root and the function's name. A trailing slash
    // yields an empty part, so "Finance/" gives four parts, not three.
    const Case cases[] = {
        {u"", {"Report Custom Functions", "Tax"}},
        {u"Finance", {"Report Custom Functions", "Finance", "Tax"}},
        {u"Finance/Rates", {"Report Custom Functions", "Finance", "Rates", "Tax"}},
        {u"Finance/", {"Report Custom Functions", "Finance", "", "Tax"}},
    };
    RDCustomFunctionFieldDefinition* tax = function(u"Tax");
    for (const Case& each : cases) {
        CustomFunctionPropertiesModel model(*tax, nullptr, true, nullptr, true);
        // Only the model's category changes; the function's stored one stays empty. The path
        // therefore follows edits not yet applied.
        model.category = each.category;
        std::vector<std::string> path;
        for (const CString& part : model.getCategoryPath())
            path.push_back(part.ToUtf8());
        EXPECT_EQ(path, each.path);
    }
}

TEST_F(CustomFunctionPropertiesModelTest, DefaultValuesNeedASimpleArgumentType)
{
    RDCustomFunctionFieldDefinition* tax = function(u"Tax");
    const auto info = signature();
    const CustomFunctionPropertiesModel model(*tax, info.get(), true, nullptr, true);
    EXPECT_TRUE(model.supportsDefaultValues(0));
    EXPECT_FALSE(model.supportsDefaultValues(1));
    // Row 2 is past the last argument and gives false instead of failing.
    EXPECT_FALSE(model.supportsDefaultValues(2));
    // The space at the end belongs to the title and is compared too.
    EXPECT_EQ(model.getDefaultValuesTitle(0), CString(u"Default Values for amount (Number) "));
    EXPECT_EQ(model.getUnsupportedDefaultsText(1),
        CString(u"Default values are not supported for this argument type:\n\nNumber Range"));
}

} // namespace
