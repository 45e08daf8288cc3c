// Reports of version 4.x, written by the test-side item writer as plain
// files and as compound files with a "CONTENTS" stream: the header's
// accepted lengths and versions, formulas, sorts, selections, summary texts
// and margins convert; `lumora save` writes them in the current layout and
// the saved file reopens and reads its rows from the sample database.
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/codecs/CSCompressor.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFile.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVDescriptor.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/pictures/PictureCropScale.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/pictures/RDGraphicObject.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDParagraphElement.h"
#include "objects/text/RDTextObject.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/core/CString.h"
#include "platform/registry/Registry.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/IStream.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "platform/user/MessageBox.h"
#include "report/convert4x/Convert4xHeader.h"
#include "report/convert4x/Convert4xSavedData.h"
#include "report/convert4x/Load4xReport.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/document/ReportStatus.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDSortField.h"
#include "report/fields/RDValueRange.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/report/convert4x/Report4xWriter.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/Report4xFixtures.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using report4x::Bytes;

// "Invalid report schema." of the normal load.
constexpr uint32_t invalidDocumentSchema4x = 29831;

// Builds 4.x report files from a description in memory, opens them as documents and compares the
// converted report with what the description held. Most tests follow one path: change a sample or
// a layout, write it as a plain or compound file, open it, then walk areas, sections and objects.
// Many go on to save the report in the current layout and repeat the checks on the reopened file.
// The saved-data tests add a recording receiver, whose global record is reset before each use. The
// last part builds fuzz seeds from the same descriptions and compares them with the committed
// files.
void write4xPlainFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes file4xBytes(const fs::path& path)
{
    // A file that cannot be opened gives an empty result and no failure, so two missing files
    // would compare equal; the callers compare files they have written or expect to find.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The rows of `sql` with its one parameter bound to `parameter`.
std::vector<std::string> sqlite4xRows(const std::string& sql, int parameter)
{
    std::vector<std::string> rows;
    sqlite3* connection = nullptr;
    // Failures are recorded without leaving the function, which is why the steps below test the
    // statement for null: a failed prepare gives an empty list and still reaches the clean-up.
    EXPECT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    // SQL without a parameter is allowed; the argument is then ignored.
    if (statement && sqlite3_bind_parameter_count(statement) > 0) {
        EXPECT_EQ(sqlite3_bind_int(statement, 1, parameter), SQLITE_OK);
    }
    // The loop ends at any result other than a row, so an error in the middle of the rows ends the
    // list early rather than failing here.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            if (column)
                row += '\t';
            // Currency as the query command prints it: four decimals, the
            // last two only when not 0.
            const char* declared = sqlite3_column_decltype(statement, column);
            // SQLite stores a type with each value, while the declared type belongs to the column.
            // Currency is recognised by the declaration, so it must be tested before the stored
            // type: a currency value held as an integer would otherwise print without decimals.
            const int type = sqlite3_column_type(statement, column);
            char number[48];
            if (declared && std::string(declared) == "CURRENCY" && type != SQLITE_NULL) {
                std::snprintf(number, sizeof number, "%.4f", sqlite3_column_double(statement, column));
                std::string printed = number;
                // At most two zeros go: 12.5 is printed as 12.5000 and becomes 12.50, 12.345
                // becomes 12.345 from 12.3450, and 12.3456 stays whole.
                for (int dropped = 0; dropped < 2 && printed.back() == '0'; ++dropped)
                    printed.pop_back();
                row += printed;
            } else if (type == SQLITE_INTEGER) {
                row += std::to_string(sqlite3_column_int64(statement, column));
            } else if (type == SQLITE_FLOAT) {
                // Fifteen significant digits give back a decimal such as 0.1 without the digits of
                // its binary form.
                std::snprintf(number, sizeof number, "%.15g", sqlite3_column_double(statement, column));
                row += number;
            } else if (type != SQLITE_NULL) {
                // A NULL adds nothing, yet its tab is already written, so the columns after it
                // keep their places.
                row += reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            }
        }
        rows.push_back(row);
    }
    // The statement must be finalized before the connection is closed, since sqlite3_close refuses
    // a connection with open statements.
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return rows;
}

std::vector<std::string> output4xLines(const std::string& text)
{
    // A line feed ends a line, so a closing one adds no empty line: "a\nb\n" gives two lines and
    // "a\n\nb" gives three, the middle one empty.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        // A last line without its line feed is still taken, and the break below then ends the
        // loop.
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// The fixture shared by the conversion tests. It gives a test a folder of its own, with the
// registry directory inside it, and runs the info command once in this process so that documents
// can be opened directly afterwards. Helpers build paths in that folder and open a document,
// read-only unless told otherwise.
class Report4xConversionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine as the commands install it, for the documents opened
        // here.
        write4xCompoundFile(path("install.rpt"), report4x::write(sample4xReport()));
        (void)RunCommandLineCaptured({"lumora", "info", path("install.rpt").string()});
    }

    fs::path path(const std::string& name) const { return m_folder.path() / name; }

    // Returns the status rather than asserting it, since many tests expect a refusal and compare
    // its code.
    uint32_t open(RDReportDocument& document, const fs::path& file, uint32_t mode = CSDoc::OpenReadOnlyDenyWrite)
    {
        return document.OpenDocumentFile(CString::FromUtf8(file.string()), mode, 0);
    }

    // The order of these members matters: the registry variable takes its value from the folder,
    // so the folder must be built before it and is destroyed after it.
    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

// Reads the header item by itself, without a document, for fourteen lengths. The expectations are
// computed from the bytes handed over, so a field read at the wrong offset gives a value that no
// other offset holds.
TEST(Report4xHeader, EachAcceptedLengthReadsItsFieldsAndTheRestKeepTheirDefaults)
{
    // Every byte of the longest header set, so that a field read past the
    // stored length shows.
    Bytes full(Convert4xHeader::LargestLength);
    // The byte at an offset is 0x11 plus that offset: offsets 5 and 6 hold 0x16 and 0x17, so the
    // major version is expected as 0x1716.
    for (size_t i = 0; i < full.size(); ++i)
        full[i] = static_cast<uint8_t>(0x11 + i);
    struct Case {
        uint16_t length;
        bool accepted;
    };
    const Case cases[] = {{16, true}, {17, false}, {18, true}, {20, false}, {22, true}, {26, true}, {39, false},
        {55, true}, {59, true}, {63, true}, {64, false}, {65, true}, {70, true}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Bytes value = full;
        // Cuts the full header to the length under test. A length greater than the full header
        // would be padded with 0x77.
        value.resize(c.length, 0x77);
        report4x::ItemWriter items;
        items.item(0x1000, value);
        uint8_t* block = EmptyCountedBlock();
        // The descriptor reads from a counted block, so the item is copied into one of its exact
        // size; the block is freed after the descriptor over it has been closed.
        ASSERT_TRUE(AllocCountedBlock(block, static_cast<uint32_t>(items.bytes().size())));
        std::copy(items.bytes().begin(), items.bytes().end(), block);
        TLVDescriptor* descriptor = nullptr;
        ASSERT_EQ(CreateMemoryDescriptor(block, descriptor), Status::Ok);
        Convert4xHeader header;
        const uint32_t status = Read4xHeader(*descriptor, header);
        (void)CloseDescriptor(descriptor);
        FreeCountedBlock(block);
        // A refused length ends the case here, as the fields of a header that was not read mean
        // nothing.
        if (!c.accepted) {
            EXPECT_EQ(status, Status::InvalidTlvRecord);
            continue;
        }
        ASSERT_EQ(status, Status::Ok);
        // Words are stored low byte first, and a word that would end past the stored length takes
        // its default. At length 18 the word at 16 still fits, as 16 + 2 is 18, while the one at
        // 18 does not.
        auto word = [&](size_t offset, uint16_t fallback) -> uint16_t {
            return offset + 2 <= c.length ? static_cast<uint16_t>(value[offset] | value[offset + 1] << 8) : fallback;
        };
        // Two words make the value, the lower one first. The length is tested for all four bytes
        // at once, so half a stored value is not mixed with zeros.
        auto dword = [&](size_t offset, uint32_t fallback) -> uint32_t {
            return offset + 4 <= c.length ? static_cast<uint32_t>(word(offset, 0) | word(offset + 2, 0) << 16)
                                          : fallback;
        };
        EXPECT_EQ(header.versionMajor(), word(5, 0));
        EXPECT_EQ(header.versionMinor(), word(7, 0));
        EXPECT_EQ(header.recordSortCount, word(14, 0));
        EXPECT_EQ(header.groupSortCount, word(16, 0));
        EXPECT_EQ(header.lineCount, word(18, 0));
        EXPECT_EQ(header.boxCount, word(20, 0));
        // These middle fields hang on the length 55 rather than on their own offsets. The accepted
        // lengths go from 26 straight to 55, so a header has them together or not at all. Data
        // counts as present by default.
        EXPECT_EQ(header.savedDataPresent, c.length >= 55 ? word(26, 0) : 1);
        // The default date is all bits set and not zero, unlike the default time.
        EXPECT_EQ(header.savedDate, c.length >= 55 ? dword(39, 0) : 0xFFFFFFFFu);
        EXPECT_EQ(header.savedTime, c.length >= 55 ? dword(43, 0) : 0u);
        EXPECT_EQ(header.savedDataVersion[4], c.length >= 55 ? value[38] : 0);
        EXPECT_EQ(header.firstTrailingFieldCount, word(55, 0));
        EXPECT_EQ(header.secondTrailingFieldCount, word(57, 0));
        EXPECT_EQ(header.thirdSavedBlockSize, dword(59, 0));
        EXPECT_EQ(header.reserved2, word(63, 0));
    }
}

// Thirteen headers are written both ways, as plain and as compound files, which makes twenty-six
// opens. Besides the status, the test checks that a refused file leaves no report and that an
// accepted one counts as unmodified although it was converted.
TEST_F(Report4xConversionTest, HeaderLengthsAndVersionsAreAcceptedOrRefusedInPlainAndCompoundFiles)
{
    struct Case {
        const char* name;
        uint16_t length;
        uint16_t major;
        uint16_t minor;
        uint32_t status;
    };
    // The accepted versions run from 0.8 to 10.5 inclusive, tested at both ends and one step
    // outside them. A wrong version has a status of its own, other than that of a wrong length.
    const Case cases[] = {
        {"16", 16, 4, 5, Status::Ok},
        {"18", 18, 4, 5, Status::Ok},
        {"22", 22, 4, 5, Status::Ok},
        {"26", 26, 4, 5, Status::Ok},
        {"55", 55, 4, 5, Status::Ok},
        {"59", 59, 4, 5, Status::Ok},
        {"63", 63, 4, 5, Status::Ok},
        {"65", 65, 4, 5, Status::Ok},
        {"17", 17, 4, 5, Status::InvalidTlvRecord},
        {"0.7", 65, 0, 7, 29832},
        {"0.8", 65, 0, 8, Status::Ok},
        {"10.5", 65, 10, 5, Status::Ok},
        {"10.6", 65, 10, 6, 29832},
    };
    for (const bool compound : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (compound ? " compound" : " plain"));
            report4x::Report4x report = sample4xReport();
            // Length and version go into the header before writing, and the items after it stay
            // those of the sample, so a difference in status comes from the header.
            report.header.length = c.length;
            report.header.major = c.major;
            report.header.minor = c.minor;
            // A short header has no group sort count; the sorts keep to the
            // record sorts it counts.
            const fs::path file = path(std::string("header ") + c.name + (compound ? ".rpt" : ".txt"));
            const Bytes bytes = report4x::write(report);
            if (compound)
                write4xCompoundFile(file, bytes);
            else
                write4xPlainFile(file, bytes);
            // The bytes are taken before the document exists, so any write made by the open would
            // show.
            const Bytes before = file4xBytes(file);
            RDReportDocument document;
            const uint32_t status = open(document, file);
            // A plain file whose header has no accepted length is no report.
            const uint32_t expected = !compound && c.status == Status::InvalidTlvRecord ? Status::InvalidReportSchema
                                                                                        : c.status;
            EXPECT_EQ(status, expected);
            // The open never writes to the file.
            EXPECT_EQ(file4xBytes(file), before);
            if (status != Status::Ok) {
                EXPECT_EQ(document.getReportDefinition(), nullptr);
                continue;
            }
            ASSERT_NE(document.getReportDefinition(), nullptr);
            EXPECT_FALSE(document.IsModified());
            // A converted document keeps the version the file stored, not that of the current
            // layout.
            EXPECT_EQ(document.getVersionMajor(), c.major);
            EXPECT_EQ(document.getVersionMinor(), c.minor);
            // Even the shortest accepted header, 16 bytes, reaches the record sort count, the word
            // at 14, so both sorts are expected at every accepted length.
            EXPECT_EQ(document.getReportDefinition()->getNRecordSortFields(), 2);
        }
    }
}

// One file holds everything at once: formulas in an awkward order, sorts, a selection, summary
// texts, margins, printer items and trailing fields. An item read with the wrong length would
// upset those after it, so the checks also cover the reading order.
TEST_F(Report4xConversionTest, FormulasSortsSelectionsSummaryAndMarginsConvert)
{
    report4x::Report4x report = sample4xReport();
    // A formula named by a reference before its own definition is made
    // empty first and filled by the definition.
    report.formulas.insert(report.formulas.begin(),
        report4x::Formula {"Tripled", "{@Later} * 3", 7, 14, {{0x100D, "Later"}, {0x7777, "skipped kind"}}});
    // Written last although the first formula refers to it, so the conversion meets the reference
    // before the definition.
    report.formulas.push_back({"Later", "{customers.customer_id} + 1", 0, 14, {}});
    // A definition of 10 bytes has no references and use kind 0.
    report.formulas.push_back({"Short", "1", 0, 10, {}});
    // Margins are stored in 16 bits. The value -20 is held as 0xFFEC and would come back as 65516
    // without sign extension.
    report.margins = std::array<int16_t, 4> {720, 360, -20, 1440};
    report.printer = true;
    // The trailing list mixes a database field and a text; neither may disturb what was converted
    // before it.
    report.firstTrailing = {{0x1008, "customers.company", 0, 2}, {0x1018, "a text"}};
    const fs::path file = path("formulas.rpt");
    write4xCompoundFile(file, report4x::write(report));
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    const RDReportDefinition* definition = document.getReportDefinition();
    ASSERT_NE(definition, nullptr);
    RDFieldManagerInterface* fields = definition->getFieldManager();
    ASSERT_NE(fields, nullptr);

    struct Expected {
        const char16_t* name;
        const char* text;
        uint32_t useKind;
    };
    // Five formulas are looked up by name; two come from the sample and three from this test. The
    // use kind 7 of the first shows that the word is kept and not set to 0 for the others' sake.
    const Expected formulas[] = {{u"Tripled", "{@Later} * 3", 7}, {u"Doubled", "{customers.customer_id} * 2", 0},
        {u"Named", "\"x\"", 0}, {u"Later", "{customers.customer_id} + 1", 0}, {u"Short", "1", 0}};
    for (const Expected& each : formulas) {
        SCOPED_TRACE(CString(each.name).ToUtf8());
        const RDFieldDefinitionInterface* formula = fields->findFormulaField(each.name);
        ASSERT_NE(formula, nullptr);
        EXPECT_EQ(formula->getFormulaText().ToUtf8(), each.text);
        EXPECT_EQ(formula->getUseKind(), each.useKind);
    }

    ASSERT_EQ(definition->getNRecordSortFields(), 2);
    EXPECT_EQ(definition->getRecordSortField(0)->getDirection(), RDSortField::Descending);
    ASSERT_NE(definition->getRecordSortField(0)->getField(), nullptr);
    EXPECT_EQ(definition->getRecordSortField(0)->getField()->getFormulaName().ToUtf8(), "customers.company");
    EXPECT_EQ(definition->getRecordSortField(1)->getDirection(), RDSortField::Ascending);
    // Compares pointers: a sort on a formula must refer to the field the definition made, not to a
    // second one with the same name.
    EXPECT_EQ(definition->getRecordSortField(1)->getField(), fields->findFormulaField(u"Doubled"));

    const RDFieldDefinitionInterface* selection =
        definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    // The selection is a formula field too, found by its kind rather than by a name.
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->getFormulaText().ToUtf8(), "{customers.customer_id} > 3");

    ASSERT_NE(document.getSummaryInfo(), nullptr);
    CString title;
    CString comments;
    EXPECT_TRUE(document.getSummaryInfo()->getTitle(title));
    EXPECT_TRUE(document.getSummaryInfo()->getComments(comments));
    EXPECT_EQ(title.ToUtf8(), "Customers");
    EXPECT_EQ(comments.ToUtf8(), "Converted");

    // Margins are sign-extended words.
    EXPECT_EQ(definition->getPageMargins(), (std::array<int32_t, 4> {720, 360, -20, 1440}));
}

report4x::Reference parameter4x(uint16_t valueType, const std::string& name, const std::string& prompt,
    const std::string& defaultValue)
{
    // The reference kind 0x1041 carries the parameter in itself: type, name, prompt and default
    // are written with the reference and need no separate definition.
    report4x::Reference reference {0x1041};
    reference.parameter = {valueType, name, prompt, defaultValue};
    return reference;
}

// Ten parameters cover the value types and three defaults that cannot be used. Their list order is
// the order in which the report is expected to hold them, so an index into one is an index into
// the other.
TEST_F(Report4xConversionTest, ParametersBecomeParameterFieldsWithTheirPromptAndDefault)
{
    using Value = RDPromptingVarFieldDefinition::Value;
    auto number = [](double n) { Value v; v.isNull = false; v.number = n; return v; };
    // A date fills the integer part and a moment also the time part. A time alone goes into the
    // integer part, so 13:45:10 is 13 * 3600 + 45 * 60 + 10 = 49510 there.
    auto integer = [](int32_t n, int32_t time = 0) { Value v; v.isNull = false; v.integer = n; v.timePart = time; return v; };
    Value text;
    text.isNull = false;
    text.text = CString(u"North");
    struct Expected {
        report4x::Reference reference;
        int32_t valueType;
        const char* prompt;
        std::optional<Value> defaultValue;
    };
    // Day numbers are Julian day numbers less one: 30 December 2026 is day
    // 2461404; 13:45:10 is 49510 seconds.
    const std::vector<Expected> expected = {
        {parameter4x(11, "Region", "Which region?", "North"), 11, "Which region?", text},
        {parameter4x(6, "Limit", "Up to", "12.5"), 6, "Up to", number(12.5)},
        {parameter4x(7, "Price", "", "-3"), 7, "", number(-3)},
        {parameter4x(8, "Active", "Only active?", "Yes"), 8, "Only active?", integer(1)},
        {parameter4x(9, "From", "Since", "2026/12/30"), 9, "Since", integer(2461404)},
        {parameter4x(10, "At", "Time", "13:45:10"), 10, "Time", integer(49510)},
        {parameter4x(15, "When", "Moment", "2026-12-30 13:45:10"), 15, "Moment", integer(2461404, 49510)},
        // A default that is no value of the type, and an empty one, give
        // the pick list no value.
        {parameter4x(6, "Bad", "Number", "twelve"), 6, "Number", std::nullopt},
        {parameter4x(9, "NoDate", "", "2026/13/01"), 9, "", std::nullopt},
        {parameter4x(11, "Empty", "", ""), 11, "", std::nullopt},
    };
    report4x::Report4x report = sample4xReport();
    for (const Expected& each : expected)
        report.parameters.push_back(each.reference);
    // The same parameter named again (without case) is the one field, also
    // when a sort names it.
    report.parameters.push_back(parameter4x(6, "region", "Other prompt", "South"));
    // The sample has two record sorts, so this one becomes index 2. It spells the name in capitals
    // to show that the lookup ignores case.
    report.recordSorts.push_back({0, parameter4x(11, "REGION", "", "")});
    const fs::path file = path("parameters.rpt");
    write4xCompoundFile(file, report4x::write(report));
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    RDFieldManagerInterface* fields = document.getReportDefinition()->getFieldManager();
    // Equal counts prove that neither the repeated "region" nor the sort's "REGION" made a field
    // of its own; the checks of prompt and default below show that the first mention keeps its
    // values.
    ASSERT_EQ(fields->getNFields(RDFieldDefinitionInterface::ParameterKind), static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected& each = expected[i];
        SCOPED_TRACE(each.reference.parameter.name);
        // Parameters are taken by position, which ties them to the order of the file.
        auto* parameter = dynamic_cast<RDPromptingVarFieldDefinition*>(
            fields->getField(RDFieldDefinitionInterface::ParameterKind, static_cast<int32_t>(i)));
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->getName().ToUtf8(), each.reference.parameter.name);
        EXPECT_EQ(parameter->getValueType(), each.valueType);
        EXPECT_EQ(parameter->getPromptText().ToUtf8(), each.prompt);
        // The old items know neither several values nor ranges, so both must be off.
        EXPECT_FALSE(parameter->allowsMultipleValues());
        EXPECT_FALSE(parameter->allowsRangeValues());
        if (each.defaultValue) {
            ASSERT_EQ(parameter->getDefaultValues().size(), 1u);
            // A usable default becomes the single entry of the pick list, compared with its null
            // flag and parts as a whole.
            EXPECT_EQ(parameter->getDefaultValues()[0], *each.defaultValue);
        } else {
            // "twelve" is no number and month 13 is no date. The parameter is still made, with its
            // type and prompt, and just lacks a default.
            EXPECT_TRUE(parameter->getDefaultValues().empty());
        }
    }
    const RDSortField* sort = document.getReportDefinition()->getRecordSortField(2);
    ASSERT_NE(sort, nullptr);
    // The sort refers to the first parameter, Region, by the same pointer.
    EXPECT_EQ(sort->getField(), fields->getField(RDFieldDefinitionInterface::ParameterKind, 0));
}

// The evaluation time is derived from three flags. No flag means before reading; the first alone
// means while reading; the first with the fourth, or the second alone, means while printing. One
// of the three answers is true in each case.
TEST_F(Report4xConversionTest, FormulaDefinitionsGiveTheirResultAndEvaluationTime)
{
    // Formulas no object uses keep what their definition says; the words
    // are value type, number of bytes, first, fourth and second flag.
    struct Case {
        const char* name;
        // The five words in the order the writer takes them: value type, length in bytes, then the
        // first, fourth and second flag. PrintTime is type 6 of 8 bytes with the first and fourth
        // flags set.
        std::vector<uint16_t> result;
        int32_t valueType;
        uint32_t length;
        bool beforeReading;
        bool whileReading;
        bool whilePrinting;
    };
    const Case cases[] = {
        {"Constant", {8, 2, 0, 0, 0}, 8, 2, true, false, false},
        {"Recurring", {15, 16, 1, 0, 0}, 15, 16, false, true, false},
        {"PrintTime", {6, 8, 1, 1, 0}, 6, 8, false, false, true},
        {"OfSummaries", {7, 8, 0, 0, 1}, 7, 8, false, false, true},
        {"Text", {11, 40, 0, 0, 0}, 11, 40, true, false, false},
    };
    report4x::Report4x report = sample4xReport();
    // The formula text stays out of it, so the type and the times can come from the stored result
    // alone.
    for (const Case& c : cases)
        report.formulas.push_back({c.name, "", 0, 14, {}, c.result});
    const fs::path file = path("formula results.rpt");
    write4xPlainFile(file, report4x::write(report));
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    RDFieldManagerInterface* fields = document.getReportDefinition()->getFieldManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RDFieldDefinitionInterface* formula = fields->findFormulaField(CString::FromUtf8(c.name));
        ASSERT_NE(formula, nullptr);
        EXPECT_EQ(formula->getValueType(), c.valueType);
        // The length is that of the value in bytes, such as 40 for the text formula.
        EXPECT_EQ(formula->getValueLength(), c.length);
        EXPECT_EQ(formula->isBeforeReadingRecords(), c.beforeReading);
        EXPECT_EQ(formula->isWhileReadingRecords(), c.whileReading);
        EXPECT_EQ(formula->isWhilePrintingRecords(), c.whilePrinting);
    }
}

TEST_F(Report4xConversionTest, MarginsAbsentStayUnset)
{
    const fs::path file = path("no margins.rpt");
    write4xPlainFile(file, report4x::write(sample4xReport()));
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    ASSERT_NE(document.getReportDefinition(), nullptr);
    // The mark for an unset margin is the smallest 32-bit number. A stored margin is a
    // sign-extended 16-bit word and goes no lower than -32768, so it cannot be mistaken for the
    // mark.
    const int32_t notSet = static_cast<int32_t>(0x80000000);
    EXPECT_EQ(document.getReportDefinition()->getPageMargins(), (std::array<int32_t, 4> {notSet, notSet, notSet, notSet}));
}

// A case changes one thing in a fresh sample and names the status the open must return. Most are
// refused; the last few are oddities that must be tolerated. After the table, two files that do
// not begin with a header are tried.
TEST_F(Report4xConversionTest, DamagedOrUnconvertedItemsGiveTheirStatus)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything: what a case
        // needs is built inside it.
        void (*change)(report4x::Report4x&);
        uint32_t status;
    };
    const Case cases[] = {
        {"reference item of 4 bytes",
            [](report4x::Report4x& r) { r.recordSorts[0].field.referenceLength = 4; }, Status::InvalidTlvRecord},
        {"sort on a text", [](report4x::Report4x& r) { r.recordSorts[0].field = {0x1018, "text"}; },
            Status::InvalidTlvRecord},
        {"sort on an unknown table",
            [](report4x::Report4x& r) { r.recordSorts[0].field = {0x1008, "nowhere.company"}; },
            Status::InvalidTlvRecord},
        {"formula definition of 8 bytes", [](report4x::Report4x& r) { r.formulas[1].definitionLength = 8; },
            Status::InvalidTlvRecord},
        {"parameter item too short",
            [](report4x::Report4x& r) {
                r.parameters = {parameter4x(11, "Region", "", "")};
                // The parameter item is cut to 517 bytes while the values in it stay usable, so
                // its length is what the refusal is about.
                r.parameters[0].parameter.length = 517;
            },
            Status::InvalidTlvRecord},
        {"parameter list naming a formula",
            [](report4x::Report4x& r) { r.parameters = {{0x100D, "Doubled"}}; }, Status::InvalidTlvRecord},
        {"parameter of a type without length",
            [](report4x::Report4x& r) { r.parameters = {parameter4x(14, "Picture", "", "")}; },
            RDPromptingVarFieldDefinition::ValueTypeRefused},
        {"area counted but missing", [](report4x::Report4x& r) { r.header.areaCount = 1; }, Status::EndOfFile},
        {"short cross-tab area without the area it holds",
            [](report4x::Report4x& r) {
                // The header counts one area, and the layout holds the 6-byte cross-tab item
                // alone. That form reads a details area as part of itself, so the reader runs off
                // the end of the file.
                r.header.areaCount = 1;
                report4x::ItemWriter items;
                items.words(0x102D, {1, 1, 0});
                r.layout = items.bytes();
            },
            Status::EndOfFile},
        {"groups past the most a report may have", [](report4x::Report4x& r) { r.header.groupCount = 1001; },
            Status::InvalidTlvRecord},
        {"line counted but missing", [](report4x::Report4x& r) { r.header.lineCount = 1; },
            Status::EndOfFile},
        {"area of an unknown code",
            [](report4x::Report4x& r) {
                // The count is right and the area is complete, so its code 3000 is what is
                // refused.
                r.header.areaCount = 1;
                report4x::ItemWriter items;
                report4x::writeArea(items, report4x::Area {3000});
                r.layout = items.bytes();
            },
            Status::InvalidTlvRecord},
        {"font item too short",
            [](report4x::Report4x& r) {
                // The area, its line and its element are written by hand up to the font item, so
                // that the 42 bytes of the font are the first thing wrong.
                r.header.areaCount = 1;
                report4x::ItemWriter items;
                items.words(0x1002, {1, 4000, 1, 0, 0, 0, 0, 0, 0, 0});
                items.words(0x1003, {0, 1, 0, 0});
                items.item(0x1006, Bytes(80, 0));
                items.item(0x100A, Bytes(42, 0));
                r.layout = items.bytes();
            },
            Status::InvalidTlvRecord},
        {"trailing field list that fails is ignored",
            [](report4x::Report4x& r) { r.firstTrailing = {{0x1008, "nowhere.at_all"}}; }, Status::Ok},
        {"printer names and settings", [](report4x::Report4x& r) { r.printer = true; }, Status::Ok},
        {"database field of the long kind", [](report4x::Report4x& r) { r.recordSorts[1].field = {0x102C, "customers.customer_id"}; },
            Status::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report4x::Report4x report = sample4xReport();
        c.change(report);
        const fs::path file = path(std::string(c.name) + ".rpt");
        // The damaged files are written as compound files, where the conversion's own status
        // reaches the caller.
        write4xCompoundFile(file, report4x::write(report));
        RDReportDocument document;
        const uint32_t status = open(document, file);
        EXPECT_EQ(status, c.status);
        // Holds for refused and tolerated cases alike: a report exists exactly when the open
        // succeeded, so no half-converted report is left.
        EXPECT_EQ(document.getReportDefinition() != nullptr, status == Status::Ok);
    }

    // Items that do not begin with the header: the open's normal load
    // already refuses their schema; the conversion itself answers 29833 for
    // a compound file and 14563 for a plain one.
    report4x::ItemWriter items;
    // A title item where the header should be.
    items.text(0x1019, "title first");
    const fs::path compound = path("other first item.rpt");
    const fs::path plain = path("other first item.txt");
    write4xCompoundFile(compound, items.bytes());
    write4xPlainFile(plain, items.bytes());
    RDReportDocument document;
    EXPECT_EQ(open(document, compound), invalidDocumentSchema4x);
    // Calling the conversion directly goes round the normal load, whose schema check would answer
    // first and hide this status.
    EXPECT_EQ(load4xReportFile(document, CString::FromUtf8(compound.string()), false), Status::Not4xReport);
    EXPECT_EQ(load4xReportFile(document, CString::FromUtf8(plain.string()), false), Status::InvalidTlvRecord);
}

// Follows a 4.x file through the programs a user would run: info, save, then query on the saved
// file. The rows of the query are compared with those SQLite gives for the very statement the
// query prints, so the SQL, the selection and the sorting are tested together.
TEST_F(Report4xConversionTest, SaveWritesTheCurrentLayoutAndTheSavedFileReopensAndReadsItsRows)
{
    const fs::path older = path("older.rpt");
    const fs::path newer = path("newer.rpt");
    write4xCompoundFile(older, report4x::write(sample4xReport()));
    const Bytes before = file4xBytes(older);
    const ProgramRun info = RunLumora("info " + storagetest::Quoted(older.string()));
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("4.5"), std::string::npos) << info.output;
    const ProgramRun saved =
        RunLumora("save " + storagetest::Quoted(older.string()) + " " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(saved.status, 0) << saved.output;
    // Saving goes to another path, and the source must stay byte for byte as it was.
    EXPECT_EQ(file4xBytes(older), before);

    RDReportDocument reopened;
    ASSERT_EQ(open(reopened, newer), Status::Ok);
    const RDReportDefinition* definition = reopened.getReportDefinition();
    ASSERT_NE(definition, nullptr);
    // The reopened file has the version of the current layout and no longer the 4.5 of its source.
    EXPECT_EQ(reopened.getVersionMajor(), 10);
    ASSERT_EQ(definition->getNRecordSortFields(), 2);
    EXPECT_NE(definition->getFieldManager()->findFormulaField(u"Doubled"), nullptr);

    // The saved report reads the rows the sample gives for the statement
    // it prints: the customers above 3.
    const ProgramRun query = RunLumoraOutputOnly("query " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(query.status, 0) << query.output;
    std::vector<std::string> lines = output4xLines(query.output);
    ASSERT_GT(lines.size(), 1u) << query.output;
    // The command prints the statement on its first line and the rows after it, so the line is
    // taken off before the rows are compared.
    const std::string sql = lines.front();
    lines.erase(lines.begin());
    EXPECT_NE(sql.find("customers"), std::string::npos) << sql;
    // The statement has one parameter, the 3 of the selection formula.
    const std::vector<std::string> expected = sqlite4xRows(sql, 3);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(expected.empty()) << sql;
    EXPECT_EQ(lines, expected);
}

// A file that is neither compound nor made of 4.x items must end in a message for the user and
// exit status 1.
TEST_F(Report4xConversionTest, APlainTextFileIsNoReportFile)
{
    const fs::path file = path("notes.txt");
    const std::string text = "just some text\n";
    write4xPlainFile(file, Bytes(text.begin(), text.end()));
    const ProgramRun run = RunLumora("info " + storagetest::Quoted(file.string()));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("not a report file"), std::string::npos) << run.output;
}

// A line of one text element.
report4x::Line textLine4x(const std::string& text, uint16_t fixedHeight = 0)
{
    // With a height the line is fixed and its baseline lies 60 twips above its foot: 300 gives
    // 240. Without one both stay 0, and the conversion measures the line by its fonts. A height
    // must be 0 or at least 60, as the baseline is unsigned.
    report4x::Line line;
    report4x::Element element;
    element.field = {0x1018, text};
    line.elements = {element};
    line.fixedHeight = fixedHeight;
    line.baseline = fixedHeight ? static_cast<uint16_t>(fixedHeight - 60) : 0;
    return line;
}

// A line of text runs, each in a font or colour other than the run before
// it, so that none merges into another.
report4x::Line textRunsLine4x()
{
    report4x::Line line;
    // The first and third runs name no font, so they fall back to the default, which the run test
    // expects as Sans 10 in black. The tab between two dressed runs must stay a run of its own.
    line.runs = {{"Name: "}, {"Bold", "Serif", 12, 0x0000FFu}, {"\t"}, {"end", "Sans", 10, 0x00FF00u},
        {"more", "Mono", 8}};
    return line;
}

CString objectText4x(const RDReportObject& object)
{
    // An object of another kind gives an empty text rather than a failure, so comparing the result
    // with a non-empty text also checks that the object is a text object.
    const auto* text = dynamic_cast<const RDTextObject*>(&object);
    CString shown;
    if (text)
        text->getText(shown, false);
    return shown;
}

// Four areas, each alone in its file, show how the old area flags spread over the area's options
// and those of its first section. Some flags are changed on the way, so the expected values are
// not always the ones written.
TEST_F(Report4xConversionTest, AreaItemsGiveTheOptionsOfTheirAreasAndSections)
{
    struct Case {
        const char* name;
        report4x::Area area;
        bool header;
        bool pagePair;
        // What the area's options and its first section's options end as.
        int16_t areaVisible;
        // Visible and shown are two options: the hidden report header stays visible as an area but
        // is not shown, while the hidden page header is both, with its section invisible.
        int16_t areaShowArea;
        int16_t newPageBefore;
        int16_t newPageAfter;
        int16_t keepTogether;
        int16_t printAtBottom;
        int16_t sectionVisible;
    };
    report4x::Area reportHeader {1000};
    reportHeader.shown = 0;
    report4x::Area hiddenPageHeader {2000};
    hiddenPageHeader.shown = 0;
    // Page breaks are asked for here and must be gone afterwards, since a page header breaks no
    // page.
    hiddenPageHeader.newPageBefore = 1;
    hiddenPageHeader.newPageAfter = 1;
    report4x::Area shortPageFooter {7000};
    // In 14 bytes the item has no room for all the flags; the missing ones come out as 1 for a
    // page footer.
    shortPageFooter.length = 14;
    report4x::Area details {4000};
    details.newPageBefore = 1;
    details.newPageAfter = 1;
    details.keepTogether = 1;
    details.printAtBottomOfPage = 1;
    const Case cases[] = {
        // A report header always starts a page; a file of fewer than five
        // areas prints none of its sections.
        {"report header", reportHeader, true, false, 1, 0, 1, 0, 0, 0, 0},
        // A page area that was hidden is printed, its sections are not; a
        // page header breaks no page.
        {"hidden page header", hiddenPageHeader, true, true, 1, 1, 0, 0, 0, 0, 0},
        // The short form keeps the page footer together at the page's foot.
        {"14-byte page footer", shortPageFooter, false, true, 1, 1, 0, 1, 1, 1, 1},
        {"details", details, true, false, 1, 1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = path(std::string("options ") + c.name + ".rpt");
        write4xCompoundFile(file, report4x::write(layout4xReport({c.area})));
        RDReportDocument document;
        ASSERT_EQ(open(document, file), Status::Ok);
        const RDReportDefinition* definition = document.getReportDefinition();
        // Chooses the pair the area ended in: the page pair by its flag, the details by their code
        // 4000, and the report pair for what is left.
        RDAreaPair* pair = c.pagePair ? definition->getPageAreaPair()
            : c.area.code == 4000     ? definition->getDetailArea()
                                      : definition->getReportAreaPair();
        ASSERT_NE(pair, nullptr);
        const RDArea* area = pair->getArea(c.header);
        const RDSectionOptions& options = area->getAreaOptions();
        EXPECT_EQ(options.visible, c.areaVisible);
        EXPECT_EQ(options.showArea, c.areaShowArea);
        EXPECT_EQ(options.newPageBefore, c.newPageBefore);
        EXPECT_EQ(options.newPageAfter, c.newPageAfter);
        EXPECT_EQ(options.keepTogether, c.keepTogether);
        EXPECT_EQ(options.printAtBottomOfPage, c.printAtBottom);
        ASSERT_EQ(area->getSectionCount(), 1);
        // The keep-together flag goes to the area and its section alike, whereas visibility can
        // differ between them.
        EXPECT_EQ(area->getSection(0)->getDesignOptions().keepTogether, c.keepTogether);
        EXPECT_EQ(area->getSection(0)->getDesignOptions().visible, c.sectionVisible);
    }
}

// Two kinds of line are placed in the details: a fixed one, with its height and baseline stored,
// and a measured one, placed by its font. The expected positions depend on font measures, so they
// are written as relations to the object's own line offset instead of plain numbers.
TEST_F(Report4xConversionTest, LinesBecomeObjectsOnGuidelinesAtTheirBaselines)
{
    report4x::Area details {4000};
    // A fixed line: a field with a double left line, a single right line
    // and a drop shadow, and a text with line breaks and a tab.
    report4x::Line fixed;
    fixed.fixedHeight = 300;
    fixed.baseline = 200;
    report4x::Element company;
    company.left = 100;
    company.width = 2000;
    // The first two words are the left and right line styles, 2 for double and 1 for single, and
    // the seventh turns the drop shadow on. The last two words are the background colour, lower
    // word first: 0x00FF and 0xFFFF make 0x00FFFFFF.
    company.border = std::vector<uint16_t> {2, 1, 0, 0, 0, 0, 1, 0, 0, 0xFFFF, 0x00FF};
    company.field = {0x1008, "customers.company"};
    report4x::Element text;
    text.left = 2500;
    text.width = 1000;
    // A two-character line break, in either order, and a tab become one blank each, which gives "A
    // B C D".
    text.field = {0x1018, "A\r\nB\tC\n\rD"};
    fixed.elements = {company, text};
    details.lines = {fixed, textLine4x("Measured")};
    report4x::Area reportHeader {1000};
    // Two runs with a letter make a text object; one run, or blanks only,
    // make none.
    report4x::Line runs;
    // Three lines of runs go into the report header and one object must come out: the lone run and
    // the line of blanks leave nothing.
    runs.runs = {"Page", "\t", "one"};
    report4x::Line oneRun;
    oneRun.runs = {"alone"};
    report4x::Line blanks;
    blanks.runs = {" ", "  "};
    reportHeader.lines = {runs, oneRun, blanks};

    const fs::path file = path("lines.rpt");
    write4xCompoundFile(file, report4x::write(layout4xReport({reportHeader, details})));
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    const RDReportDefinition* definition = document.getReportDefinition();

    RDSection* section = definition->getDetailArea()->getHeaderArea()->getSection(0);
    // Two objects from the fixed line, then the measured text, in the order of the file.
    ASSERT_EQ(section->getObjectCount(), 3);
    // The lines' guidelines placed the objects; the report makes its
    // guidelines again from them once the structure is complete.
    EXPECT_TRUE(section->getGuidelinesNeedInit());
    // The fixed line's baseline at 200, whatever its fonts.
    RDReportObject* field = section->getObject(0);
    ASSERT_NE(dynamic_cast<RDFieldObject*>(field), nullptr);
    // Inset 80 on the left (double line), 40 + 60 on the right.
    EXPECT_EQ(field->getBounds().left, 180);
    EXPECT_EQ(field->getWidth(), 2000 - 180);
    // An object whose ascent reaches above the section's top starts at the
    // top, its bottom kept.
    EXPECT_EQ(field->getBounds().top + field->getLineOffset(), std::max(200, field->getLineOffset()));
    EXPECT_GE(field->getBounds().top, 0);
    ASSERT_NE(field->getAdornmentType(), nullptr);
    EXPECT_EQ(field->getAdornmentType()->getLineStyle(RDAdornmentTypeInterface::Left), 2u);
    EXPECT_EQ(field->getAdornmentType()->getLineStyle(RDAdornmentTypeInterface::Right), 1u);
    EXPECT_TRUE(field->getAdornmentType()->hasDropShadow());
    EXPECT_EQ(field->getAdornmentType()->getBackgroundColour(), 0x00FFFFFFu);
    const RDReportObject* shown = section->getObject(1);
    EXPECT_EQ(objectText4x(*shown), CString(u"A B C D"));
    EXPECT_EQ(shown->getBounds().left, 2500);
    // The text beside the field shares its baseline, though its own offset may differ.
    EXPECT_EQ(shown->getBounds().top + shown->getLineOffset(), std::max(200, shown->getLineOffset()));
    // The measured line starts below the fixed one; its guideline at its
    // font's ascent, or lower when the object's baseline is.
    const RDReportObject* measured = section->getObject(2);
    EXPECT_EQ(objectText4x(*measured), CString(u"Measured"));
    const int32_t ascent = measured->getTextFont()->getAscent();
    // The measured line starts at 300, the height of the fixed one. Its baseline is a font ascent
    // lower, or lower still when the object's own offset is greater.
    EXPECT_EQ(measured->getBounds().top + measured->getLineOffset(), 300 + std::max(ascent, measured->getLineOffset()));
    EXPECT_GE(section->getHeight(), measured->getBounds().bottom);

    RDSection* header = definition->getReportAreaPair()->getHeaderArea()->getSection(0);
    ASSERT_EQ(header->getObjectCount(), 1);
    EXPECT_EQ(objectText4x(*header->getObject(0)), CString(u"Page\tone"));
    // The runs' text object starts at the section's left edge, and its tab is kept as a character,
    // unlike the one in a text element.
    EXPECT_EQ(header->getObject(0)->getBounds().left, 0);
    EXPECT_GT(header->getObject(0)->getWidth(), 360);
}

// The same line of runs is checked in three files: compound, plain, and the compound one saved in
// the current layout. Text, face, size and colour are compared run by run, and the info listings
// are searched for the same runs.
TEST_F(Report4xConversionTest, ALineOfRunsInTheirOwnFontsAndColoursBecomesOneTextObjectOfThoseRunsThroughASave)
{
    report4x::Area reportHeader {1000};
    reportHeader.lines = {textRunsLine4x()};
    struct Run {
        std::u16string text;
        std::u16string face;
        int32_t size;
        uint32_t colour;
    };
    // Sizes are in twips, twenty to the point: 10 points are 200, 12 are 240 and 8 are 160. Runs
    // written without a size or colour are expected as 10 points and black.
    const std::vector<Run> expected = {{u"Name: ", u"Sans", 200, 0}, {u"Bold", u"Serif", 240, 0x0000FF},
        {u"\t", u"Sans", 200, 0}, {u"end", u"Sans", 200, 0x00FF00}, {u"more", u"Mono", 160, 0}};
    // The fatal checks in this lambda leave the lambda alone, so a failure in one file still lets
    // the next be tried.
    const auto expectRuns = [&](const fs::path& file) {
        RDReportDocument document;
        ASSERT_EQ(open(document, file), Status::Ok);
        RDSection* header = document.getReportDefinition()->getReportAreaPair()->getHeaderArea()->getSection(0);
        ASSERT_EQ(header->getObjectCount(), 1);
        auto* text = dynamic_cast<RDTextObject*>(header->getObject(0));
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->getParagraphCount(), 1);
        const RDParagraph& paragraph = *text->getParagraph(0);
        // The count comes first: had two neighbouring runs merged, the indexes below would no
        // longer match.
        ASSERT_EQ(paragraph.getElementCount(), static_cast<int32_t>(expected.size())) << file;
        for (size_t i = 0; i < expected.size(); ++i) {
            const RDParagraphElement& element = *paragraph.getElement(static_cast<int32_t>(i));
            const LogicalFont* font = element.getFontColour().getFont();
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(std::u16string(element.getText().view()), expected[i].text) << i;
            EXPECT_EQ(std::u16string(font->getFace()->getName().view()), expected[i].face) << i;
            EXPECT_EQ(font->getSize(), expected[i].size) << i;
            EXPECT_EQ(element.getFontColour().getColour(), expected[i].colour) << i;
        }
    };
    const fs::path older = path("runs.rpt");
    const fs::path plain = path("runs-plain.rpt");
    const fs::path newer = path("runs-saved.rpt");
    // One byte sequence serves both files, so a difference between them can come only from the
    // container.
    const Bytes bytes = report4x::write(layout4xReport({reportHeader, report4x::Area {4000}}));
    write4xCompoundFile(older, bytes);
    write4xPlainFile(plain, bytes);
    expectRuns(older);
    expectRuns(plain);
    const ProgramRun info = RunLumora("info " + storagetest::Quoted(older.string()));
    ASSERT_EQ(info.status, 0) << info.output;
    // A plain file of items has no compound file to list, but its report.
    const ProgramRun plainInfo = RunLumora("info " + storagetest::Quoted(plain.string()));
    ASSERT_EQ(plainInfo.status, 0) << plainInfo.output;
    EXPECT_NE(plainInfo.output.find("a 4.x report file, not a compound file"), std::string::npos) << plainInfo.output;
    EXPECT_NE(plainInfo.output.find("run 1: \"Bold\" in Serif 12 pt"), std::string::npos) << plainInfo.output;
    const ProgramRun saved =
        RunLumora("save " + storagetest::Quoted(older.string()) + " " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(saved.status, 0) << saved.output;
    expectRuns(newer);
    const ProgramRun listed = RunLumora("info " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(listed.status, 0) << listed.output;
    // Colours are held with red in the lowest byte, so the 0x0000FF of the second run is listed as
    // #FF0000. The tab is listed as an escape.
    for (const char* run : {"run 0: \"Name: \" in Sans 10 pt, colour #000000",
             "run 1: \"Bold\" in Serif 12 pt, colour #FF0000", "run 2: \"\\t\" in Sans 10 pt, colour #000000",
             "run 3: \"end\" in Sans 10 pt, colour #00FF00", "run 4: \"more\" in Mono 8 pt, colour #000000"})
        EXPECT_NE(listed.output.find(run), std::string::npos) << run << "\n" << listed.output;
}

// With blank-line suppression an area is split so that each of its lines has a section, which can
// then vanish by itself. The details and the group header are split, and the group footer, written
// without the flag, stays in one piece.
TEST_F(Report4xConversionTest, SplitAreasGiveEachLineASectionThatSuppressesItselfWhenBlank)
{
    report4x::Area details {4000};
    details.suppressBlankLines = 1;
    details.keepTogether = 1;
    // A mix of fixed and measured lines, so that the heights of the sections are tested as well.
    details.lines = {textLine4x("one", 240), textLine4x("two"), textLine4x("three", 400)};
    report4x::Group group;
    group.condition = report4x::Reference {0x1008, "customers.company"};
    group.header.suppressBlankLines = 1;
    group.header.lines = {textLine4x("a"), textLine4x("b"), textLine4x("c"), textLine4x("d")};
    group.footer.lines = {textLine4x("total")};
    const fs::path file = path("split.rpt");
    write4xCompoundFile(file, report4x::write(layout4xReport({details}, {group})));
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    const RDReportDefinition* definition = document.getReportDefinition();

    struct Case {
        const char* name;
        const RDArea* area;
        std::vector<const char16_t*> texts;
    };
    const Case cases[] = {
        {"details", definition->getDetailArea()->getHeaderArea(), {u"one", u"two", u"three"}},
        {"group header", definition->getGroupAreaPair(0)->getHeaderArea(), {u"a", u"b", u"c", u"d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.area->getSectionCount(), static_cast<int32_t>(c.texts.size()));
        // The flag moves: it is off for the area and on for every section. Left on the area, it
        // would act on the lines together.
        EXPECT_EQ(c.area->getAreaOptions().suppressBlankSection, 0);
        for (size_t i = 0; i < c.texts.size(); ++i) {
            const RDSection* section = c.area->getSection(static_cast<int32_t>(i));
            // Sections are numbered from 0 in the order of the lines.
            EXPECT_EQ(section->getNumber(), i);
            EXPECT_EQ(section->getDesignOptions().suppressBlankSection, 1);
            ASSERT_EQ(section->getObjectCount(), 1);
            EXPECT_EQ(objectText4x(*section->getObject(0)), CString(c.texts[i]));
            EXPECT_GE(section->getHeight(), section->getObject(0)->getBounds().bottom);
        }
    }
    // A fixed line's section is at least the line's height.
    EXPECT_GE(definition->getDetailArea()->getHeaderArea()->getSection(2)->getHeight(), 400);
    // The other options of the area are copied to the sections it is split into.
    EXPECT_EQ(definition->getDetailArea()->getHeaderArea()->getSection(0)->getDesignOptions().keepTogether, 1);
    EXPECT_EQ(definition->getGroupAreaPair(0)->getFooterArea()->getSectionCount(), 1);
}

// A compound file whose "CONTENTS" holds `bytes` and which keeps an OLE
// object's storage `storageName` with one stream.
void write4xCompoundFileWithObject(const fs::path& path, const Bytes& bytes, const char16_t* storageName)
{
    // Adds to a finished report file. It is opened again for exclusive writing, a storage with one
    // stream is made in it, and everything is released before the result is asserted, so that the
    // caller can open the file.
    write4xCompoundFile(path, bytes);
    constexpr DWORD mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    IStorage* root = nullptr;
    ASSERT_EQ(StgOpenStorage(CString::FromUtf8(path.string()), nullptr, mode, nullptr, 0, &root), S_OK);
    IStorage* object = nullptr;
    HRESULT hr = root->CreateStorage(storageName, mode | STGM_CREATE, 0, 0, &object);
    IStream* stream = nullptr;
    // The result is carried through the steps: after the first failure the later ones are skipped,
    // and the releases still run for whatever was made. The last check therefore reports the first
    // error.
    if (SUCCEEDED(hr))
        hr = object->CreateStream(u"Contents", mode | STGM_CREATE, 0, 0, &stream);
    const char data[] = "object";
    if (SUCCEEDED(hr))
        hr = stream->Write(data, sizeof data, nullptr);
    if (stream)
        stream->Release();
    if (SUCCEEDED(hr))
        hr = object->Commit(STGC_DEFAULT);
    if (object)
        object->Release();
    // The root is committed after the object's storage, so that it takes in what the inner one
    // holds.
    if (SUCCEEDED(hr))
        hr = root->Commit(STGC_DEFAULT);
    root->Release();
    ASSERT_EQ(hr, S_OK);
}

report4x::Graphic graphic4x(uint16_t kind, std::array<int16_t, 4> bounds, std::array<int16_t, 4> croppings = {},
    bool suppressed = false)
{
    // Fills the words of the item by position: word 1 hides the object, words 7 to 10 are the
    // croppings and 11 to 14 the bounds, both as left, top, right, bottom. The kind 0x101C gets a
    // small bitmap; for the others the caller sets the name, bits or titles they need.
    report4x::Graphic graphic;
    graphic.kind = kind;
    graphic.words[1] = suppressed ? 1 : 0;
    for (size_t i = 0; i < 4; ++i) {
        graphic.words[7 + i] = croppings[i];
        graphic.words[11 + i] = bounds[i];
    }
    if (kind == 0x101C)
        graphic.bits = report4x::smallBitmap();
    return graphic;
}

// Three kinds of graphic share a section with a line of text. The test checks their order, their
// corrected bounds, croppings and visibility, then what each holds, and at last that their kinds
// survive a save.
TEST_F(Report4xConversionTest, GraphicObjectsBecomePicturesOleObjectsAndBlobPicturesAheadOfTheLines)
{
    report4x::Graphic picture = graphic4x(0x101C, {100, 50, 1540, 770}, {10, 20, 30, 40});
    // Bounds that begin outside the section are moved to its edge: -30 and -5 become 0 while the
    // right and bottom edges stay, so the object gets narrower and lower and is not shifted.
    report4x::Graphic ole = graphic4x(0x1020, {-30, -5, 700, 900}, {}, true);
    ole.name = "Embedding 1";
    // Right of its left and above its top: one twip wide and high.
    report4x::Graphic blob = graphic4x(0x1038, {2000, 300, 1000, 100});
    blob.words[3] = 0;
    // Words 3 and 4 are the natural width and height. The width of 0 set above comes back as 1,
    // and the height 2880 as it is.
    blob.words[4] = 2880;
    blob.name = "customers.company";
    blob.bits = Bytes(40000, 7);
    report4x::Area details {4000};
    details.lines = {textLine4x("text")};
    details.graphics = {picture, ole, blob};
    const fs::path file = path("graphics.rpt");
    // The storage must have the very name the OLE item gives, as the object is loaded from there;
    // a case further down opens a file without one.
    write4xCompoundFileWithObject(file, report4x::write(layout4xReport({details})), u"Embedding 1");
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    const RDSection* section = document.getReportDefinition()->getDetailArea()->getHeaderArea()->getSection(0);
    // The graphics come first in the section, and the text of the line is the fourth object.
    ASSERT_EQ(section->getObjectCount(), 4);

    struct Expected {
        const char* name;
        // A pointer to the member function that tells the kind, so that one loop can ask each
        // object a different question.
        bool (RDReportObject::*kind)() const;
        RECT bounds;
        std::array<int32_t, 4> croppings;
        bool visible;
    };
    const Expected expected[] = {
        {"picture", &RDReportObject::isOleObject, {100, 50, 1540, 770}, {10, 20, 30, 40}, true},
        {"OLE object", &RDReportObject::isOleObject, {0, 0, 700, 900}, {0, 0, 0, 0}, false},
        {"BLOB picture", &RDReportObject::isBlobFieldObject, {2000, 300, 2001, 301}, {0, 0, 0, 0}, true},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& each = expected[i];
        SCOPED_TRACE(each.name);
        const RDReportObject* object = section->getObject(static_cast<int32_t>(i));
        EXPECT_TRUE((object->*each.kind)());
        const RECT bounds = object->getBounds();
        // Compared as lists of four numbers, so that a failure prints the edges.
        EXPECT_EQ(std::vector<int32_t>({bounds.left, bounds.top, bounds.right, bounds.bottom}),
            std::vector<int32_t>({each.bounds.left, each.bounds.top, each.bounds.right, each.bounds.bottom}));
        const auto* graphic = dynamic_cast<const RDGraphicObject*>(object);
        ASSERT_NE(graphic, nullptr);
        const PictureCropScale& crop = graphic->getCropScale();
        EXPECT_EQ((std::array<int32_t, 4> {crop.leftCropping, crop.topCropping, crop.rightCropping,
                      crop.bottomCropping}),
            each.croppings);
        ASSERT_NE(object->getObjectFormat(), nullptr);
        EXPECT_EQ(object->getObjectFormat()->isObjectVisible(), each.visible);
    }
    // The picture is a static picture of the bitmap; the OLE object holds
    // the old file's storage; the BLOB picture shows its field, with its own
    // size (a width below 2 is 1) and the stored bytes.
    const auto* shown = dynamic_cast<const RDOleObject*>(section->getObject(0));
    ASSERT_NE(shown->getItem(), nullptr);
    EXPECT_EQ(shown->getItem()->GetType(), OT_STATIC);
    const auto* embedded = dynamic_cast<const RDOleObject*>(section->getObject(1));
    ASSERT_NE(embedded->getItem(), nullptr);
    EXPECT_EQ(embedded->getItem()->GetType(), OT_EMBEDDED);
    const auto* field = dynamic_cast<const RDBlobFieldObject*>(section->getObject(2));
    ASSERT_NE(field->getFieldDefinition(), nullptr);
    EXPECT_EQ(field->getFieldDefinition()->getFormulaName().ToUtf8(), "customers.company");
    SIZE natural {};
    EXPECT_TRUE(field->getNaturalSize(natural));
    EXPECT_EQ(natural.cx, 1);
    EXPECT_EQ(natural.cy, 2880);
    ASSERT_NE(field->getPicture(), nullptr);
    EXPECT_EQ(GlobalSize(field->getPicture()), 40000u);
    EXPECT_EQ(objectText4x(*section->getObject(3)), CString(u"text"));
    // The section must reach down to the lowest object, the OLE object ending at 900, although its
    // line of text needs far less.
    EXPECT_GE(section->getHeight(), 900);

    // Saved in the current layout, the pictures come back.
    const fs::path newer = path("graphics newer.rpt");
    const ProgramRun saved
        = RunLumora("save " + storagetest::Quoted(file.string()) + " " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(saved.status, 0) << saved.output;
    RDReportDocument reopened;
    ASSERT_EQ(open(reopened, newer), Status::Ok);
    const RDSection* again = reopened.getReportDefinition()->getDetailArea()->getHeaderArea()->getSection(0);
    ASSERT_EQ(again->getObjectCount(), 4);
    EXPECT_TRUE(again->getObject(0)->isOleObject());
    EXPECT_TRUE(again->getObject(1)->isOleObject());
    EXPECT_TRUE(again->getObject(2)->isBlobFieldObject());
}

// Two charts in a group footer: one with all its parts, and one with a type the table does not
// hold and a single title. What is checked is the mapping of type, titles, axis and summary, not
// the picture drawn.
TEST_F(Report4xConversionTest, ChartsBecomeChartsOfTheGroupsWithTheirTitlesTypeAndAxis)
{
    report4x::Graphic chart = graphic4x(0x103A, {100, 200, 4420, 3080});
    chart.oldType = 42;
    chart.groupMarker = 0;
    // The data kind and the group marker together choose the grid's layout; 2 with the marker 0 is
    // expected as layout 2.
    chart.dataKind = 2;
    chart.axisValues = {1e-15, 250.5};
    chart.graph = Bytes(12, 3);
    // A sum of the customer numbers in the group (old area 1).
    chart.summarized = report4x::Reference {0x1010, "", 0, 6, {0, 0, 0, 0, 1}, {{0x1008, "customers.customer_id"}}};
    // Eight titles are stored in a fixed order. The fourth and fifth have no counterpart in the
    // new style and are dropped, so the sixth becomes the groups title.
    chart.titles = std::vector<std::string> {"Title", "Sub", "Foot", "four", "five", "Groups", "Data", "Series"};
    report4x::Graphic plain = graphic4x(0x103A, {0, 0, 1440, 1440}, {}, true);
    plain.oldType = 999;
    plain.titles = std::vector<std::string> {"Only a title"};
    report4x::Group group;
    group.condition = report4x::Reference {0x1008, "customers.company"};
    group.footer.graphics = {chart, plain};
    const fs::path file = path("charts.rpt");
    write4xCompoundFile(file, report4x::write(layout4xReport({}, {group})));
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    const RDSection* section = document.getReportDefinition()->getGroupAreaPair(0)->getFooterArea()->getSection(0);
    // Both charts go to the single section of the group footer, in the order of the file.
    ASSERT_EQ(section->getObjectCount(), 2);
    const auto* made = dynamic_cast<const RDChartObject*>(section->getObject(0));
    ASSERT_NE(made, nullptr);
    const RECT bounds = made->getBounds();
    EXPECT_EQ(std::vector<int32_t>({bounds.left, bounds.top, bounds.right, bounds.bottom}),
        std::vector<int32_t>({100, 200, 4420, 3080}));
    EXPECT_TRUE(made->getObjectFormat()->isObjectVisible());
    const RDChartStyle* style = made->getStyle();
    ASSERT_NE(style, nullptr);
    // Old type 42 is the family 3, subtype 32 of the older files' table.
    EXPECT_EQ(style->graphType, 3u);
    EXPECT_EQ(style->graphSubtype, 32u);
    const char* titles[] = {"Title", "Sub", "Foot", "Groups", "Data", "Series"};
    const RDChartStyle::Title kinds[] = {RDChartStyle::TitleText, RDChartStyle::SubTitleText,
        RDChartStyle::FootnoteText, RDChartStyle::GroupsTitleText, RDChartStyle::DataTitleText,
        RDChartStyle::SeriesTitleText};
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(style->getTitle(kinds[i]).ToUtf8(), titles[i]);
    // The axis maximum is taken over, and yet the automatic scale stays on.
    EXPECT_EQ(style->maxDataAxisValue, 250.5);
    EXPECT_EQ(style->enableAutoScaleDataAxis, 1);
    const auto* grid = dynamic_cast<const RDGroupValueGridDefinition*>(made->getChartDefinition()->getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getLayout(), 2u);
    // The one summary is the sum the chart item itself refers to, since the report has no other.
    ASSERT_EQ(grid->getSummaryCount(), 1);

    // An old type outside the table keeps the default graph; a hidden
    // chart is not visible.
    const auto* other = dynamic_cast<const RDChartObject*>(section->getObject(1));
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->getObjectFormat()->isObjectVisible());
    EXPECT_EQ(other->getStyle()->getTitle(RDChartStyle::TitleText).ToUtf8(), "Only a title");
    EXPECT_EQ(other->getStyle()->getTitle(RDChartStyle::SubTitleText).ToUtf8(), "");
}

// Splitting an area by its lines would leave its graphics without a section. They get one of their
// own in front, drawn under those that follow, so the three lines are found in sections 1 to 3.
TEST_F(Report4xConversionTest, ASplitAreaWithGraphicObjectsKeepsThemInAnUnderlayFirstSection)
{
    report4x::Area details {4000};
    details.suppressBlankLines = 1;
    details.lines = {textLine4x("one"), textLine4x("two"), textLine4x("three")};
    details.graphics = {graphic4x(0x101C, {0, 0, 1440, 600})};
    // A line from the foot of the first line to the second.
    report4x::Drawing line;
    line.start = {1, 0, 100, 32767};
    line.end = {1, 1, 100, 32767};
    const fs::path file = path("split graphics.rpt");
    write4xCompoundFile(file, report4x::write(layout4xReport({details}, {}, {line})));
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    const RDArea* area = document.getReportDefinition()->getDetailArea()->getHeaderArea();
    ASSERT_EQ(area->getSectionCount(), 4);
    const RDSection* underlay = area->getSection(0);
    EXPECT_EQ(underlay->getDesignOptions().underlaySection, 1);
    EXPECT_EQ(underlay->getDesignOptions().suppressBlankSection, 1);
    ASSERT_EQ(underlay->getObjectCount(), 1);
    EXPECT_TRUE(underlay->getObject(0)->isOleObject());
    // The height of the underlay is the bottom edge of its picture.
    EXPECT_EQ(underlay->getHeight(), 600);
    const char16_t* texts[] = {u"one", u"two", u"three"};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RDSection* section = area->getSection(i + 1);
        // The numbers count the underlay too, so the section of the first line is number 1.
        EXPECT_EQ(section->getNumber(), i + 1);
        ASSERT_GE(section->getObjectCount(), 1);
        EXPECT_EQ(objectText4x(*section->getObject(0)), CString(texts[i]));
    }
    // The drawing's points are the lines' sections past the underlay.
    ASSERT_EQ(area->getSection(1)->getObjectCount(), 2);
    EXPECT_TRUE(area->getSection(1)->getObject(1)->isLineObject());
}

// Each case has one graphic with one thing wrong. A status other than the general one is expected
// where the cause lies outside the item: a database field that does not exist, or a storage that
// is not in the file.
TEST_F(Report4xConversionTest, DamagedOrUnconvertedGraphicObjectsGiveTheirStatus)
{
    struct Case {
        const char* name;
        void (*change)(report4x::Report4x&);
        uint32_t status;
    };
    const Case cases[] = {
        {"picture chunk of the wrong size",
            [](report4x::Report4x& r) {
                report4x::Area details {4000};
                report4x::Graphic picture = graphic4x(0x101C, {0, 0, 100, 100});
                // Two chunks are announced, which the size of the stored bitmap does not bear out.
                picture.chunkCount = 2;
                details.graphics = {picture};
                r = layout4xReport({details});
            },
            Status::InvalidTlvRecord},
        {"picture that is no bitmap",
            [](report4x::Report4x& r) {
                report4x::Area details {4000};
                report4x::Graphic picture = graphic4x(0x101C, {0, 0, 100, 100});
                // The chunks are in order here, but the thirty bytes in them are no bitmap.
                picture.bits = Bytes(30, 1);
                details.graphics = {picture};
                r = layout4xReport({details});
            },
            Status::InvalidTlvRecord},
        {"graphic of an unknown kind",
            [](report4x::Report4x& r) {
                report4x::Area details {4000};
                details.graphics = {graphic4x(0x7002, {0, 0, 100, 100})};
                r = layout4xReport({details});
            },
            Status::InvalidTlvRecord},
        {"chart without its titles",
            [](report4x::Report4x& r) {
                report4x::Area details {4000};
                details.graphics = {graphic4x(0x103A, {0, 0, 100, 100})};
                r = layout4xReport({details});
                // The chart has no titles item, so an item of another kind is put behind the
                // layout: the reader finds that one where the titles should be.
                report4x::ItemWriter other;
                other.words(0x7003, {0});
                r.tail = other.bytes();
            },
            Status::InvalidTlvRecord},
        {"chart whose stored graph has another size",
            [](report4x::Report4x& r) {
                report4x::Area details {4000};
                report4x::Graphic chart = graphic4x(0x103A, {0, 0, 100, 100});
                chart.titles = std::vector<std::string>(8, "t");
                chart.graph = Bytes(10, 1);
                details.graphics = {chart};
                r = layout4xReport({details});
                // The layout names 10 bytes, the item holds 9.
                const Bytes tenBytes {0x3C, 0x10, 10, 0};
                // Looks for the header of the stored graph, its tag 0x103C and length 10 with the
                // low bytes first. The length is lowered to 9 and a data byte removed, so the item
                // is sound in itself and disagrees only with the 10 bytes its chart names.
                auto at = std::search(r.layout.begin(), r.layout.end(), tenBytes.begin(), tenBytes.end());
                *(at + 2) = 9;
                r.layout.erase(at + 4);
            },
            Status::InvalidTlvRecord},
        {"BLOB picture of an unknown field",
            [](report4x::Report4x& r) {
                report4x::Area details {4000};
                report4x::Graphic blob = graphic4x(0x1038, {0, 0, 100, 100});
                blob.name = "customers.nowhere";
                details.graphics = {blob};
                r = layout4xReport({details});
            },
            ReportStatus::DatabaseFieldMissing},
        {"OLE object whose storage is missing",
            [](report4x::Report4x& r) {
                report4x::Area details {4000};
                report4x::Graphic ole = graphic4x(0x1020, {0, 0, 100, 100});
                // The file is written without any storage beside the item stream, so the name
                // leads nowhere and the error of the storage layer is passed on.
                ole.name = "Embedding 9";
                details.graphics = {ole};
                r = layout4xReport({details});
            },
            StatusFromOleResult(STG_E_FILENOTFOUND)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report4x::Report4x report = sample4xReport();
        c.change(report);
        const fs::path file = path(std::string(c.name) + ".rpt");
        write4xCompoundFile(file, report4x::write(report));
        RDReportDocument document;
        // A graphic that fails takes the whole report with it and is not skipped.
        EXPECT_EQ(open(document, file), c.status);
        EXPECT_EQ(document.getReportDefinition(), nullptr);
    }
}

// Three groups in one file: one with every option, one with a condition alone, and one whose item
// has a length the conversion does not know. All three become groups, so a strange item costs its
// options and not the group.
TEST_F(Report4xConversionTest, GroupItemsGiveTheGroupsTheirOptions)
{
    report4x::Group specified;
    // Condition 1, descending, one specified group, others option 2, top 3
    // with the others discarded.
    specified.words = {0, 0, 1, 1, 1, 2, 3, 1};
    specified.condition = report4x::Reference {0x1008, "customers.company"};
    specified.specified = {{"Berlin", "{customers.company} = \"Berlin\""}};
    specified.specifiedOthersName = "";
    report4x::Group plain;
    plain.condition = report4x::Reference {0x1008, "customers.customer_id"};
    // A group item of another length keeps the group as made and reads none
    // of its optional items.
    report4x::Group odd;
    // Six words where the other groups write eight. The reader must not look for the optional
    // items then, or it would take what follows for them.
    odd.words = {0, 0, 0, 1, 0, 0};
    const fs::path file = path("groups.rpt");
    write4xCompoundFile(file, report4x::write(layout4xReport({}, {specified, plain, odd})));
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    const RDReportDefinition* definition = document.getReportDefinition();
    ASSERT_EQ(definition->getNGroups(), 3);

    const RDGroupOptions& first = definition->getGroupAreaPair(0)->getGroupOptions();
    ASSERT_NE(first.getConditionField(), nullptr);
    EXPECT_EQ(first.getConditionField()->getFormulaName().ToUtf8(), "customers.company");
    EXPECT_EQ(first.getCondition(), 1);
    // A direction of 1 is descending, as in the record sorts; the plain group below has 0.
    EXPECT_EQ(first.getSortDirection(), 1);
    EXPECT_EQ(first.getTopN(), 3);
    EXPECT_EQ(first.getDiscardOthers(), 1);
    ASSERT_NE(first.getValueRangeList(), nullptr);
    EXPECT_EQ(first.getValueRangeList()->getCount(), 1);
    // The option for the other values is kept in the range list, so it exists only for a group
    // with specified values.
    EXPECT_EQ(first.getValueRangeList()->othersOption, 2);
    EXPECT_EQ(first.getSpecifiedOthersName(), CString(u"Others"));

    const RDGroupOptions& second = definition->getGroupAreaPair(1)->getGroupOptions();
    ASSERT_NE(second.getConditionField(), nullptr);
    EXPECT_EQ(second.getConditionField()->getFormulaName().ToUtf8(), "customers.customer_id");
    EXPECT_EQ(second.getSortDirection(), 0);
    // Without specified values there is no list at all, rather than an empty one.
    EXPECT_EQ(second.getValueRangeList(), nullptr);
    EXPECT_EQ(definition->getGroupAreaPair(2)->getGroupOptions().getConditionField(), nullptr);
}

// Drawings name their ends by old section, line and offset. The conversion must find the new
// section, add the height of the lines above, and move the ends by half the pen's width. Five
// drawings cover one line, two lines, two sections, swapped footers and the older item form.
TEST_F(Report4xConversionTest, LinesAndBoxesArePlacedThroughTheLineOffsetsOfTheirAreas)
{
    // Five areas of a 4.5 file without groups: old section 0 the report
    // header, 1 the page header, 2 the details, 3 the page footer, 4 the
    // report footer (the one the second report footer area would take).
    report4x::Area reportHeader {1000};
    reportHeader.lines = {textLine4x("title", 400)};
    report4x::Area pageHeader {2000};
    report4x::Area details {4000};
    details.lines = {textLine4x("first", 300), textLine4x("second", 250)};
    report4x::Area reportFooter {6000};
    reportFooter.lines = {textLine4x("end", 300)};
    report4x::Area pageFooter {7000};
    pageFooter.lines = {textLine4x("page", 300)};
    const std::vector<report4x::Area> areas {reportHeader, pageHeader, details, reportFooter, pageFooter};

    report4x::Drawing horizontal;
    horizontal.width = 40;
    horizontal.start = {2, 0, 100, 10};
    horizontal.end = {2, 0, 2000, 10};
    report4x::Drawing vertical;
    vertical.width = 30;
    vertical.start = {2, 0, 500, 0};
    // Ends at the foot of the last details line, which is also the end of the section: 300 + 250 =
    // 550.
    vertical.end = {2, 1, 500, 32767};
    report4x::Drawing box;
    box.box = true;
    box.width = 20;
    box.dropShadow = 1;
    box.fill = 0x00FF00;
    box.closeAtPageBreak = 1;
    box.start = {0, 0, 200, 50};
    // The second details line begins at 300. With the offset 100 and half the width, 10, the box
    // ends at 410; its right edge is 3000 + 10.
    box.end = {2, 1, 3000, 100};
    report4x::Drawing footers;
    footers.start = {3, 0, 700, 20};
    footers.end = {4, 0, 700, 40};
    report4x::Drawing olderBox = box;
    // The older item is shorter; the rest of its values are those of the box above, except for the
    // points.
    olderBox.length = 58;
    olderBox.start = {2, 1, 10, 10};
    olderBox.end = {2, 1, 60, 32767};
    const fs::path file = path("drawings.rpt");
    write4xCompoundFile(file, report4x::write(layout4xReport(areas, {}, {horizontal, vertical, box, footers,
        olderBox})));
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    const RDReportDefinition* definition = document.getReportDefinition();
    RDSection* detail = definition->getDetailArea()->getHeaderArea()->getSection(0);
    RDSection* header = definition->getReportAreaPair()->getHeaderArea()->getSection(0);
    RDSection* footer = definition->getReportAreaPair()->getFooterArea()->getSection(0);
    RDSection* pageFooterSection = definition->getPageAreaPair()->getFooterArea()->getSection(0);
    // Collects the lines and boxes of a section in their order, passing over its texts, so that
    // the indexes below count drawings alone.
    const auto drawingsOf = [](const RDSection* section) {
        std::vector<RDReportObject*> found;
        for (int32_t i = 0; i < section->getObjectCount(); ++i) {
            if (section->getObject(i)->isDrawingObject())
                found.push_back(section->getObject(i));
        }
        return found;
    };
    const std::vector<RDReportObject*> inDetail = drawingsOf(detail);
    // Horizontal, vertical and the older box start in the details; the other box and the line
    // between the footers start elsewhere.
    ASSERT_EQ(inDetail.size(), 3u);

    // A horizontal line 40 wide at y 10 ends at y 0, not -10.
    const RDReportObject* line = inDetail[0];
    EXPECT_TRUE(line->isLineObject());
    EXPECT_EQ(line->getBounds().top, 0);
    EXPECT_EQ(line->getEndPoint().y, 0);
    // The end section is kept as a pointer, also when it is the section the drawing starts in.
    EXPECT_EQ(line->getEndSection(), detail);
    // A vertical line moves left by half its width; the foot of the area's
    // last line is the next line's start (the section's end) and the line
    // extends to the bottom of its section.
    const RDReportObject* down = inDetail[1];
    EXPECT_EQ(down->getBounds().left, 500 - 15);
    EXPECT_EQ(down->getEndPoint().x, 500 - 15);
    EXPECT_EQ(down->getEndPoint().y, 300 + 250);
    EXPECT_TRUE(down->extendsToBottomOfSection());
    EXPECT_FALSE(inDetail[0]->extendsToBottomOfSection());
    // The older box: second line, offset 10 below its start at 300.
    const RDReportObject* older = inDetail[2];
    EXPECT_TRUE(older->isBoxObject());
    // Half the width, 10, undoes the offset of 10, so the box starts exactly where its line does.
    EXPECT_EQ(older->getBounds().top, 300 + 10 - 10);
    EXPECT_TRUE(older->extendsToBottomOfSection());

    // The box starts in the report header and ends in the details.
    const std::vector<RDReportObject*> inHeader = drawingsOf(header);
    ASSERT_EQ(inHeader.size(), 1u);
    EXPECT_TRUE(inHeader[0]->isBoxObject());
    // A drawing over several sections belongs to the one it starts in and refers to the one it
    // ends in.
    EXPECT_EQ(inHeader[0]->getEndSection(), detail);
    EXPECT_EQ(inHeader[0]->getBounds().left, 200 - 10);
    EXPECT_EQ(inHeader[0]->getBounds().top, 50 - 10);
    EXPECT_EQ(inHeader[0]->getEndPoint(), (POINT {3000 + 10, 300 + 100 + 10}));
    EXPECT_TRUE(inHeader[0]->getObjectFormat()->isObjectVisible());

    // From the page footer into the report footer: the report footer comes
    // first now, so the line starts there.
    EXPECT_TRUE(drawingsOf(pageFooterSection).empty());
    const std::vector<RDReportObject*> inFooter = drawingsOf(footer);
    ASSERT_EQ(inFooter.size(), 1u);
    EXPECT_EQ(inFooter[0]->getEndSection(), pageFooterSection);
    // The ends are swapped with their offsets: the 40 in the report footer becomes the start, and
    // the 20 in the page footer the end.
    EXPECT_EQ(inFooter[0]->getBounds().top, 40);
    EXPECT_EQ(inFooter[0]->getEndPoint().y, 20);

    struct Case {
        const char* name;
        report4x::DrawingPoint start;
        uint32_t status;
    };
    // Three start points that cannot be placed: a section number out of range, a third line where
    // the details have two, and the page header, which was written without lines.
    const Case refused[] = {
        {"old section that names nothing", {50, 0, 0, 0}, Status::InvalidTlvRecord},
        {"line past the area's lines", {2, 2, 0, 0}, Status::InvalidTlvRecord},
        {"section without lines", {1, 0, 0, 0}, Status::InvalidTlvRecord},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        report4x::Drawing drawing = horizontal;
        drawing.start = c.start;
        const fs::path refusedFile = path(std::string("drawings ") + c.name + ".rpt");
        write4xCompoundFile(refusedFile, report4x::write(layout4xReport(areas, {}, {drawing})));
        RDReportDocument refusedDocument;
        EXPECT_EQ(open(refusedDocument, refusedFile), c.status);
    }
}

// A group on the company whose footer shows these references.
report4x::Report4x referenceFooter4x(const std::vector<report4x::Reference>& references)
{
    // Puts the references side by side as elements of one line, so the footer's objects come out
    // in the order of the list.
    report4x::Group group;
    group.condition = report4x::Reference {0x1008, "customers.company"};
    report4x::Line line;
    for (const report4x::Reference& reference : references) {
        report4x::Element element;
        element.field = reference;
        line.elements.push_back(element);
    }
    group.footer.lines = {line};
    return layout4xReport({}, {group});
}

report4x::Reference summary4x(uint16_t oldArea, report4x::Reference summarized)
{
    report4x::Reference reference {0x1010};
    // Operation 0 (a sum) in a u32, a u32 not used, the old area number.
    reference.words = {0, 0, 0, 0, oldArea};
    reference.summarized = {summarized};
    return reference;
}

// Three references are shown in a group footer and resolved: a sum for the group, the group's
// name, and a summary without an area. After that, two references that must be refused are tried
// in files of their own.
TEST_F(Report4xConversionTest, SummaryAndGroupNameReferencesResolveToTheirFields)
{
    // One group and no areas: the old numbering of files before 4.0 or of
    // fewer than five areas, where 3 is the footer of the only group.
    const report4x::Reference customerId {0x1008, "customers.customer_id"};
    report4x::Reference groupName {0x1040};
    groupName.words = {0, 0};
    const fs::path file = path("references.rpt");
    write4xCompoundFile(file,
        report4x::write(referenceFooter4x({summary4x(3, customerId), groupName, summary4x(0xFFFF, customerId)})));
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    const RDReportDefinition* definition = document.getReportDefinition();
    const RDFieldManagerInterface* fields = definition->getFieldManager();
    RDSection* footer = definition->getGroupAreaPair(0)->getFooterArea()->getSection(0);
    ASSERT_EQ(footer->getObjectCount(), 3);

    // One summary field for two summary references: the one without an area has made none.
    ASSERT_EQ(fields->getNSummaryFields(), 1);
    const auto* summary = dynamic_cast<RDFieldObject*>(footer->getObject(0));
    ASSERT_NE(summary, nullptr);
    // The object shows the very field the manager holds, so a change to the field reaches the
    // object.
    EXPECT_EQ(summary->getField(), fields->getSummaryField(0));
    ASSERT_EQ(fields->getNGroupNameFields(), 1);
    const auto* name = dynamic_cast<RDFieldObject*>(footer->getObject(1));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getField(), fields->getGroupNameFieldAt(0));
    // A summary of no area belongs to a cross-tab; without one it names
    // nothing and the element is an empty text.
    EXPECT_NE(dynamic_cast<RDTextObject*>(footer->getObject(2)), nullptr);

    struct Case {
        const char* name;
        report4x::Reference reference;
        uint32_t status;
    };
    const Case refused[] = {
        {"old area that names nothing", summary4x(40, customerId), Status::NotSupported},
        {"summary of a text", summary4x(3, {0x1018, "text"}), Status::InvalidTlvRecord},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const fs::path refusedFile = path(std::string("references ") + c.name + ".rpt");
        write4xCompoundFile(refusedFile, report4x::write(referenceFooter4x({c.reference})));
        RDReportDocument refusedDocument;
        EXPECT_EQ(open(refusedDocument, refusedFile), c.status);
    }
}

// The file lists the inner group's sort first, then one on the report footer, then the outer
// one's. The report must hold them in the order of the groups and without the one that belongs to
// none.
TEST_F(Report4xConversionTest, GroupSortsAreTakenInTheOrderOfTheirGroups)
{
    // Two groups and no areas: old 4 is the inner group's footer, 5 the
    // outer one's, 6 the report footer.
    report4x::Group outer;
    outer.condition = report4x::Reference {0x1008, "customers.company"};
    report4x::Group inner;
    inner.condition = report4x::Reference {0x1008, "customers.customer_id"};
    report4x::Report4x report = layout4xReport({}, {outer, inner});
    const report4x::Reference customerId {0x1008, "customers.customer_id"};
    // A sort is a direction and a summary; the areas 4, 6 and 5 are the inner group, the report
    // footer and the outer group.
    report.groupSorts = {{0, summary4x(4, customerId)}, {1, summary4x(6, customerId)}, {1, summary4x(5, customerId)}};
    // The trailing items, after which the group sorts are regrouped.
    report.firstTrailing = {{0x1018, "trailing"}};
    const fs::path file = path("group sorts.rpt");
    write4xCompoundFile(file, report4x::write(report));
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    const RDReportDefinition* definition = document.getReportDefinition();
    // The outer group's sort first; the report footer's summary belongs to
    // no group and goes.
    ASSERT_EQ(definition->getNGroupSortFields(), 2);
    // The directions travel with their sorts: 1 was written for the outer group and 0 for the
    // inner, so a mix-up of the two would show.
    EXPECT_EQ(definition->getGroupSortField(0)->getField()->getAreaPair(), definition->getGroupAreaPair(0));
    EXPECT_EQ(definition->getGroupSortField(0)->getDirection(), 1);
    EXPECT_EQ(definition->getGroupSortField(1)->getField()->getAreaPair(), definition->getGroupAreaPair(1));
    EXPECT_EQ(definition->getGroupSortField(1)->getDirection(), 0);
}

// The five words are width, height, the two gaps and the printing direction. A report counts as
// labels, kind 1, when a height is left or a label is named, and otherwise as columns, kind 2.
TEST_F(Report4xConversionTest, TheMultiColumnItemGivesTheColumnsAndTheReportKind)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> words;
        std::optional<std::pair<std::string, std::string>> texts;
        int32_t kind;
        int32_t width;
        int32_t height;
        const char16_t* labelName;
    };
    // Watch the height in the first two cases: 720 is kept and makes labels, while 10 is below the
    // limit of 15, counts as none and makes columns. In the last one the word 0xFFF6 is the signed
    // width -10.
    const Case cases[] = {
        {"labels by height", {1440, 720, 100, 50, 1}, std::nullopt, 1, 1440, 720, u""},
        {"height below 15 is none", {1440, 10, 0, 0, 0}, std::nullopt, 2, 1440, 0, u""},
        {"columns with empty texts", {2000, 0, 0, 0, 0}, std::pair<std::string, std::string> {"", ""}, 2, 2000, 0,
            u""},
        {"named label", {2000, 0, 0, 0, 0}, std::pair<std::string, std::string> {"Address", "5160"}, 1, 2000, 0,
            u"Address"},
        {"signed width", {0xFFF6, 400, 0, 0, 0}, std::nullopt, 1, -10, 400, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report4x::Report4x report = sample4xReport();
        report.multiColumn = c.words;
        report.multiColumnTexts = c.texts;
        const fs::path file = path(std::string("columns ") + c.name + ".rpt");
        write4xCompoundFile(file, report4x::write(report));
        RDReportDocument document;
        ASSERT_EQ(open(document, file), Status::Ok);
        const RDReportDefinition* definition = document.getReportDefinition();
        const RDMultiColumnInfo& info = definition->getMultiColumnInfo();
        EXPECT_EQ(definition->getReportKind(), c.kind);
        EXPECT_EQ(info.detailWidth, c.width);
        EXPECT_EQ(info.detailHeight, c.height);
        // The gaps are signed words as well, so the expected value goes through the same 16-bit
        // type.
        EXPECT_EQ(info.horizontalGap, static_cast<int16_t>(c.words[2]));
        EXPECT_EQ(info.verticalGap, static_cast<int16_t>(c.words[3]));
        EXPECT_EQ(info.printingDirection, c.words[4]);
        EXPECT_EQ(info.name, CString(c.labelName));
        EXPECT_EQ(info.secondText.ToUtf8(), c.texts ? c.texts->second : std::string());
    }
}

// A converted document is set to encipher its body. Turning the setting off must not count,
// because the header written with it would then describe a body that is not there.
TEST_F(Report4xConversionTest, AConvertedBodyIsEncipheredOnSaveWhateverTheSetting)
{
    const fs::path older = path("cipher older.rpt");
    const fs::path newer = path("cipher newer.rpt");
    write4xCompoundFile(older, report4x::write(sample4xReport()));
    {
        RDReportDocument document;
        ASSERT_EQ(open(document, older), Status::Ok);
        // The state is already set by the conversion, before anything is saved.
        EXPECT_EQ(document.getArchiveState().encipheredWord, 1);
        // A setting that would leave the body plain, under a header that
        // says it is enciphered.
        document.setEncipherOnSave(false);
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(newer.string())));
    }
    RDReportDocument reopened;
    ASSERT_EQ(open(reopened, newer), Status::Ok);
    EXPECT_EQ(reopened.getArchiveState().encipheredWord, 1);
    ASSERT_NE(reopened.getReportDefinition(), nullptr);
    // The sorts are in the body, so finding both shows that it was deciphered and read, beyond the
    // word in the header.
    EXPECT_EQ(reopened.getReportDefinition()->getNRecordSortFields(), 2);
}

// One numeric field is written in the two element forms, the older one of 64 bytes and the later
// one of 80, with different formats. Both must end in the same kinds of format objects.
TEST_F(Report4xConversionTest, ElementFormatsBecomeFieldAndObjectFormats)
{
    struct Case {
        const char* name;
        report4x::Element element;
        int32_t roundingType;
        int32_t symbolType;
        int32_t alignment;
        bool visible;
    };
    report4x::Element older;
    older.older = true;
    older.decimals = 2;
    // A currency symbol is asked for, but the field is a plain number, so none is expected. The
    // other element has the same request with its high bit set and loses it too.
    older.symbolType = 1;
    older.alignment = 4;
    older.field = {0x1008, "customers.customer_id"};
    report4x::Element stored;
    stored.decimals = 3;
    // The stored code decides the rounding here, although the three decimals are kept beside it;
    // in the older form the rounding follows from the decimals.
    stored.roundingCode = 2;
    stored.symbolType = 0x8001;
    stored.alignment = 2;
    // Suppressed in the element means not visible in the object's format, the opposite sense.
    stored.suppressed = 1;
    stored.field = {0x1008, "customers.customer_id"};
    const Case cases[] = {
        // The older form: decimals 2 round to a hundredth; the currency
        // symbol is for currency fields only; alignment 4 is justified.
        {"64-byte", older, 9, 0, 5, true},
        // A stored code of units, a symbol marked for currency fields only.
        {"80-byte", stored, 11, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report4x::Area details {4000};
        report4x::Line line;
        line.elements = {c.element};
        details.lines = {line};
        const fs::path file = path(std::string("format ") + c.name + ".rpt");
        write4xCompoundFile(file, report4x::write(layout4xReport({details})));
        RDReportDocument document;
        ASSERT_EQ(open(document, file), Status::Ok);
        RDSection* section = document.getReportDefinition()->getDetailArea()->getHeaderArea()->getSection(0);
        ASSERT_EQ(section->getObjectCount(), 1);
        auto* field = dynamic_cast<RDFieldObject*>(section->getObject(0));
        ASSERT_NE(field, nullptr);
        // The design format is held through an interface; the numeric and date parts are reached
        // through the concrete class.
        const auto* format = dynamic_cast<const RDFieldFormat*>(field->getDesignFieldFormat());
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->getNumericFormat().getRoundingType(), c.roundingType);
        EXPECT_EQ(format->getNumericFormat().getDecimalPlaces(), c.element.decimals);
        EXPECT_EQ(format->getNumericFormat().getCurrencySymbolType(), c.symbolType);
        // Every date element shows the system's short date.
        EXPECT_EQ(format->getDateFormat().getWindowsDefaultType(), 1);
        ASSERT_NE(field->getObjectFormat(), nullptr);
        EXPECT_EQ(field->getObjectFormat()->getHorizontalAlignment(), c.alignment);
        EXPECT_EQ(field->getObjectFormat()->isObjectVisible(), c.visible);
    }
}

// The end of the path: a laid-out 4.x report is saved, listed and printed as a page with rows of
// the sample database. The expected first company comes from a query written here, independent of
// the SQL the report makes.
TEST_F(Report4xConversionTest, AConvertedLayoutIsSavedAndItsPagesShowTheSampleRows)
{
    report4x::Area details {4000};
    report4x::Line line;
    report4x::Element company;
    company.width = 4000;
    company.field = {0x1008, "customers.company"};
    line.elements = {company};
    details.lines = {line};
    report4x::Area pageHeader {2000};
    pageHeader.lines = {textLine4x("Customers by name")};
    const fs::path older = path("layout older.rpt");
    const fs::path newer = path("layout newer.rpt");
    write4xCompoundFile(older, report4x::write(layout4xReport({pageHeader, details})));
    const ProgramRun saved =
        RunLumora("save " + storagetest::Quoted(older.string()) + " " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(saved.status, 0) << saved.output;

    const ProgramRun info = RunLumora("info " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Text"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Field"), std::string::npos) << info.output;

    // The first page lists the customers above 3 by name, descending.
    const std::vector<std::string> companies
        = sqlite4xRows("SELECT company FROM customers WHERE customer_id > ? ORDER BY company DESC", 3);
    ASSERT_FALSE(companies.empty());
    const ProgramRun pages = RunLumora("pages " + storagetest::Quoted(newer.string()) + " --page 1");
    ASSERT_EQ(pages.status, 0) << pages.output;
    EXPECT_NE(pages.output.find("Customers by name"), std::string::npos) << pages.output;
    EXPECT_NE(pages.output.find(companies.front()), std::string::npos) << pages.output;
}

// The seeds of the 4.x items fuzz target: the first byte picks keeping (0)
// or discarding (1) saved data, or reading layout items (2); the rest is the
// item stream.
// A report of one group on the company whose only area is a cross-tab
// area of the 18-byte form: the options, then a row on the company and a
// column on the customer number summing the customer number.
report4x::Report4x crossTab4xReport(uint16_t length, const std::vector<report4x::Graphic>& footerGraphics = {})
{
    // The cross-tab item counts as the report's one area. Behind it stand the summarised field,
    // the row field and the column field, in that order, and then the group, whose footer may have
    // graphics.
    report4x::Report4x report = sample4xReport();
    report.header.areaCount = 1;
    report.header.groupCount = 1;
    report4x::ItemWriter items;
    std::vector<uint16_t> words = {1, 1, 1, 1, 0, 1, 0, 0, 1};
    // Nine words are the full 18 bytes. Other lengths cut or lengthen the list: 4 leaves two words
    // and 20 adds a zero word.
    words.resize(length / 2u);
    items.words(0x102D, words);
    // Words cannot make an odd length, so for one such as 17 the item is written again from zero
    // bytes and replaces the first.
    if (length % 2)
        items = report4x::ItemWriter().item(0x102D, Bytes(length, 0));
    for (const char* name : {"customers.customer_id", "customers.company", "customers.customer_id"})
        report4x::writeReference(items, {0x1008, name});
    report4x::Group group;
    group.condition = report4x::Reference {0x1008, "customers.company"};
    group.footer.graphics = footerGraphics;
    report4x::writeGroup(items, group);
    report.layout = items.bytes();
    return report;
}

// A cross-tab area has no place among the current areas. The conversion makes a cross-tab object
// and puts it in a new first section of the innermost group's footer. The test follows it there,
// looks into its grid, and finds it again after a save.
TEST_F(Report4xConversionTest, ACrossTabAreaBecomesACrossTabInTheFirstSectionOfTheInnermostFooter)
{
    const fs::path file = path("cross-tab.rpt");
    write4xCompoundFile(file, report4x::write(crossTab4xReport(18)));
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    const RDReportDefinition* definition = document.getReportDefinition();
    ASSERT_EQ(definition->getNGroups(), 1);
    // The cross-tab's own report footer section is gone.
    EXPECT_EQ(definition->getReportAreaPair()->getArea(false)->getSectionCount(), 1);
    const RDArea* footer = definition->getGroupAreaPair(0)->getArea(false);
    // The cross-tab's section and, behind it, the one the footer had.
    ASSERT_EQ(footer->getSectionCount(), 2);
    const RDSection* first = footer->getSection(0);
    ASSERT_EQ(first->getObjectCount(), 1);
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(first->getObject(0));
    ASSERT_NE(crossTab, nullptr);
    // The object must know its new section, not the report footer section it was first made in.
    EXPECT_EQ(crossTab->getSection(), first);
    EXPECT_GE(first->getHeight(), crossTab->getBounds().bottom);
    const RDCrossTabDefinition* grid = crossTab->getCrossTabDefinition();
    // Row and column 0 are the grand totals.
    ASSERT_EQ(grid->countRows(), 2);
    ASSERT_EQ(grid->countColumns(), 2);
    // Rows and columns are different types with the same way to their condition, hence the generic
    // parameter.
    const auto conditionOf = [](const auto* grouping) {
        return grouping->getCrossTabCondition()->getOptions().getConditionField()->getFormulaName().ToUtf8();
    };
    EXPECT_EQ(conditionOf(grid->getRowGroupingAt(0)), "customers.company");
    EXPECT_EQ(conditionOf(grid->getColumnGroupingAt(0)), "customers.customer_id");
    const RDGridCell* cell = grid->getCell(0, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->getSummaryCount(), 1);
    auto* summary = dynamic_cast<RDSummaryFieldDefinitionBase*>(cell->getSummaryField(0));
    // The cell's one summary is the sum over the first reference of the item; the other two became
    // row and column.
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->getSummaryOperationCode(), RDSummaryFieldDefinitionBase::SumOperation);
    EXPECT_EQ(summary->getSummarizedField()->getFormulaName().ToUtf8(), "customers.customer_id");
    // The options of the cross-tab area go with it into a group footer.
    const RDSectionOptions& options = first->getDesignOptions();
    EXPECT_EQ(options.newPageBefore, 1);
    EXPECT_EQ(options.newPageAfter, 0);
    EXPECT_EQ(options.keepTogether, 1);
    EXPECT_EQ(options.suppressBlankSection, 0);
    EXPECT_EQ(options.printAtBottomOfPage, 1);

    // Saved in the current layout, the cross-tab reopens where it was put.
    const fs::path newer = path("cross-tab saved.rpt");
    const ProgramRun saved =
        RunLumora("save " + storagetest::Quoted(file.string()) + " " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(saved.status, 0) << saved.output;
    RDReportDocument reopened;
    ASSERT_EQ(open(reopened, newer), Status::Ok);
    const RDSection* placed = reopened.getReportDefinition()->getGroupAreaPair(0)->getArea(false)->getSection(0);
    ASSERT_EQ(placed->getObjectCount(), 1);
    auto* again = dynamic_cast<RDCrossTabObject*>(placed->getObject(0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getCrossTabDefinition()->countRows(), 2);
}

// Charts that stand behind a cross-tab area show the cross-tab and not the group. Three are
// written, differing in the length of their layout item, the group marker and the data kind, and
// are checked in the 4.x file and in its saved copy.
TEST_F(Report4xConversionTest, ChartsAfterACrossTabAreaChartTheCrossTabInTheirLayout)
{
    report4x::Graphic shortLayout = graphic4x(0x103A, {0, 0, 1440, 1440});
    shortLayout.dataKind = 1;
    // The short and the whole layout have the same data kind, 1, and come out differently: 3 from
    // the 12-byte form and 1 from the 28-byte form.
    shortLayout.layoutLength = 12;
    shortLayout.titles = std::vector<std::string> {"Short"};
    report4x::Graphic whole = shortLayout;
    whole.layoutLength = 28;
    const fs::path file = path("cross-tab charts.rpt");
    report4x::Graphic twoLevels = whole;
    // With the marker 1 the chart covered two group levels, which the new grid expresses as a
    // subdivision: the expected pair is layout 0, subdivided.
    twoLevels.groupMarker = 1;
    twoLevels.dataKind = 0;
    const fs::path newer = path("cross-tab charts saved.rpt");
    write4xPlainFile(file, report4x::write(crossTab4xReport(18, {shortLayout, whole, twoLevels})));
    const ProgramRun saved =
        RunLumora("save " + storagetest::Quoted(file.string()) + " " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(saved.status, 0) << saved.output;
    for (const fs::path& each : {file, newer}) {
        SCOPED_TRACE(each.filename().string());
        RDReportDocument document;
        ASSERT_EQ(open(document, each), Status::Ok);
        const RDArea* footer = document.getReportDefinition()->getGroupAreaPair(0)->getFooterArea();
        const auto* crossTab = dynamic_cast<const RDCrossTabObject*>(footer->getSection(0)->getObject(0));
        ASSERT_NE(crossTab, nullptr);
        // The cross-tab's section comes first; the charts' section after
        // it. Each chart charts the cross-tab's summary in its own layout,
        // subdivided where it charted two group levels.
        const RDSection* section = footer->getSection(1);
        ASSERT_EQ(section->getObjectCount(), 3);
        const std::pair<uint32_t, uint16_t> expected[] = {{3, 0}, {1, 0}, {0, 1}};
        for (int32_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const auto* chart = dynamic_cast<const RDChartObject*>(section->getObject(i));
            ASSERT_NE(chart, nullptr);
            const auto* grid = dynamic_cast<const RDCrossTabValueGridDefinition*>(
                chart->getChartDefinition()->getValueGridDefinition());
            ASSERT_NE(grid, nullptr);
            // The chart refers to the very cross-tab object of this document, also in the reopened
            // file, where the link had to be found again.
            EXPECT_EQ(grid->getGridObject(), crossTab);
            EXPECT_EQ(grid->getStoredLayout(), expected[i].first);
            EXPECT_EQ(grid->getSubdivide(), expected[i].second);
            EXPECT_EQ(grid->getSummaryIndex(), 0);
            ASSERT_NE(grid->getSummaryField(), nullptr);
            EXPECT_EQ(grid->getSummaryField(), crossTab->getDefinition()->getSummaryField(0));
        }
    }
}

// A report of one group on the company: with `crossTab` a cross-tab area
// of the 18-byte form, then the details area and the drawings.
report4x::Report4x crossTabDetails4xReport(bool crossTab, const report4x::Area& details,
    const std::vector<report4x::Drawing>& drawings = {})
{
    // Takes the counts and the sample from the other builder and replaces its layout. The same
    // details can be written with and without a cross-tab area ahead of them, which is what the
    // splitting depends on.
    report4x::Report4x report = crossTab4xReport(18);
    report4x::ItemWriter items;
    if (crossTab) {
        items.words(0x102D, {1, 1, 1, 1, 0, 1, 0, 0, 1});
        for (const char* name : {"customers.customer_id", "customers.company", "customers.customer_id"})
            report4x::writeReference(items, {0x1008, name});
    }
    report4x::writeArea(items, details);
    report4x::Group group;
    group.condition = report4x::Reference {0x1008, "customers.company"};
    report4x::writeGroup(items, group);
    for (const report4x::Drawing& drawing : drawings) {
        report4x::writeDrawing(items, drawing);
        // The header must count what the layout holds. Drawings are counted as lines here, so a
        // box must not be passed.
        ++report.header.lineCount;
    }
    // The cross-tab area is counted as an area beside the details.
    report.header.areaCount = crossTab ? 2 : 1;
    report.layout = items.bytes();
    return report;
}

report4x::Line growingLine4x(const std::string& text)
{
    report4x::Line line = textLine4x(text);
    // The wrap value 2 makes the element grow with its text; that is what ends a section in the
    // tests below.
    line.elements.front().wrap = 2;
    return line;
}

report4x::Line wrappingFieldLine4x()
{
    // A field has no text to measure beforehand; a string field that wraps counts as growing just
    // the same.
    report4x::Line line;
    report4x::Element element;
    element.field = {0x1008, "customers.company"};
    element.wrap = 2;
    line.elements = {element};
    return line;
}

// After a cross-tab area the details are split behind each line that can grow, unless it is the
// last. The expected lists can be read off the lines: with "notes" growing, it stands alone and
// the two lines behind it share the next section.
TEST_F(Report4xConversionTest, DetailsAfterACrossTabAreaSplitAtTheirGrowingLines)
{
    struct Case {
        const char* name;
        bool crossTab;
        std::vector<report4x::Line> lines;
        bool graphic;
        // The objects of each details section, the graphic's underlay
        // first.
        std::vector<int32_t> objects;
    };
    const Case cases[] = {
        {"a growing text ends its section", true, {growingLine4x("notes"), textLine4x("two"), textLine4x("three")},
            false, {1, 2}},
        {"a wrapping string field ends its section", true,
            {textLine4x("one"), wrappingFieldLine4x(), textLine4x("three")}, true, {1, 2, 1}},
        {"two growing lines", true, {growingLine4x("a"), growingLine4x("b"), textLine4x("c")}, false, {1, 1, 1}},
        {"the last line grows", true, {textLine4x("one"), growingLine4x("last")}, false, {2}},
        {"without a cross-tab area", false, {growingLine4x("notes"), textLine4x("two")}, false, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report4x::Area details {4000};
        details.keepTogether = 1;
        // Blank-line suppression would split a details area line by line;
        // after a cross-tab area it is not taken.
        details.suppressBlankLines = c.crossTab ? 1 : 0;
        details.lines = c.lines;
        if (c.graphic)
            details.graphics = {graphic4x(0x101C, {0, 0, 1440, 600})};
        const fs::path file = path("growing details.rpt");
        write4xPlainFile(file, report4x::write(crossTabDetails4xReport(c.crossTab, details)));
        RDReportDocument document;
        ASSERT_EQ(open(document, file), Status::Ok);
        const RDArea* area = document.getReportDefinition()->getDetailArea()->getHeaderArea();
        // One section for each number in the case's list, the graphic's underlay included.
        ASSERT_EQ(area->getSectionCount(), static_cast<int32_t>(c.objects.size()));
        for (int32_t i = 0; i < area->getSectionCount(); ++i) {
            SCOPED_TRACE(i);
            const RDSection* section = area->getSection(i);
            EXPECT_EQ(section->getNumber(), i);
            EXPECT_EQ(section->getObjectCount(), c.objects[size_t(i)]);
            // The underlay exists only in the case with a picture, and there it is the first
            // section.
            const bool underlay = c.graphic && i == 0;
            EXPECT_EQ(section->getDesignOptions().underlaySection, underlay ? 1 : 0);
            if (underlay && section->getObjectCount() > 0) {
                EXPECT_TRUE(section->getObject(0)->isOleObject());
            }
            EXPECT_EQ(section->getDesignOptions().suppressBlankSection, 0);
            // Every part of the split keeps the keep-together flag, the underlay too.
            EXPECT_EQ(section->getDesignOptions().keepTogether, 1);
        }
        // The item's options go to the details' sections, not to the area.
        EXPECT_EQ(area->getAreaOptions().keepTogether, c.crossTab ? 0 : 1);
    }
}

// A drawing still names its ends by the lines of the old area. Once the details are split, a
// line's number must lead to the section the line went to and to its place in it. Both the
// converted file and its saved copy are checked.
TEST_F(Report4xConversionTest, DrawingsInSplitDetailsFindTheSectionsTheirLinesWentTo)
{
    report4x::Area details {4000};
    details.lines = {textLine4x("one", 300), growingLine4x("notes"), textLine4x("three", 400)};
    details.graphics = {graphic4x(0x101C, {0, 0, 1440, 600})};
    // Old section 2 is the details of this one-group report. A line down
    // the third line, and one from the first line to the foot of the last.
    report4x::Drawing third;
    // Starts and ends in the third line, which now has a section of its own, so its y runs from 0
    // to 400 with nothing added for the lines before.
    third.start = {2, 2, 100, 0};
    third.end = {2, 2, 100, 32767};
    report4x::Drawing across;
    // Crosses the split: it starts at 50 in the first line and ends at the foot of the third, in
    // another section.
    across.start = {2, 0, 300, 50};
    across.end = {2, 2, 300, 32767};
    const fs::path file = path("split details drawings.rpt");
    write4xCompoundFile(file, report4x::write(crossTabDetails4xReport(true, details, {third, across})));
    const fs::path newer = path("split details saved.rpt");
    const ProgramRun saved =
        RunLumora("save " + storagetest::Quoted(file.string()) + " " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(saved.status, 0) << saved.output;
    for (const fs::path& each : {file, newer}) {
        SCOPED_TRACE(each.filename().string());
        RDReportDocument document;
        ASSERT_EQ(open(document, each), Status::Ok);
        const RDArea* area = document.getReportDefinition()->getDetailArea()->getHeaderArea();
        // The graphic's underlay, the first two lines, the third line with
        // the line drawn down it.
        ASSERT_EQ(area->getSectionCount(), 3);
        EXPECT_EQ(area->getSection(0)->getDesignOptions().underlaySection, 1);
        const RDSection* first = area->getSection(1);
        const RDSection* last = area->getSection(2);
        // The texts "one" and "notes" and the long line, which belongs to the section it starts
        // in.
        ASSERT_EQ(first->getObjectCount(), 3);
        EXPECT_EQ(objectText4x(*first->getObject(0)), CString(u"one"));
        EXPECT_EQ(objectText4x(*first->getObject(1)), CString(u"notes"));
        EXPECT_TRUE(first->getObject(2)->isLineObject());
        ASSERT_EQ(last->getObjectCount(), 2);
        EXPECT_EQ(objectText4x(*last->getObject(0)), CString(u"three"));
        // The section is as high as its one fixed line, the figure both drawings end at.
        EXPECT_EQ(last->getHeight(), 400);
        const auto* down = dynamic_cast<const RDLineObject*>(last->getObject(1));
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->getTopLeft().y, 0);
        EXPECT_EQ(down->getEndPoint().y, 400);
        EXPECT_EQ(down->getEndSection(), last);
        const auto* long4x = dynamic_cast<const RDLineObject*>(first->getObject(2));
        ASSERT_NE(long4x, nullptr);
        EXPECT_EQ(long4x->getTopLeft().y, 50);
        EXPECT_EQ(long4x->getEndSection(), last);
        EXPECT_EQ(long4x->getEndPoint().y, 400);
        EXPECT_TRUE(long4x->extendsToBottomOfSection());
    }
}

// Lengths near the accepted ones and a very short one. An unknown form has to stop the conversion,
// because the items that follow depend on the form.
TEST_F(Report4xConversionTest, CrossTabAreasOfOtherFormsGiveTheirStatus)
{
    const std::pair<uint16_t, uint32_t> cases[] = {
        {17, Status::InvalidTlvRecord}, {20, Status::InvalidTlvRecord}, {4, Status::InvalidTlvRecord}};
    for (const auto& [length, status] : cases) {
        SCOPED_TRACE(length);
        const fs::path file = path("cross-tab form.rpt");
        write4xPlainFile(file, report4x::write(crossTab4xReport(length)));
        RDReportDocument document;
        EXPECT_EQ(open(document, file), status);
        EXPECT_EQ(document.getReportDefinition(), nullptr);
    }
}

// The margins every cell of a converted cross-tab has, horizontal and
// vertical, in twips.
void expectOldCellMargins4x(const RDCrossTabObject& crossTab)
{
    // Walks the whole grid, totals included, so a cell the conversion passed over shows by its
    // position. A missing cell ends the helper but not the calling test.
    const RDGridObjectDefinition* grid = crossTab.getDefinition();
    ASSERT_NE(grid, nullptr);
    for (int32_t row = 0; row < grid->getRowGroupingCount(); ++row) {
        for (int32_t column = 0; column < grid->getColumnGroupingCount(); ++column) {
            SCOPED_TRACE(testing::Message() << "cell " << row << ", " << column);
            const RDGridCell* cell = grid->getCell(row, column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->getHorizontalMargin(), 7);
            EXPECT_EQ(cell->getVerticalMargin(), 60);
        }
    }
}

// Several cross-tab areas, of either form, become as many sections at the head of the innermost
// footer. Their row fields tell them apart, so the order of the file can be checked in the
// converted report and in its saved copy.
TEST_F(Report4xConversionTest, EveryCrossTabAreaBecomesACrossTabAtTheHeadOfTheInnermostFooterInItsOrder)
{
    // A cross-tab area of the 18-byte form with a row on `row` and a column
    // on `column`, summing the customer number.
    const auto longArea = [](report4x::ItemWriter& items, const char* row, const char* column) {
        items.words(0x102D, {1, 1, 1, 1, 0, 1, 0, 0, 1});
        for (const char* name : {"customers.customer_id", row, column})
            report4x::writeReference(items, {0x1008, name});
    };
    // One of the 6-byte form at 120 twips, with the details area it reads,
    // no cells and a row on the company and a column on the customer
    // number.
    const auto shortArea = [](report4x::ItemWriter& items) {
        items.words(0x102D, {1, 1, 120});
        // This details area belongs to the cross-tab item and is read with it; it is not counted
        // in the header.
        report4x::writeArea(items, report4x::Area {4000});
        items.words(0x1030, {0, 0});
        // Here the row's group comes before the column's, and no summarised field stands ahead of
        // them as in the long form, since summaries would come from the cells.
        for (const char* name : {"customers.company", "customers.customer_id"}) {
            items.item(0x1031, Bytes(14, 0));
            report4x::writeReference(items, {0x1008, name});
        }
    };
    enum Form { Long, ShortForm };
    const struct {
        const char* name;
        std::vector<Form> forms;
        // The row field of each cross-tab, in the footer's order.
        std::vector<std::string> rows;
    } cases[] = {
        {"one of the long form", {Long}, {"customers.company"}},
        {"one of the short form", {ShortForm}, {"customers.company"}},
        {"two of the long form", {Long, Long}, {"customers.company", "customers.customer_id"}},
        {"a long form after a short one", {ShortForm, Long}, {"customers.company", "customers.customer_id"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        report4x::Report4x report = sample4xReport();
        // One area for each cross-tab, whichever its form.
        report.header.areaCount = static_cast<uint16_t>(c.forms.size());
        report.header.groupCount = 1;
        report4x::ItemWriter items;
        for (size_t i = 0; i < c.forms.size(); ++i) {
            if (c.forms[i] == ShortForm)
                shortArea(items);
            else if (i == 0)
                longArea(items, "customers.company", "customers.customer_id");
            else
                longArea(items, "customers.customer_id", "customers.company");
        }
        report4x::Group group;
        group.condition = report4x::Reference {0x1008, "customers.company"};
        report4x::writeGroup(items, group);
        report.layout = items.bytes();
        const fs::path file = path("cross-tabs.rpt");
        const fs::path newer = path("cross-tabs saved.rpt");
        write4xPlainFile(file, report4x::write(report));
        const ProgramRun saved =
            RunLumora("save " + storagetest::Quoted(file.string()) + " " + storagetest::Quoted(newer.string()));
        ASSERT_EQ(saved.status, 0) << saved.output;
        for (const fs::path& each : {file, newer}) {
            SCOPED_TRACE(each.filename().string());
            RDReportDocument document;
            ASSERT_EQ(open(document, each), Status::Ok);
            const RDReportDefinition* definition = document.getReportDefinition();
            // The cross-tabs' own report footer sections are gone.
            EXPECT_EQ(definition->getReportAreaPair()->getArea(false)->getSectionCount(), 1);
            const RDArea* footer = definition->getGroupAreaPair(0)->getArea(false);
            // One section for each cross-tab, plus the one the footer had.
            ASSERT_EQ(footer->getSectionCount(), static_cast<int32_t>(c.rows.size()) + 1);
            for (size_t i = 0; i < c.rows.size(); ++i) {
                SCOPED_TRACE(i);
                const RDSection* section = footer->getSection(static_cast<int32_t>(i));
                EXPECT_EQ(section->getNumber(), static_cast<int32_t>(i));
                ASSERT_EQ(section->getObjectCount(), 1);
                const auto* crossTab = dynamic_cast<const RDCrossTabObject*>(section->getObject(0));
                ASSERT_NE(crossTab, nullptr);
                EXPECT_GE(section->getHeight(), crossTab->getBounds().bottom);
                const RDGroupOptions* row = crossTab->getCrossTabDefinition()->getRowGroupCondition(0);
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(row->getConditionField()->getFormulaName().ToUtf8(), c.rows[i]);
                // Both forms, and the file saved from them, must agree on the margins of their
                // cells.
                expectOldCellMargins4x(*crossTab);
            }
            // The footer's own section is pushed to the end and stays empty.
            EXPECT_EQ(footer->getSection(static_cast<int32_t>(c.rows.size()))->getObjectCount(), 0);
        }
    }
}

// The items of a cross-tab area of the 6-byte form, each replaceable to
// damage it: the area item, the cell counts, one marker per cell (a cell
// element follows each but the empty marker), the length of the item
// ahead of each marker and of the group items.
struct ShortCrossTab4x {
    // Two group counts and the left position in twips; raising a count without writing more groups
    // damages the item.
    std::vector<uint16_t> area {1, 1, 120};
    // Rows and columns of the stored cells. Their product must equal the number of markers below:
    // 2 x 2 for the four there.
    std::vector<uint16_t> cellCounts {2, 2};
    // In order: a cell that is dropped, an empty cell, the cell whose summary is kept, and a text.
    // The second has no element behind it.
    std::vector<uint16_t> markers {0x1037, 0x1033, 0x1034, 0x1035};
    uint16_t cellItemLength = 2;
    // The shortest group item that is accepted; 13 bytes are refused.
    uint16_t groupLength = 14;
    // Switched off, the column's group item is written without the reference that should follow
    // it.
    bool columnConditionField = true;
    // The report's group is on the company (a text) rather than the
    // customer number.
    bool groupOnCompany = false;
    // When set, the cell elements in order, one per marker but the empty
    // ones, in place of the three below.
    std::optional<std::vector<report4x::Element>> elements;
};

// A report of one group on the company whose cross-tab area of the 6-byte
// form is followed by a details area with one text line. Its cells: a
// dropped one summarising the customer number by operation 1, an empty
// one, one summing the customer number and a text. A row on the company
// in descending order, a column on the customer number.
report4x::Report4x shortCrossTab4xReport(const ShortCrossTab4x& form = {})
{
    // Writes the items in the order the reader expects: the area item, the details area it
    // includes, the cell counts, a length item and a marker for each cell with its element, the
    // row's and the column's group, and finally the report's own group.
    report4x::Report4x report = sample4xReport();
    report.header.groupCount = 1;
    // The cross-tab area reads the details area as part of itself.
    report.header.areaCount = 1;
    const report4x::Reference customerId {0x1008, "customers.customer_id"};
    report4x::ItemWriter items;
    items.words(0x102D, form.area);
    report4x::Area details {4000};
    details.lines = {textLine4x("Detail line")};
    report4x::writeArea(items, details);
    items.words(0x1030, form.cellCounts);
    int element = 0;
    for (uint16_t marker : form.markers) {
        items.item(0x1032, Bytes(form.cellItemLength, 0));
        items.item(marker, {});
        // The empty marker stands alone, and the element counter does not move for it.
        if (marker == 0x1033)
            continue;
        report4x::Element cell;
        cell.left = 60;
        if (form.elements) {
            // The given elements must cover the markers that need one; at throws when they run
            // out.
            cell = form.elements->at(static_cast<size_t>(element));
        } else if (element == 0) {
            cell.field = summary4x(0xFFFF, customerId);
            // Operation 1 instead of the sum, so that the test can tell whether the grid took its
            // summary from this cell or from the later one.
            cell.field.words[0] = 1;
        } else if (element == 1) {
            cell.field = summary4x(0xFFFF, customerId);
        } else {
            cell.field = {0x1018, "Cell text"};
        }
        report4x::writeElement(items, cell);
        ++element;
    }
    const auto group = [&](uint16_t sortDirection, const report4x::Reference* field) {
        // The item is zero apart from the sort direction in its seventh byte, so the length must
        // be above 6.
        Bytes words(form.groupLength, 0);
        words[6] = static_cast<uint8_t>(sortDirection);
        items.item(0x1031, words);
        if (field)
            report4x::writeReference(items, *field);
    };
    const report4x::Reference company {0x1008, "customers.company"};
    // The row comes first, descending, and then the column, ascending. Exchanged, the two would
    // swap their fields in the grid.
    group(1, &company);
    group(0, form.columnConditionField ? &customerId : nullptr);
    report4x::Group outer;
    // The report's group is on the customer number, like the cross-tab's column, unless the form
    // asks for the company, like its row.
    outer.condition = form.groupOnCompany ? company : customerId;
    report4x::writeGroup(items, outer);
    report.layout = items.bytes();
    return report;
}

// Checks the short form in three ways: by its structure after the open and after a save, by the
// grid printed against the sample rows, and by a variant grouped on a text. The structure check is
// one lambda, so both documents meet the same demands.
TEST_F(Report4xConversionTest, ACrossTabAreaOfTheShortFormConvertsItsCellsAndGroups)
{
    const fs::path file = path("short cross-tab.rpt");
    write4xCompoundFile(file, report4x::write(shortCrossTab4xReport()));
    const auto check = [](const RDReportDefinition& definition) {
        ASSERT_EQ(definition.getNGroups(), 1);
        // The cross-tab's own report footer section is gone.
        EXPECT_EQ(definition.getReportAreaPair()->getArea(false)->getSectionCount(), 1);
        // The area after the cross-tab area was read in its place.
        const RDSection* details = definition.getDetailArea()->getArea(true)->getSection(0);
        ASSERT_EQ(details->getObjectCount(), 1);
        // Finding the text in the details area shows that the area inside the cross-tab item was
        // taken as the report's own.
        EXPECT_EQ(objectText4x(*details->getObject(0)).ToUtf8(), "Detail line");

        const RDSection* first = definition.getGroupAreaPair(0)->getArea(false)->getSection(0);
        ASSERT_EQ(first->getObjectCount(), 1);
        const auto* crossTab = dynamic_cast<const RDCrossTabObject*>(first->getObject(0));
        ASSERT_NE(crossTab, nullptr);
        // The position comes from the third word of the area item.
        EXPECT_EQ(crossTab->getBounds().left, 120);
        EXPECT_EQ(crossTab->getBounds().top, 0);
        const RDCrossTabDefinition* grid = crossTab->getCrossTabDefinition();
        ASSERT_EQ(grid->countRows(), 2);
        ASSERT_EQ(grid->countColumns(), 2);
        const RDGroupOptions* row = grid->getRowGroupCondition(0);
        const RDGroupOptions* column = grid->getColumnGroupCondition(0);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(row->getConditionField()->getFormulaName().ToUtf8(), "customers.company");
        // The two directions differ, so exchanged groups would be noticed even if their fields
        // were not looked at.
        EXPECT_EQ(row->getSortDirection(), 1);
        EXPECT_EQ(column->getConditionField()->getFormulaName().ToUtf8(), "customers.customer_id");
        EXPECT_EQ(column->getSortDirection(), 0);
        // The summary is the first kept cell's: the dropped cell's comes
        // before it.
        const RDGridCell* cell = grid->getCell(0, 0);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->getSummaryCount(), 1);
        auto* summary = dynamic_cast<RDSummaryFieldDefinitionBase*>(cell->getSummaryField(0));
        ASSERT_NE(summary, nullptr);
        // The dropped cell would have given operation 1; the sum shows that the later cell was
        // taken.
        EXPECT_EQ(summary->getSummaryOperationCode(), RDSummaryFieldDefinitionBase::SumOperation);
        EXPECT_EQ(summary->getSummarizedField()->getFormulaName().ToUtf8(), "customers.customer_id");
    };
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    check(*document.getReportDefinition());

    const fs::path newer = path("short cross-tab saved.rpt");
    const ProgramRun saved =
        RunLumora("save " + storagetest::Quoted(file.string()) + " " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(saved.status, 0) << saved.output;
    RDReportDocument reopened;
    ASSERT_EQ(open(reopened, newer), Status::Ok);
    check(*reopened.getReportDefinition());

    // Its grid runs against the sample rows: in each customer's group the
    // company's row sums the customer number in its column and in total.
    const std::vector<std::string> rows = sqlite4xRows(
        "SELECT company || char(9) || customer_id || '.00' || char(9) || customer_id || '.00' FROM customers "
        "WHERE customer_id > ?",
        3);
    ASSERT_FALSE(rows.empty());
    const ProgramRun grid = RunLumora("crosstab " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(grid.status, 0) << grid.output;
    for (const std::string& row : rows)
        EXPECT_NE(grid.output.find(row + "\n"), std::string::npos) << row << "\n" << grid.output;

    // Grouped on the company, the groups are routed by a text that a
    // record holds at any address; each company's grid is the same.
    ShortCrossTab4x byCompany;
    // Runs the same rows with the report grouped on a string field, whose value must be compared
    // by its text and not by where it is kept.
    byCompany.groupOnCompany = true;
    const fs::path companies = path("short cross-tab by company.rpt");
    write4xCompoundFile(companies, report4x::write(shortCrossTab4xReport(byCompany)));
    const fs::path companiesSaved = path("short cross-tab by company saved.rpt");
    const ProgramRun savedByCompany = RunLumora(
        "save " + storagetest::Quoted(companies.string()) + " " + storagetest::Quoted(companiesSaved.string()));
    ASSERT_EQ(savedByCompany.status, 0) << savedByCompany.output;
    const ProgramRun companyGrid = RunLumora("crosstab " + storagetest::Quoted(companiesSaved.string()));
    ASSERT_EQ(companyGrid.status, 0) << companyGrid.output;
    for (const std::string& row : rows)
        EXPECT_NE(companyGrid.output.find(row + "\n"), std::string::npos) << row << "\n" << companyGrid.output;
}

// A 3 x 3 cell grid of the short form: an empty corner, then the elements
// the cross-tab's objects take their look from, each with its own
// alignment, width, decimals or border.
ShortCrossTab4x dressedCrossTab4x()
{
    // Gives every element a mix of alignment, width, decimals and left border that tells it from
    // the others, so that a test can see which element an object was dressed from.
    const report4x::Reference customerId {0x1008, "customers.customer_id"};
    const auto element = [](report4x::Reference field, uint16_t alignment, uint16_t width, uint8_t decimals,
                             uint16_t leftBorder) {
        report4x::Element made;
        made.left = 60;
        made.field = std::move(field);
        made.alignment = alignment;
        made.width = width;
        made.decimals = decimals;
        made.border = std::vector<uint16_t> {leftBorder, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFF, 0xFFFF};
        return made;
    };
    ShortCrossTab4x form;
    // Nine markers for the 3 x 3 cells. The first is the empty corner, so eight elements are
    // needed.
    form.cellCounts = {3, 3};
    form.markers = {0x1033, 0x1034, 0x1034, 0x1035, 0x1036, 0x1034, 0x1034, 0x1034, 0x1034};
    form.elements = std::vector<report4x::Element> {
        element({0x1018, "Grand"}, 2, 900, 2, 1),
        element({0x1008, "customers.company"}, 3, 2100, 2, 0),
        element(summary4x(0xFFFF, customerId), 1, 1440, 0, 0),
        element(customerId, 2, 1300, 1, 3),
        element(summary4x(0xFFFF, customerId), 2, 1440, 3, 2),
        element(summary4x(0xFFFF, customerId), 3, 1440, 1, 0),
        element({0x1018, "All"}, 3, 800, 2, 2),
        element({0x1018, "Spare"}, 1, 700, 2, 3),
    };
    return form;
}

CString plainText4x(const RDReportObject* object)
{
    // A null object gives an empty text; the caller decides whether that is a failure.
    CString text;
    if (object)
        (void)object->getPlainText(text);
    return text;
}

// The elements in the stored cells serve as patterns: by their content they are handed to the
// cross-tab's cells, labels and group fields. The test names for each dressed object the values of
// the element it should have taken, before and after a save.
TEST_F(Report4xConversionTest, TheShortFormsCellElementsDressTheCrossTabsCellsLabelsAndGroupFields)
{
    const fs::path file = path("dressed cross-tab.rpt");
    write4xCompoundFile(file, report4x::write(shortCrossTab4xReport(dressedCrossTab4x())));
    // What each dressed object shows: a label its text, a field object its
    // decimals; both their element's alignment and left border.
    struct Dressed {
        const char* name;
        // Finds the object in a cross-tab. The entries are lambdas without captures that name
        // their return type, as they must convert to this one pointer type.
        const RDReportObject* (*find)(const RDCrossTabObject&);
        const char* text;
        int32_t decimals;
        int32_t alignment;
        uint32_t leftBorder;
    };
    // The three summaries go, in stored order, to the cells (1, 1), (0, 1) and (1, 0), which is
    // why their decimals 0, 3 and 1 are expected there. Nothing is left for (0, 0).
    const Dressed dressed[] = {
        // The summaries walk the cells back from the last, row by row.
        {"row 1 column 1", [](const RDCrossTabObject& x) -> const RDReportObject* {
             return x.getCell(1, 1)->getSummaryObject(0); }, nullptr, 0, 1, 0},
        {"row 0 column 1", [](const RDCrossTabObject& x) -> const RDReportObject* {
             return x.getCell(0, 1)->getSummaryObject(0); }, nullptr, 3, 2, 2},
        {"row 1 column 0", [](const RDCrossTabObject& x) -> const RDReportObject* {
             return x.getCell(1, 0)->getSummaryObject(0); }, nullptr, 1, 3, 0},
        // The texts: the rows' labels first, then the columns' from the
        // last; the spare text dresses nothing.
        {"grand total row label", [](const RDCrossTabObject& x) -> const RDReportObject* { return x.getRow(0)->getTotalLabel(); }, "Grand",
            -1, 2, 1},
        {"grand total column label", [](const RDCrossTabObject& x) -> const RDReportObject* { return x.getColumn(0)->getTotalLabel(); },
            "All", -1, 3, 2},
        // The other fields: the rows' group fields, then the columns'.
        {"row group field", [](const RDCrossTabObject& x) -> const RDReportObject* { return x.getRow(1)->getHeading(); }, nullptr, -1, 3, 0},
        {"column group field", [](const RDCrossTabObject& x) -> const RDReportObject* { return x.getColumn(1)->getHeading(); }, nullptr, 1,
            2, 3},
    };
    const auto check = [&](const RDReportDefinition& definition) {
        const RDSection* first = definition.getGroupAreaPair(0)->getArea(false)->getSection(0);
        ASSERT_EQ(first->getObjectCount(), 1);
        const auto* crossTab = dynamic_cast<const RDCrossTabObject*>(first->getObject(0));
        ASSERT_NE(crossTab, nullptr);
        ASSERT_EQ(crossTab->getRowCount(), 2);
        ASSERT_EQ(crossTab->getColumnCount(), 2);
        for (const Dressed& d : dressed) {
            SCOPED_TRACE(d.name);
            const RDReportObject* object = d.find(*crossTab);
            ASSERT_NE(object, nullptr);
            // A null text and negative decimals mean that the case does not check them: a group
            // field has no fixed text, and a label has no decimals.
            if (d.text) {
                EXPECT_EQ(plainText4x(object).ToUtf8(), d.text);
            }
            if (d.decimals >= 0) {
                const auto* field = dynamic_cast<const RDFieldObject*>(object);
                ASSERT_NE(field, nullptr);
                const auto* format = dynamic_cast<const RDFieldFormat*>(field->getDesignFieldFormat());
                ASSERT_NE(format, nullptr);
                EXPECT_EQ(format->getNumericFormat().getDecimalPlaces(), d.decimals);
            }
            ASSERT_NE(object->getObjectFormat(), nullptr);
            EXPECT_EQ(object->getObjectFormat()->getHorizontalAlignment(), d.alignment);
            ASSERT_NE(object->getAdornmentType(), nullptr);
            EXPECT_EQ(object->getAdornmentType()->getLineStyle(RDAdornmentTypeInterface::Left), d.leftBorder);
        }
        // A row's group field takes its element's width (a column's is
        // its column's, by the grid's layout).
        EXPECT_EQ(crossTab->getRow(1)->getHeading()->getWidth(), 2100);
        // The innermost groups' labels keep their own text.
        for (const RDReportObject* label : {crossTab->getRow(1)->getTotalLabel(),
                 crossTab->getColumn(1)->getTotalLabel()})
            EXPECT_NE(plainText4x(label).ToUtf8(), "Spare");
        // No summary is left for the first cell; it keeps the grid's look.
        EXPECT_EQ(crossTab->getCell(0, 0)->getSummaryObject(0)->getAdornmentType()->getLineStyle(
                      RDAdornmentTypeInterface::Left),
            0u);
    };
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    check(*document.getReportDefinition());

    const fs::path newer = path("dressed cross-tab saved.rpt");
    const ProgramRun saved =
        RunLumora("save " + storagetest::Quoted(file.string()) + " " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(saved.status, 0) << saved.output;
    RDReportDocument reopened;
    ASSERT_EQ(open(reopened, newer), Status::Ok);
    check(*reopened.getReportDefinition());
}

// A well-formed short form is damaged in one place per case. The first six must be refused, and
// the last three are unusual but must open.
TEST_F(Report4xConversionTest, DamagedCrossTabAreasOfTheShortFormGiveTheirStatus)
{
    // Applies a change to a fresh form and returns it, so that a case can be written in one
    // expression and does not touch the next.
    const auto damaged = [](auto change) {
        ShortCrossTab4x form;
        change(form);
        return form;
    };
    const struct {
        const char* name;
        ShortCrossTab4x form;
        uint32_t status;
    } cases[] = {
        {"cell counts too short", damaged([](ShortCrossTab4x& f) { f.cellCounts = {4}; }),
            Status::InvalidTlvRecord},
        {"fewer cells than counted", damaged([](ShortCrossTab4x& f) { f.cellCounts = {2, 3}; }),
            Status::InvalidTlvRecord},
        {"unknown cell marker", damaged([](ShortCrossTab4x& f) { f.markers[1] = 0x1038; }),
            Status::InvalidTlvRecord},
        {"cell item too short", damaged([](ShortCrossTab4x& f) { f.cellItemLength = 1; }),
            Status::InvalidTlvRecord},
        {"group item too short", damaged([](ShortCrossTab4x& f) { f.groupLength = 13; }),
            Status::InvalidTlvRecord},
        {"more groups than stored", damaged([](ShortCrossTab4x& f) { f.area[1] = 2; }),
            Status::InvalidTlvRecord},
        {"no cells at all", damaged([](ShortCrossTab4x& f) { f.cellCounts = {0, 0}; f.markers.clear(); }),
            Status::Ok},
        {"column without condition field",
            damaged([](ShortCrossTab4x& f) { f.columnConditionField = false; }), Status::Ok},
        {"an empty label and more summaries than cells", [] {
             ShortCrossTab4x form = dressedCrossTab4x();
             form.elements->front().field = {0x1018, ""};
             // The spare text makes way for another summary, and one more is added below. Together
             // with the three there were, that makes five, one more than the four cells of the
             // grid can take.
             form.elements->back() = form.elements->at(2);
             // The corner gets an element now, so nine are needed; the added one makes up the
             // number.
             form.markers.front() = 0x1034;
             form.elements->push_back(form.elements->at(2));
             return form;
         }(), Status::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = path("short cross-tab damaged.rpt");
        write4xPlainFile(file, report4x::write(shortCrossTab4xReport(c.form)));
        RDReportDocument document;
        EXPECT_EQ(open(document, file), c.status);
        // As in the other damage tests, a report is there exactly when the status is Ok.
        EXPECT_EQ(document.getReportDefinition() != nullptr, c.status == Status::Ok);
    }
}

// The saved data a conversion hands over, as a receiver of the data
// subsystem would be told it: recorded for the tests to compare.
struct HandedSavedData {
    // Counts how many receivers were made, which tells a conversion that left the data out from
    // one that offered it and was turned down.
    int made = 0;
    uint16_t parameter1 = 0;
    uint16_t parameter2 = 0;
    convert4x::SavedDataDescription description;
    std::vector<std::tuple<std::string, uint16_t, uint16_t>> fields;
    Bytes first;
    // Empty when no second file was handed over, which is different from an empty file.
    std::optional<Bytes> second;
    Bytes third;
    uint32_t thirdSize = 0;
    // Paths in the order they were handed over: the third block first, then the first and second
    // files.
    std::vector<fs::path> files;
    bool formulaCountChanged = false;
    bool attached = false;
};

// The maker is a plain function without state, so what a receiver is told goes into this global.
// It must be reset before each conversion that is to be judged.
HandedSavedData g_handed;
// What the receiver answers when it is to be attached; false plays data that does not fit the
// report.
bool g_attachAnswer = true;

Bytes handedFileBytes(CSFile& file)
{
    // Reads from the start whatever the position was, and shrinks the result to what was really
    // read, so that a short read shows as a difference.
    Bytes bytes(file.getLength());
    uint32_t read = 0;
    EXPECT_EQ(file.seekToBegin(), Status::Ok);
    if (!bytes.empty()) {
        EXPECT_EQ(file.read(bytes.data(), static_cast<uint32_t>(bytes.size()), read), Status::Ok);
    }
    bytes.resize(read);
    return bytes;
}

// Plays the data subsystem's part: it copies what it is given into the global record and accepts
// everything, apart from the attachment, whose answer a test can set. It owns the files handed to
// it and removes them when it is destroyed.
class RecordingSavedData : public convert4x::SavedDataReceiver {
public:
    ~RecordingSavedData() override
    {
        for (std::unique_ptr<CSFile>* file : {&m_first, &m_second}) {
            // Close comes before remove, as the path is still wanted from the file object and an
            // open file may not be removable.
            if (*file) {
                (void)(*file)->close();
                fs::remove((*file)->getPath().ToUtf8());
            }
        }
    }
    void describe(const convert4x::SavedDataDescription& description) override
    {
        g_handed.description = description;
    }
    uint32_t registerField(RDFieldDefinitionInterface& field, uint16_t word1, uint16_t word2) override
    {
        g_handed.fields.emplace_back(field.getName().ToUtf8(), word1, word2);
        return Status::Ok;
    }
    uint32_t readThirdBlock(const CString& path, uint32_t size) override
    {
        // The block is read at once, within the call: its file belongs to the conversion, which
        // removes it afterwards.
        g_handed.third = file4xBytes(path.ToUtf8());
        g_handed.thirdSize = size;
        g_handed.files.emplace_back(path.ToUtf8());
        return Status::Ok;
    }
    void takeFiles(std::unique_ptr<CSFile> first, std::unique_ptr<CSFile> second) override
    {
        // The contents are read before the files are moved into the members; afterwards the
        // parameters are null. The first file must be there, and the second may be missing.
        g_handed.first = handedFileBytes(*first);
        g_handed.files.emplace_back(first->getPath().ToUtf8());
        if (second) {
            g_handed.second = handedFileBytes(*second);
            g_handed.files.emplace_back(second->getPath().ToUtf8());
        }
        m_first = std::move(first);
        m_second = std::move(second);
    }
    void setFormulaCountChanged(bool changed) override { g_handed.formulaCountChanged = changed; }
    bool attach(RDReportDocument&) override
    {
        g_handed.attached = g_attachAnswer;
        return g_attachAnswer;
    }

private:
    std::unique_ptr<CSFile> m_first;
    std::unique_ptr<CSFile> m_second;
};

std::unique_ptr<convert4x::SavedDataReceiver> makeRecordingSavedData(uint16_t parameter1, uint16_t parameter2)
{
    // Records the two parameters of this call beside the count, so the record holds those of the
    // last receiver made.
    ++g_handed.made;
    g_handed.parameter1 = parameter1;
    g_handed.parameter2 = parameter2;
    return std::make_unique<RecordingSavedData>();
}

// `plain` imploded by the engine's compressor, as one saved-data item holds
// it.
Bytes imploded4x(const Bytes& plain)
{
    // The source is written and then rewound, since the compressor reads from the current
    // position. The implode library has to be loadable when this runs.
    CSMemFile source;
    EXPECT_EQ(source.write(plain.data(), static_cast<uint32_t>(plain.size())), Status::Ok);
    EXPECT_EQ(source.seekToBegin(), Status::Ok);
    CSMemFile packed;
    CSCompressor compressor(&source, &packed, nullptr, 0);
    EXPECT_TRUE(compressor.compress(nullptr, nullptr));
    return Bytes(packed.data(), packed.data() + packed.getLength());
}

Bytes patterned4x(size_t size, uint8_t seed)
{
    // The values repeat after 251 bytes and start at the seed: with seed 1 they are 1, 8, 15.
    // Different seeds keep the three blocks apart, and the odd period exposes a piece that was
    // lost or doubled.
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 7 + seed) % 251);
    return bytes;
}

// A report whose header describes saved data in three blocks, the first of
// two items; a database field and a record-time formula of it are
// registered, a print-time formula is not.
struct SavedData4x {
    // The blocks are kept in plain form beside the report that holds them packed, so a test can
    // compare what the conversion expanded with what went in.
    report4x::Report4x report;
    Bytes first = patterned4x(70000, 1);
    Bytes second = patterned4x(1200, 2);
    Bytes third = patterned4x(300, 3);
};

SavedData4x savedData4xReport()
{
    // The header and the items must agree: the header says that there is saved data, that a second
    // block exists and how large the third is, and the items are then written in that order.
    SavedData4x saved;
    report4x::Report4x& report = saved.report;
    report = sample4xReport();
    report.header.savedDataPresent = 1;
    report.header.savedRecordCountWord = 5;
    report.header.savedLayoutWord = 1;
    report.header.secondSavedBlockPresent = 1;
    report.header.savedDataParameter1 = 12;
    report.header.savedDataParameter2 = 48;
    report.header.savedDataParameter3 = 0x00012345;
    report.header.thirdSavedBlockSize = static_cast<uint32_t>(saved.third.size());
    report.formulas.push_back({"Later", "WhilePrintingRecords; 1", 0, 14, {}, {6, 8, 1, 1, 0}});
    // Replaces the sample's two sorts. Their references get words of their own, 3 and 7, 4 and 9,
    // which must reach the receiver with the right field.
    report.recordSorts = {{1, {0x1008, "customers.company"}}, {0, {0x100D, "Doubled"}}};
    report.recordSorts[0].field.word1 = 3;
    report.recordSorts[0].field.word2 = 7;
    report.recordSorts[1].field.word1 = 4;
    report.recordSorts[1].field.word2 = 9;
    report.firstTrailing = {{0x100D, "Later"}};
    report4x::ItemWriter items;
    // The first block is cut at 40000 of its 70000 bytes, and each part is imploded by itself, so
    // the conversion has to expand two items and join them.
    const Bytes half1(saved.first.begin(), saved.first.begin() + 40000);
    const Bytes half2(saved.first.begin() + 40000, saved.first.end());
    items.item(0x102E, imploded4x(half1)).item(0x102E, imploded4x(half2));
    items.item(0x102F, imploded4x(saved.second));
    items.item(0x1039, imploded4x(saved.third));
    report.savedData = items.bytes();
    return saved;
}

// Adds the recording receiver to the conversion fixture. The maker in use before is remembered and
// put back, so tests outside this fixture are not affected.
class Report4xSavedDataTest : public Report4xConversionTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it converts a file itself; the record is reset after
        // that, and then the maker is installed.
        Report4xConversionTest::SetUp();
        g_handed = HandedSavedData();
        g_attachAnswer = true;
        m_previous = convert4x::installSavedDataMaker(makeRecordingSavedData);
    }
    void TearDown() override { (void)convert4x::installSavedDataMaker(m_previous); }

    convert4x::SavedDataMaker m_previous = nullptr;
};

// Opens a file with all three blocks and compares everything the receiver was told: parameters,
// description, block contents and registered fields. The inner scope ends the document before the
// file is compared with its earlier bytes.
TEST_F(Report4xSavedDataTest, TheSavedBlocksAreExpandedAndHandedOverWithTheFieldsTheRecordsHold)
{
    const SavedData4x saved = savedData4xReport();
    const fs::path file = path("saved data.rpt");
    write4xCompoundFile(file, report4x::write(saved.report));
    const Bytes before = file4xBytes(file);
    {
        RDReportDocument document;
        ASSERT_EQ(open(document, file), Status::Ok);
        ASSERT_NE(document.getReportDefinition(), nullptr);
        EXPECT_EQ(g_handed.made, 1);
        EXPECT_EQ(g_handed.parameter1, 12);
        EXPECT_EQ(g_handed.parameter2, 48);
        EXPECT_EQ(g_handed.description.parameter3, 0x00012345u);
        // Date and time are not set by the builder above, so they are the ones the sample's header
        // has.
        EXPECT_EQ(g_handed.description.date, 0x12345678u);
        EXPECT_EQ(g_handed.description.time, 3600u);
        EXPECT_TRUE(g_handed.description.firstVersion);
        EXPECT_EQ(g_handed.first, saved.first);
        ASSERT_TRUE(g_handed.second.has_value());
        EXPECT_EQ(*g_handed.second, saved.second);
        EXPECT_EQ(g_handed.third, saved.third);
        // The size passed along comes from the header and must match the bytes found.
        EXPECT_EQ(g_handed.thirdSize, saved.third.size());
        // The field of the formula's reference and the sorts' fields are
        // registered with the words of each reference; the print-time
        // formula of the trailing list is not.
        const std::vector<std::tuple<std::string, uint16_t, uint16_t>> expected = {
            {"customers.customer_id", 1, 2}, {"customers.company", 3, 7}, {"Doubled", 4, 9}};
        // The order counts as well: the formula's reference comes before the two sorts.
        EXPECT_EQ(g_handed.fields, expected);
        EXPECT_FALSE(g_handed.formulaCountChanged);
        EXPECT_TRUE(g_handed.attached);
        // An attached receiver makes the document one that saves its data with the report.
        EXPECT_TRUE(document.isSaveDataWithReport());
        // The third block is handed over before the two files, so the front path is its own.
        EXPECT_FALSE(fs::exists(g_handed.files.front())) << "the third block's file is removed once read";
    }
    EXPECT_EQ(file4xBytes(file), before);
}

// Five reasons to leave the data out, and then a conversion without any receiver. The report
// itself must open in all of them, as losing the saved rows is no reason to refuse it.
TEST_F(Report4xSavedDataTest, SavedDataIsLeftOutWhereItCannotOrMustNotBeKept)
{
    struct Case {
        const char* name;
        void (*change)(report4x::Report4x&);
        uint32_t mode;
        bool attachAnswer;
        // The first four cases stop before a receiver is made. In the last one it is made and fed,
        // and its refusal at the end drops the data.
        int made;
    };
    const Case cases[] = {
        {"no record count word", [](report4x::Report4x& r) { r.header.savedRecordCountWord = 0; },
            CSDoc::OpenReadOnlyDenyWrite, true, 0},
        {"no layout word", [](report4x::Report4x& r) { r.header.savedLayoutWord = 0; },
            CSDoc::OpenReadOnlyDenyWrite, true, 0},
        {"a header of 26 bytes", [](report4x::Report4x& r) { r.header.length = 26; },
            CSDoc::OpenReadOnlyDenyWrite, true, 0},
        {"opened to discard saved data", [](report4x::Report4x&) {}, RDReportDocument::AccessModeDiscardSavedData,
            true, 0},
        {"saved data that does not fit the report", [](report4x::Report4x&) {}, CSDoc::OpenReadOnlyDenyWrite,
            false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture resets the record once per test, so a loop has to do it for each case, and
        // likewise with the answer.
        g_handed = HandedSavedData();
        g_attachAnswer = c.attachAnswer;
        SavedData4x saved = savedData4xReport();
        c.change(saved.report);
        const fs::path file = path("left out.rpt");
        write4xPlainFile(file, report4x::write(saved.report));
        RDReportDocument document;
        ASSERT_EQ(open(document, file, c.mode), Status::Ok);
        ASSERT_NE(document.getReportDefinition(), nullptr);
        EXPECT_EQ(g_handed.made, c.made);
        EXPECT_FALSE(document.isSaveDataWithReport());
        // Both sorts are there, so leaving out the saved blocks did not disturb the rest.
        EXPECT_EQ(document.getReportDefinition()->getNRecordSortFields(), 2);
    }
    // Without the data subsystem's receiver the report converts without it.
    (void)convert4x::installSavedDataMaker(nullptr);
    const fs::path file = path("no receiver.rpt");
    write4xPlainFile(file, report4x::write(savedData4xReport().report));
    RDReportDocument document;
    ASSERT_EQ(open(document, file), Status::Ok);
    EXPECT_FALSE(document.isSaveDataWithReport());
}

// The saved blocks can be expanded only with the implode library. Without it the report opens, the
// data is dropped and one message tells the user, but no message appears when there was nothing to
// drop.
TEST_F(Report4xSavedDataTest, WithoutTheImplodeLibraryTheSavedDataIsDroppedAndTheUserIsTold)
{
    const std::u16string discarded = u"To maintain saved data from Lumora Report documents prior to version 7.0, "
                                     u"please refer to the documentation on 'Migrating old report files'.  The "
                                     u"saved data in the current document has been discarded.";
    struct Case {
        const char* name;
        bool libraryFound;
        void (*change)(report4x::Report4x&);
        size_t boxes;
        int made;
    };
    const Case cases[] = {
        {"library missing", false, [](report4x::Report4x&) {}, 1, 0},
        {"library missing, nothing saved", false,
            [](report4x::Report4x& r) { r.header.savedRecordCountWord = 0; }, 0, 0},
        {"library found", true, [](report4x::Report4x&) {}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_handed = HandedSavedData();
        // The sink collects the messages of the whole process, so earlier ones must go before they
        // are counted.
        GetHeadlessMessageSink().clear();
        // The fixture is imploded with the library found.
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString());
        SavedData4x saved = savedData4xReport();
        c.change(saved.report);
        const fs::path file = path("no implode.rpt");
        write4xPlainFile(file, report4x::write(saved.report));
        // The library is unloaded before the search folders change. A library still in memory
        // would serve the open, and the missing case would not arise.
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(c.libraryFound ? CString() : CString::FromUtf8(path("nowhere").string()));
        {
            RDReportDocument document;
            ASSERT_EQ(open(document, file), Status::Ok);
            ASSERT_NE(document.getReportDefinition(), nullptr);
            EXPECT_EQ(document.isSaveDataWithReport(), c.made == 1);
            EXPECT_EQ(document.getReportDefinition()->getNRecordSortFields(), 2);
        }
        EXPECT_EQ(g_handed.made, c.made);
        const std::vector<MessageBoxRequest>& shown = GetHeadlessMessageSink().shown();
        // The number is checked fatally, because the lines below take the first message.
        ASSERT_EQ(shown.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(shown.front().text, discarded);
            EXPECT_EQ(shown.front().caption, u"Lumora Reports: Error");
            // Compares the button and icon bits alone, so other style bits do not matter.
            EXPECT_EQ(shown.front().style & (MB_TYPEMASK | MB_ICONMASK), UINT {MB_OK | MB_ICONEXCLAMATION});
        }
    }
    // The library and the sink belong to the process; later tests need them as they were.
    UnloadImplodeLibrary();
    SetImplodeSearchFolders(CString());
    GetHeadlessMessageSink().clear();
}

// The system log's file destination on (1) or off (0), in the fixture's
// own registry.
void switchSystemLog4x(DWORD destinations)
{
    // Writes the setting and then has the log read it again, since the running log does not look
    // at the registry by itself here.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                  u"SOFTWARE\\Orvanta\\10.5\\Lumora Reports\\Logging\\Diagnostics.Lumrun", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"Destinations", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&destinations),
                  sizeof destinations),
        ERROR_SUCCESS);
    RegCloseKey(key);
    static_cast<CSLog&>(GetSystemDiagnosticLog()).readSettings(u"SOFTWARE\\Orvanta\\10.5\\Lumora Reports\\Logging");
}

// Joins the contents of the files in a folder. The error code keeps a missing folder from
// throwing: it has no entries and gives an empty text.
std::string folderText4x(const fs::path& folder)
{
    std::string text;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        std::ifstream in(entry.path(), std::ios::binary);
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return text;
}

// The same three situations as for the message, seen through the log file: the line appears when
// data was dropped for want of the library, and not otherwise.
TEST_F(Report4xSavedDataTest, SavedDataDroppedForWantOfTheImplodeLibraryIsWrittenToTheDiagnosticLog)
{
    const std::string line = "Saved Data was discarded because IMPLODE.DLL could not be loaded";
    const struct {
        const char* name;
        bool libraryFound;
        uint16_t savedRecordCountWord;
        bool logged;
    } cases[] = {
        {"library missing", false, 1, true},
        {"library missing, nothing saved", false, 0, false},
        {"library found", true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString());
        SavedData4x saved = savedData4xReport();
        // Zero in this word means that there is no saved data, which is what tells the second case
        // from the first.
        saved.report.header.savedRecordCountWord = c.savedRecordCountWord;
        const fs::path file = path("logged no implode.rpt");
        write4xPlainFile(file, report4x::write(saved.report));
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(c.libraryFound ? CString() : CString::FromUtf8(path("nowhere").string()));
        // A folder for each case, so that a line logged in one is not found in the next.
        const fs::path logs = path(std::string("logs ") + c.name);
        fs::create_directories(logs);
        // The destination is switched on before the file is set, and off again before the folder
        // is read.
        switchSystemLog4x(1);
        GetSystemDiagnosticLog().setFile(CString::FromUtf8(logs.string()), TRUE);
        {
            RDReportDocument document;
            EXPECT_EQ(open(document, file), Status::Ok);
        }
        switchSystemLog4x(0);
        const std::string logged = folderText4x(logs);
        // Compares whether the line was found with whether it was expected, so one check serves
        // both outcomes.
        EXPECT_EQ(logged.find(line) != std::string::npos, c.logged) << logged;
    }
    UnloadImplodeLibrary();
    SetImplodeSearchFolders(CString());
    GetHeadlessMessageSink().clear();
}

// Here the library is present and the header promises three blocks, but the items do not keep the
// promise. Unlike data that is left out on purpose, this fails the whole open.
TEST_F(Report4xSavedDataTest, ASavedBlockThatDoesNotExpandFailsTheConversionAndLeavesNoReport)
{
    struct Case {
        const char* name;
        void (*change)(SavedData4x&);
    };
    const Case cases[] = {
        {"first block damaged",
            [](SavedData4x& s) {
                // A new writer replaces the saved items completely; the damaged item takes the
                // place of all four.
                report4x::ItemWriter items;
                items.item(0x102E, Bytes {0, 9, 0xFF, 0xFF, 0xFF});
                s.report.savedData = items.bytes();
            }},
        {"first block missing", [](SavedData4x& s) { s.report.savedData.clear(); }},
        {"second block missing",
            [](SavedData4x& s) {
                report4x::ItemWriter items;
                // The first block is packed in one piece, and nothing follows it, although the
                // header still says that there is a second.
                items.item(0x102E, imploded4x(s.first));
                s.report.savedData = items.bytes();
            }},
        {"third block missing",
            [](SavedData4x& s) {
                report4x::ItemWriter items;
                // Two good blocks and no third, whose size the header gives as 300.
                items.item(0x102E, imploded4x(s.first)).item(0x102F, imploded4x(s.second));
                s.report.savedData = items.bytes();
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_handed = HandedSavedData();
        SavedData4x saved = savedData4xReport();
        c.change(saved);
        const fs::path file = path("damaged saved data.rpt");
        write4xPlainFile(file, report4x::write(saved.report));
        RDReportDocument document;
        EXPECT_EQ(open(document, file), 14595u);
        EXPECT_EQ(document.getReportDefinition(), nullptr);
        // Expansion is finished for all blocks before the receiver is given files, so a failure
        // late in the list must leave it with none.
        EXPECT_TRUE(g_handed.files.empty()) << "nothing is handed over from a failed expansion";
    }
}

// Builds the named seeds, seventeen in number, from the same helpers as the tests, so that a fuzz
// run starts from inputs that reach the areas, graphics, cross-tabs and saved data. The result has
// to be the same on every run, as it is compared byte for byte with files.
std::vector<std::pair<std::string, Bytes>> report4xSeeds()
{
    report4x::Report4x full = sample4xReport();
    full.margins = std::array<int16_t, 4> {720, 360, 360, 720};
    full.printer = true;
    full.firstTrailing = {{0x1008, "customers.company"}, {0x1018, "text"}, {0x7777, "unknown kind"}};
    report4x::Report4x shortHeader = sample4xReport();
    // The shortest header that is accepted, to reach the paths that use defaults.
    shortHeader.header.length = 16;
    report4x::Report4x references = sample4xReport();
    references.recordSorts = {{0, {0x102C, "customers.company"}}, {1, {0x1014, "", 4}}, {0, {0x1014, "", 3}}};
    report4x::Report4x savedData = sample4xReport();
    savedData.header.savedDataPresent = 1;
    report4x::Report4x manyGroups = sample4xReport();
    // Far above the limit of groups, so the seed leads into the refusal.
    manyGroups.header.groupCount = 0xFFFF;
    // The fuzz target reads no database: a fixed location keeps the seeds
    // the same whatever folder the tests are built in.
    auto seed = [](uint8_t mode, report4x::Report4x report) {
        // The location is written over in whatever report is passed, and the mode byte goes in
        // front of the finished stream.
        report.database = customers4xDatabase("customers.db");
        Bytes bytes = report4x::write(report);
        bytes.insert(bytes.begin(), mode);
        return bytes;
    };
    report4x::Area details {4000};
    report4x::Line fixed;
    fixed.fixedHeight = 300;
    fixed.baseline = 200;
    report4x::Element company;
    company.border = std::vector<uint16_t> {2, 1, 1, 2, 0, 0, 1, 0, 0, 0, 0};
    company.colour = 0x00FF00;
    company.field = {0x1008, "customers.company"};
    fixed.elements = {company};
    fixed.runs = {"Name", "\t"};
    details.lines = {fixed, textLine4x("Measured")};
    report4x::Area split {7000};
    split.suppressBlankLines = 1;
    split.lines = {textLine4x("one"), textLine4x("two", 240)};
    report4x::Group group;
    group.words = {0, 0, 1, 3, 1, 0, 2, 1};
    group.condition = report4x::Reference {0x1008, "customers.company"};
    group.specified = {{"A", "{customers.company} < \"B\""}};
    group.specifiedOthersName = "Rest";
    group.header.lines = {textLine4x("Group")};
    Bytes layout = report4x::writeLayoutItems();
    // Layout seeds have no header or database; they are put together here, with the mode 2 in
    // front, and do not pass through the lambda.
    layout.insert(layout.begin(), 2);
    report4x::Report4x parameters = sample4xReport();
    parameters.parameters = {parameter4x(11, "Region", "Which region?", "North"),
        parameter4x(9, "From", "Since", "2026/12/30"), parameter4x(15, "When", "", "2026-12-30 13:45:10")};
    parameters.formulas.push_back({"Printed", "", 0, 14, {}, {6, 8, 1, 1, 0}});
    parameters.recordSorts.push_back({0, parameter4x(6, "Limit", "", "12.5")});
    report4x::Area pictures {4000};
    pictures.lines = {textLine4x("text")};
    report4x::Graphic ole = graphic4x(0x1020, {0, 0, 700, 900}, {}, true);
    ole.name = "Embedding 1";
    report4x::Graphic blob = graphic4x(0x1038, {2000, 300, 1000, 100});
    blob.name = "customers.company";
    blob.bits = Bytes(40000, 7);
    report4x::Graphic chart = graphic4x(0x103A, {100, 200, 4420, 3080});
    chart.oldType = 42;
    chart.groupMarker = 0;
    chart.axisValues = {-10, 250.5};
    chart.graph = Bytes(12, 3);
    chart.summarized = report4x::Reference {0x1008, "customers.customer_id"};
    chart.titles = std::vector<std::string> {"Title", "Sub", "Foot", "four", "five", "Groups", "Data", "Series"};
    pictures.graphics = {graphic4x(0x101C, {100, 50, 1540, 770}, {10, 20, 30, 40}), blob, ole, chart};
    report4x::Area splitPictures {7000};
    splitPictures.suppressBlankLines = 1;
    splitPictures.lines = {textLine4x("one"), textLine4x("two")};
    splitPictures.graphics = {graphic4x(0x101C, {0, 0, 1440, 600})};
    report4x::ItemWriter graphicItems;
    for (const report4x::Graphic& graphic : pictures.graphics)
        report4x::writeGraphic(graphicItems, graphic);
    // The four graphics of the area are written once more as bare items, which reaches their
    // reader without a report around them.
    Bytes graphicLayout = graphicItems.bytes();
    graphicLayout.insert(graphicLayout.begin(), 2);
    report4x::Area growing {4000};
    growing.lines = {textLine4x("one", 300), growingLine4x("notes"), wrappingFieldLine4x(), textLine4x("last")};
    growing.graphics = {graphic4x(0x101C, {0, 0, 1440, 600})};
    report4x::Area runs {1000};
    runs.lines = {textRunsLine4x()};
    report4x::Drawing acrossSplits;
    acrossSplits.start = {2, 0, 300, 50};
    acrossSplits.end = {2, 3, 300, 32767};
    // The names are the file names in the corpus folder; renaming one leaves its old file there
    // unchecked.
    return {{"seed-4x-sample", seed(0, sample4xReport())}, {"seed-4x-full", seed(0, full)},
        {"seed-4x-short-header", seed(1, shortHeader)}, {"seed-4x-references", seed(0, references)},
        {"seed-4x-saved-data", seed(1, savedData)}, {"seed-4x-layout", layout},
        {"seed-4x-areas", seed(0, layout4xReport({report4x::Area {1000}, details, split}, {group}))},
        {"seed-4x-many-groups", seed(0, manyGroups)}, {"seed-4x-parameters", seed(0, parameters)},
        {"seed-4x-graphics", seed(0, layout4xReport({splitPictures, pictures}))},
        {"seed-4x-text-runs", seed(0, layout4xReport({runs, report4x::Area {4000}}))},
        {"seed-4x-graphic-items", graphicLayout}, {"seed-4x-saved-blocks", seed(0, savedData4xReport().report)},
        {"seed-4x-cross-tab", seed(0, crossTab4xReport(18))},
        {"seed-4x-short-cross-tab", seed(0, shortCrossTab4xReport())},
        {"seed-4x-dressed-cross-tab", seed(0, shortCrossTab4xReport(dressedCrossTab4x()))},
        {"seed-4x-cross-tab-details", seed(0, crossTabDetails4xReport(true, growing, {acrossSplits}))}};
}

// Every committed seed is what the writer makes today; with
// LUMORA_WRITE_4X_ITEMS_SEEDS set the seeds are written again.
TEST(Report4xSeeds, TheCommittedSeedsAreWhatTheWriterMakes)
{
    const fs::path corpus = LUMORA_4X_ITEMS_CORPUS;
    // The variable's presence counts, not its value. After a wanted change to the writer or to a
    // helper, the test is run once with it set and the new files are committed.
    const bool rewrite = std::getenv("LUMORA_WRITE_4X_ITEMS_SEEDS") != nullptr;
    for (const auto& [name, bytes] : report4xSeeds()) {
        SCOPED_TRACE(name);
        if (rewrite) {
            fs::create_directories(corpus);
            write4xPlainFile(corpus / name, bytes);
        }
        // Compared in both modes: after a rewrite this reads back what was just written, so a
        // failed write shows too. A missing seed file reads as empty and fails.
        EXPECT_EQ(file4xBytes(corpus / name), bytes);
    }
}

} // namespace
