// ToWords through the dispatch's entry, against a report environment whose
// user function manager serves the shipped words library, a missing one or
// a damaged one: its argument checks, its defaults, and that it fails with
// a status instead of answering without words.
#include "formula/functions/conversion/FLConversionFunctions.h"
#include "formula/services/FormulaLanguageServices.h"
#include "formula/userfunctions/FLUserFunctionManagerDLL.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "tests/formula/functions/datetime/DateTimeCallFixture.h"
#include "tests/support/TestPaths.h"

#include <filesystem>

namespace {

using namespace datetimetest;

constexpr uint16_t ToWordsId = 163;

class ToWordsFunctionTest : public DateTimeCallTest {
protected:
    void SetUp() override
    {
        DateTimeCallTest::SetUp();
        m_previousServices = SetFormulaServices(&m_services);
        UnloadUserFunctionManagerDLL();
        SetUserFunctionManagerSearchFolders(CString());
    }
    void TearDown() override
    {
        m_report.reset();
        UnloadUserFunctionManagerDLL();
        SetUserFunctionManagerSearchFolders(CString());
        SetFormulaServices(m_previousServices);
        DateTimeCallTest::TearDown();
    }

    // A report whose engines load the manager from `folder` (the build's
    // when empty).
    FLFormulaInterface* report(const std::filesystem::path& folder = {})
    {
        m_report.reset();
        UnloadUserFunctionManagerDLL();
        SetUserFunctionManagerSearchFolders(CString::FromUtf8(folder.string()));
        m_report = std::make_unique<ReportEnvironment>();
        EXPECT_EQ(m_report->init(0), Status::Ok);
        return m_report.get();
    }
    // A copy of the manager module with `words` (a fixture, or none) as its
    // words library.
    std::filesystem::path managerCopy(const char* words)
    {
        const std::filesystem::path folder = m_folder.path() / (words ? "damaged" : "without");
        std::filesystem::create_directories(folder / "ufl");
        std::filesystem::copy_file(testpaths::programFolder() / "ufmanager.so", folder / "ufmanager.so");
        if (words)
            std::filesystem::copy_file(testpaths::programFolder() / "testufl" / words, folder / "ufl" / "xplwords.so");
        return folder;
    }

    CString words(FLFormulaInterface* environment)
    {
        return succeed(FindConversionFunction(ToWordsId), FLEvalKind::String, environment, ToWordsId).text;
    }
    void failWith(uint32_t code, FLFormulaInterface* environment)
    {
        EXPECT_EQ(fail(FindConversionFunction(ToWordsId), code, environment, ToWordsId), CallStart);
    }

    ScopedEnvironment m_data{"XDG_DATA_HOME", (m_folder.path() / "data").c_str()};
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    std::unique_ptr<ReportEnvironment> m_report;
};

TEST_F(ToWordsFunctionTest, WritesNumbersAndCurrencyByDecimalsAndForm)
{
    FLFormulaInterface* environment = report();
    struct Case {
        double value;
        bool currency;
        int decimals; // -1: the default
        int form;     // -1: none given
        const char* words;
    };
    const Case cases[] = {
        {123.45, false, 2, -1, "one hundred twenty-three and 45 / 100"},
        {-7, false, 0, 1, "Minus Seven"},
        {1002003, false, 0, 2, "ONE MILLION TWO THOUSAND THREE"},
        {19.999, true, 2, 0, "twenty and 00 / 100"},
        // One argument: the default number or currency format's two decimals.
        {42.5, false, -1, -1, "forty-two and 50 / 100"},
        {3, true, -1, -1, "three and 00 / 100"},
        {0.5, false, 0, -1, "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        add(c.currency ? FLEvalKind::Currency : FLEvalKind::Number).amount = c.value * 100;
        if (c.decimals >= 0)
            number(c.decimals);
        if (c.form >= 0)
            number(c.form);
        EXPECT_EQ(words(environment).ToUtf8(), c.words);
    }
    add(FLEvalKind::Integer).integer = 12;
    number(0);
    EXPECT_EQ(words(environment).ToUtf8(), "twelve");
}

TEST_F(ToWordsFunctionTest, ChecksItsArguments)
{
    FLFormulaInterface* environment = report();
    number(1).number(11);
    failWith(29324, environment);
    number(1).number(-1);
    failWith(29324, environment);
    number(1).number(1.5);
    failWith(29324, environment);
    number(1).text(u"2");
    failWith(29324, environment);
    number(1).number(0).number(3);
    failWith(29363, environment);
    number(1).number(0).number(-1);
    failWith(29363, environment);
    number(1).number(0).number(0.5);
    failWith(29363, environment);
    text(u"12").number(0);
    failWith(29331, environment);
    boolean(true);
    failWith(29331, environment);
    number(1).number(0).number(0).number(0);
    failWith(29331, environment);
    // The decimals are checked before the value's kind.
    text(u"12").number(11);
    failWith(29324, environment);
}

TEST_F(ToWordsFunctionTest, WithoutTheWordsLibraryTheCallFails)
{
    // Outside a report there is no manager, as on a machine without the library.
    number(1).number(0);
    failWith(29326, nullptr);

    FLFormulaInterface* environment = report(managerCopy(nullptr));
    number(1).number(0);
    failWith(29326, environment);
    // The library status comes before any argument check.
    number(1).number(11);
    failWith(29326, environment);

    environment = report(managerCopy("damagedwords/xplwords.so"));
    number(1).number(0);
    failWith(29327, environment);
}

TEST_F(ToWordsFunctionTest, ANumberWithoutWordsFailsInsteadOfAnsweringEmpty)
{
    FLFormulaInterface* environment = report();
    number(1e300).number(0);
    failWith(31719, environment);
    // The next call still answers its own words.
    number(2).number(0);
    EXPECT_EQ(words(environment).ToUtf8(), "two");
}

TEST_F(ToWordsFunctionTest, DefaultDecimalsFollowTheDefaultFormats)
{
    FLFormulaInterface* environment = report();
    VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    ASSERT_NE(settings, nullptr);
    RDNumericFieldFormat& numeric = settings->getSettingsForValueType(6)->getNumericFormat();
    const RDNumericFieldFormat kept(numeric);
    numeric.setDecimalPlaces(0);
    add(FLEvalKind::Number).amount = 250;
    const CString shown = words(environment);
    numeric = kept;
    EXPECT_EQ(shown.ToUtf8(), "three");
}

} // namespace
