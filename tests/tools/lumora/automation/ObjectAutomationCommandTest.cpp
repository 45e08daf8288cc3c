// lumora automation starts its steps from a report object (--object
// SECTION/NAME) or a field definition (--field) as well as from the
// report, and calls methods with arguments (--call): every object the
// report's description lists is reached under its section's automation
// name and answers its own name and kind; names that fit nothing end the
// command with a message.
#include "automation/areas/SectionNames.h"
#include "platform/base/Utf.h"
#include "tests/tools/lumora/automation/SampleReportAutomation.h"
#include "typelib/Lumora/LMObjectKind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A report object as lumora info describes it, under the name the
// sections collection gives its section.
struct DescribedReportObject {
    std::string section;
    std::string name;
    LMObjectKind kind;
};

// The automation kinds of the kind names lumora info prints.
const std::map<std::string, LMObjectKind> describedObjectKinds = {
    {"Field", lmFieldObject}, {"Text", lmTextObject}, {"Line", lmLineObject}, {"Box", lmBoxObject},
    {"Subreport", lmSubreportObject}, {"OLE", lmOleObject},
};

// The area letters of a section of the area pair `pair` ("page", "report",
// "group", "detail") and the group number `group`, in its header or footer.
std::string describedAreaLetters(const std::string& pair, int group, bool header)
{
    if (pair == "page")
        return header ? "PH" : "PF";
    if (pair == "report")
        return header ? "RH" : "RF";
    if (pair == "group")
        return (header ? "GH" : "GF") + std::to_string(group);
    EXPECT_TRUE(pair == "detail" && header) << "an area no section name is made for: " << pair;
    return "D";
}

// Every object of the report's main sections, read from lumora info's
// description: its area pairs ("    group, group index 0: ..."), their
// areas ("      header area: 2 sections"), sections ("        section 0:
// ...") and objects ("          object 1: Field Amount1, at ...").
std::vector<DescribedReportObject> describedReportObjects(const std::string& report)
{
    const ProgramRun run = RunLumora("info " + storagetest::Quoted(report));
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<DescribedReportObject> objects;
    std::string pair;
    int group = 0;
    bool header = true;
    std::string section;
    for (const std::string& line : linesOf(run.output)) {
        const size_t indent = std::min(line.find_first_not_of(' '), line.size());
        const std::string text = line.substr(indent);
        if (indent == 4 && text.find(", group index ") != std::string::npos) {
            pair = text.substr(0, text.find(','));
            group = std::stoi(text.substr(text.find("group index ") + 12)) + 1;
        } else if (indent == 6 && text.find(" area: ") != std::string::npos) {
            header = text.starts_with("header");
        } else if (indent == 8 && text.starts_with("section ")) {
            const int number = std::stoi(text.substr(8));
            section = describedAreaLetters(pair, group, header) + ToUtf8(MakeSectionLetters(number + 1));
        } else if (indent == 10 && text.starts_with("object ")) {
            const std::string named = text.substr(text.find(": ") + 2, text.find(", at ") - text.find(": ") - 2);
            const size_t space = named.rfind(' ');
            const std::string kind = named.substr(0, space);
            const auto known = describedObjectKinds.find(kind);
            if (known == describedObjectKinds.end()) {
                ADD_FAILURE() << "an object kind this test does not know: " << kind;
                continue;
            }
            objects.push_back({section, named.substr(space + 1), known->second});
        }
    }
    return objects;
}

class ObjectAutomationCommandTest : public SampleReportAutomationTest {
protected:
    ObjectAutomationCommandTest() : SampleReportAutomationTest("every-kind.rpt", "every-kind.rpt") {}
};

TEST_F(ObjectAutomationCommandTest, EveryDescribedObjectAnswersItsNameAndKindUnderItsSection)
{
    const std::vector<DescribedReportObject> objects = describedReportObjects(m_report);
    // The sample shows every kind of object a designer places.
    ASSERT_GE(objects.size(), 6u);
    std::string arguments;
    std::string expected;
    for (const DescribedReportObject& object : objects) {
        arguments += " --object " + object.section + "/" + object.name + " --get Name --get Kind";
        expected += "Name\t0x00000000\t" + object.name + "\nKind\t0x00000000\t" + std::to_string(object.kind) + "\n";
    }
    const ProgramRun run = automation(arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, expected);
}

TEST_F(ObjectAutomationCommandTest, StepsBeforeAnyObjectAndAfterAFieldStartFromTheirOwnRoot)
{
    const ProgramRun run = automation("--get Sections.Count --object RFa/Subreport1 --get SubreportName "
                                      "--field {?Region} --get Name --object PHa/Text1 --get Name");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
        "Sections.Count\t0x00000000\t14\n"
        "SubreportName\t0x00000000\tOrders\n"
        "Name\t0x00000000\t{?Region}\n"
        "Name\t0x00000000\tText1\n");
}

TEST_F(ObjectAutomationCommandTest, ANameThatFitsNothingEndsTheCommandWithAMessage)
{
    struct Case {
        const char* given;
        const char* message;
    };
    const Case cases[] = {
        {"--object Xa/Text1", "--object Xa/Text1: the report has no section 'Xa'"},
        {"--object Da/NoSuch", "--object Da/NoSuch: the section Da has no object 'NoSuch'"},
        // An object of another section is not one of this one's.
        {"--object Da/Text1", "--object Da/Text1: the section Da has no object 'Text1'"},
        {"--object Da/", "--object Da/: the section Da has no object ''"},
        {"--object Text1", "--object Text1: not SECTION/NAME"},
        {"--field {@NoSuch}", "--field {@NoSuch}: the report has no such field"},
        {"--field {?NoSuch}", "--field {?NoSuch}: the report has no such field"},
        {"--field {#NoSuch}", "--field {#NoSuch}: the report has no such field"},
        {"--field {%NoSuch}", "--field {%NoSuch}: the report has no such field"},
        {"--field {nosuch.column}", "--field {nosuch.column}: the report has no such field"},
    };
    for (const Case& wrong : cases) {
        SCOPED_TRACE(wrong.given);
        // The steps after it do not run, nor does the save.
        const std::string copy = (m_folder.path() / "never.rpt").string();
        const ProgramRun run = automation("--get Sections.Count " + std::string(wrong.given)
            + " --get Name --save " + storagetest::Quoted(copy));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "Sections.Count\t0x00000000\t14\nlumora: automation: " + std::string(wrong.message)
            + "\n");
        EXPECT_FALSE(std::filesystem::exists(copy));
    }
}

class FieldAutomationCommandTest : public SampleReportAutomationTest {};

TEST_F(FieldAutomationCommandTest, FieldsAreFoundByTheirFormulaFormsBracesOptional)
{
    // Found, they give the steps after them their object; without steps the
    // command has nothing to print.
    for (const char* form : {"{?Year}", "?Year", "{orders.order_id}", "{ORDERS.ORDER_ID}", "orders.order_date"}) {
        SCOPED_TRACE(form);
        const ProgramRun run = automation("--field " + storagetest::Quoted(form));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, "");
    }
    const ProgramRun named = automation("--field ?year --get Name --get ValueType");
    EXPECT_EQ(named.status, 0) << named.output;
    EXPECT_EQ(named.output, "Name\t0x00000000\t{?Year}\nValueType\t0x00000000\t7\n");
}

TEST_F(FieldAutomationCommandTest, CallsTakeTheWordsUpToTheNextOptionAsArguments)
{
    const std::string copy = (m_folder.path() / "sorted.rpt").string();
    const ProgramRun run = automation("--call RecordSortFields.Add {orders.order_date} 1 --get RecordSortFields.Count "
                                      "--call Areas.Item -1 --call Areas.Item 1 --save "
        + storagetest::Quoted(copy));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output,
        "RecordSortFields.Add {orders.order_date} 1\t0x00000000\tEmpty\n"
        "RecordSortFields.Count\t0x00000000\t1\n"
        "Areas.Item -1\t0x8002000B\tDISP_E_BADINDEX\n"
        "Areas.Item 1\t0x00000000\tIArea\n"
        "lumora: automation: " + copy + ": not written, as a call failed\n");
    EXPECT_FALSE(std::filesystem::exists(copy));

    const ProgramRun saved = automation("--call RecordSortFields.Add {orders.order_date} 1 --save "
        + storagetest::Quoted(copy));
    ASSERT_EQ(saved.status, 0) << saved.output;
    const ProgramRun reread = automationOf(copy, "--get RecordSortFields.Count --get 'RecordSortFields.Item(1).Field.Name'");
    EXPECT_EQ(reread.output, "RecordSortFields.Count\t0x00000000\t1\n"
                             "RecordSortFields.Item(1).Field.Name\t0x00000000\t{orders.order_date}\n");
}

TEST_F(FieldAutomationCommandTest, ACallWithoutItsMethodIsAUsageError)
{
    const ProgramRun run = automation("--call");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("the option --call needs a value METHOD [ARG...]"), std::string::npos) << run.output;
}

} // namespace
