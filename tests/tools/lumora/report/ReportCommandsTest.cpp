// `lumora new` and `lumora info`: reports made and described by the built
// program, files it must refuse, and damaged files it must turn into a
// status, as the program prints them.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectKinds.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/records/RDReportFileArchive.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/formats/RDObjectFormatsInstallation.h"
#include "platform/mfc/core/CString.h"
#include "platform/storage/StorageApi.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportOptions.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/RootStreams.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr DWORD createFile = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// The caption of the engine's message boxes and the texts about newer files.
constexpr UINT designerCaption = 57344;
constexpr UINT newerVersionText = 18096;
constexpr UINT newerVersionNotOpenedText = 26007;

Bytes readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytesFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes bytesOfText(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string utf8(const CString& text)
{
    return text.ToUtf8();
}

// A compound file with the given streams at its root.
void writeCompoundFile(const fs::path& path, const std::vector<std::pair<std::u16string, Bytes>>& streams)
{
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(CString::FromUtf8(path.string()), createFile, 0, &root), S_OK);
    HRESULT hr = S_OK;
    for (const auto& [name, bytes] : streams) {
        IStream* stream = nullptr;
        hr = root->CreateStream(name.c_str(), createFile, 0, 0, &stream);
        if (SUCCEEDED(hr) && !bytes.empty())
            hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
        if (stream)
            stream->Release();
        if (FAILED(hr))
            break;
    }
    if (SUCCEEDED(hr))
        hr = root->Commit(STGC_DEFAULT);
    root->Release();
    ASSERT_EQ(hr, S_OK);
}

// Whether every line of `expected` is a line of `output`, in that order.
::testing::AssertionResult linesInOrder(const std::string& output, const std::vector<std::string>& expected)
{
    size_t from = 0;
    for (const std::string& line : expected) {
        const std::string wanted = "\n" + line + "\n";
        const size_t at = ("\n" + output).find(wanted, from);
        if (at == std::string::npos)
            return ::testing::AssertionFailure() << "missing, or out of order: \"" << line << "\" in\n" << output;
        from = at + wanted.size() - 1;
    }
    return ::testing::AssertionSuccess();
}

bool hasLine(const std::string& output, const std::string& line)
{
    return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
}

const char* pairKindName(uint32_t kind)
{
    switch (kind) {
    case RDAreaPairCode::PageKind:
        return "page";
    case RDAreaPairCode::ReportKind:
        return "report";
    case RDAreaPairCode::GroupKind:
        return "group";
    case RDAreaPairCode::DetailKind:
        return "detail";
    default:
        return "unknown";
    }
}

void appendAreaLines(const char* which, RDArea* area, std::vector<std::string>& lines)
{
    const int32_t count = area->getSectionCount();
    lines.push_back(std::string("      ") + which + " area: " + std::to_string(count) +
                    (count == 1 ? " section" : " sections"));
    for (int32_t i = 0; i < count; ++i) {
        RDSection* section = area->getSection(i);
        const int32_t objects = section->getObjectCount();
        lines.push_back("        section " + std::to_string(section->getNumber()) + ": height " +
                        std::to_string(section->getHeight()) + " twips, name " + utf8(section->getName()) + ", " +
                        std::to_string(objects) + (objects == 1 ? " object" : " objects"));
    }
}

// The lines `info` owes a report like `document`: its pairs in order, each
// area's sections, and the options.
std::vector<std::string> expectedStructure(RDReportDocument& document)
{
    std::vector<std::string> lines;
    const RDReportDefinition* definition = document.getReportDefinition();
    lines.push_back("  area pairs: " + std::to_string(definition->getAreaPairCount()));
    for (int32_t i = 0; i < definition->getAreaPairCount(); ++i) {
        RDAreaPair* pair = definition->getAreaPair(i);
        lines.push_back(std::string("    ") + pairKindName(pair->getKind()) + ", group index " +
                        std::to_string(pair->getAreaPairCode().getGroupIndex()) + ": " + utf8(pair->getName()));
        appendAreaLines("header", pair->getHeaderArea(), lines);
        appendAreaLines("footer", pair->getFooterArea(), lines);
    }
    const RDReportOptions& options = definition->getReportOptions();
    lines.push_back("  options");
    const std::pair<const char*, int32_t> values[] = {
        {"useIndexForSpeed", options.useIndexForSpeed},
        {"convertDateTimeType", options.getConvertDateTimeType()},
        {"convertNullFieldToDefault", options.convertNullFieldToDefault},
        {"morePrintEngineErrorMessages", options.morePrintEngineErrorMessages},
        {"zoomMode", options.zoomMode},
        {"caseSensitiveSQLData", options.caseSensitiveSQLData},
        {"createGroupTree", options.createGroupTree},
        {"enableAsyncQuery", options.enableAsyncQuery},
        {"enableSelectDistinctRecords", options.enableSelectDistinctRecords},
        {"browseDistinct", options.browseDistinct},
        {"verifyOnEveryPrint", options.verifyOnEveryPrint},
        {"convertOtherNullsToDefault", options.convertOtherNullsToDefault},
        {"verifyStoredProceduresOnFirstRefresh", options.verifyStoredProceduresOnFirstRefresh},
        {"respectKeepGroupTogetherOnFirstPage", options.respectKeepGroupTogetherOnFirstPage},
    };
    for (const auto& [name, value] : values)
        lines.push_back(std::string("    ") + name + " = " + std::to_string(value));
    // The 7th, 9th and 16th options have no name.
    lines.push_back("    without a name, kept as the file holds them: 7th = " + std::to_string(options.option7) +
                    ", 9th = " + std::to_string(options.option9) + ", 16th = " + std::to_string(options.option16));
    lines.push_back(std::string("  save data with report: ") + (document.isSaveDataWithReport() ? "yes" : "no"));
    return lines;
}

// A change to a new report and the line of `info` that shows it (empty:
// the save-data line, flipped from a new report's).
struct ChangedReport {
    const char* name;
    std::function<void(RDReportDocument&)> change;
    std::string line;
};

class ReportCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_folder.path().empty()); }

    fs::path file(const char* name) const { return m_folder.path() / name; }

    // Runs the built program with its standard output and error apart.
    CommandLineRun run(const std::string& command, const fs::path& target) const
    {
        const fs::path errors = m_folder.path() / "errors.txt";
        const std::string line = "'" + (testpaths::programFolder() / "lumora").string() + "' " + command + " '" +
                                 target.string() + "' 2>'" + errors.string() + "'";
        CommandLineRun result;
        result.status = RunForOutput(line, result.output);
        const Bytes written = readFile(errors);
        result.errors.assign(written.begin(), written.end());
        return result;
    }

    // Saves a new report changed by `change` as `path`.
    void saveReport(const fs::path& path, const std::function<void(RDReportDocument&)>& change)
    {
        RDReportDocument document;
        ASSERT_TRUE(document.OnNewDocument());
        change(document);
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(path.string())));
    }

    // Each report saved with its change shows its line, which a new report
    // does not.
    template <size_t N>
    void expectInfoShows(const ChangedReport (&cases)[N])
    {
        RDReportDocument fresh;
        ASSERT_TRUE(fresh.OnNewDocument());
        const std::vector<std::string> defaults = expectedStructure(fresh);
        for (const ChangedReport& c : cases) {
            std::string line = c.line;
            if (line.empty())
                line = std::string("  save data with report: ") + (fresh.isSaveDataWithReport() ? "no" : "yes");
            ASSERT_EQ(std::find(defaults.begin(), defaults.end(), line), defaults.end()) << c.name;
            const fs::path report = file("changed.lum");
            fs::remove(report);
            saveReport(report, c.change);
            const CommandLineRun info = run("info", report);
            ASSERT_EQ(info.status, 0) << c.name << "\n" << info.errors;
            EXPECT_TRUE(hasLine(info.output, line)) << c.name << "\n" << info.output;
        }
    }

    // A damaged or foreign file: info fails with one line naming the file,
    // a message and a non-zero status, and prints no listing.
    void expectRefusedInfo(const fs::path& path, const std::string& label)
    {
        const CommandLineRun info = run("info", path);
        EXPECT_EQ(info.status, 1) << label << "\n" << info.errors;
        EXPECT_EQ(info.output, "") << label;
        const std::string prefix = "lumora: info: " + path.string() + ": ";
        ASSERT_EQ(info.errors.compare(0, prefix.size(), prefix), 0) << label << "\n" << info.errors;
        const std::regex messageAndStatus(R"([^\n]*[^ \n][^\n]* \([1-9][0-9]*\)\n)");
        EXPECT_TRUE(std::regex_match(info.errors.substr(prefix.size()), messageAndStatus))
            << label << "\n" << info.errors;
    }

    TemporaryFolder m_folder;
    TestModule m_module;
    // The registry of both this process and the program is the test's own.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_F(ReportCommandsTest, NewThenInfoShowsTheStreamsTheDefaultAreaPairsTheirSectionsAndTheOptions)
{
    const fs::path report = file("new.lum");
    const CommandLineRun made = run("new", report);
    ASSERT_EQ(made.status, 0) << made.errors;
    EXPECT_EQ(made.output, "created " + report.string() + "\n");
    EXPECT_EQ(made.errors, "");

    const CommandLineRun info = run("info", report);
    ASSERT_EQ(info.status, 0) << info.errors;
    EXPECT_EQ(info.errors, "");

    // What a new report holds, from a document made here.
    RDReportDocument fresh;
    ASSERT_TRUE(fresh.OnNewDocument());
    std::vector<std::string> expected = {
        report.string(),
        "  Contents (" + std::to_string(ReadRootStream(report, u"Contents").size()) + " bytes)",
        "report",
        "  file version: " + std::to_string(RDReportDocument::CurrentVersionMajor) + "." +
            std::to_string(RDReportDocument::CurrentVersionMinor),
        "  report kind: 0 (columnar)",
        "  subreports: 0",
    };
    const std::vector<std::string> structure = expectedStructure(fresh);
    expected.insert(expected.end(), structure.begin(), structure.end());
    EXPECT_TRUE(linesInOrder(info.output, expected));
    // The three pairs of a new report, page first and detail last.
    EXPECT_TRUE(linesInOrder(info.output,
        {"  area pairs: 3", "    page, group index 0: Page Area", "    report, group index 0: Report Area",
            "    detail, group index 0: Detail"}));
}

// A report made by the program names it, was saved once by the one running
// it, and was never printed.
TEST_F(ReportCommandsTest, InfoSummaryPrintsTheSummaryInformationOnly)
{
    const fs::path report = file("summary.lum");
    ASSERT_EQ(run("new", report).status, 0);
    const CommandLineRun info = run("info --summary", report);
    ASSERT_EQ(info.status, 0) << info.errors;
    EXPECT_EQ(info.errors, "");
    CString application;
    ASSERT_TRUE(application.LoadString(designerCaption));
    std::string user;
    ASSERT_EQ(RunForOutput("id -un", user), 0);
    user.erase(user.find_last_not_of('\n') + 1);
    EXPECT_TRUE(linesInOrder(info.output,
        {"title: ", "subject: ", "author: ", "keywords: ", "comments: ", "template: ", "last saved by: " + user,
            "revision: 1", "edit time: 0 min"}));
    EXPECT_TRUE(hasLine(info.output, "last printed: never"));
    EXPECT_TRUE(hasLine(info.output, "application: " + utf8(application)));
    // In the user's date and time format, whatever that is.
    EXPECT_TRUE(std::regex_search(info.output, std::regex("\ncreated: [^\n]*[0-9]{4}[^\n]*[0-9][^\n]*\n")))
        << info.output;
    EXPECT_EQ(info.output.find("area pairs"), std::string::npos);
}

// The listing shows the kind, name, place and size of each object in
// drawing order, and the hyperlink kind where one is set. A box is named
// when it is made, so the detail's boxes come first. The command runs in
// this process, where the drawing objects are installed.
TEST_F(ReportCommandsTest, InfoListsEachSectionsObjectsWithTheirPlaceAndSize)
{
    const fs::path report = file("objects.lum");
    saveReport(report, [](RDReportDocument& document) {
        RDReportDefinition* definition = document.getReportDefinition();
        RDSection* detail = definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
        detail->setHeight(900);
        for (const RECT& bounds : {RECT{1440, 100, 2880, 340}, RECT{0, 400, 720, 800}}) {
            auto* object = new RDBoxObject(
                detail, bounds.left, bounds.top, detail, bounds.right, bounds.bottom, 1, 20, 0, false, 0, true, false);
            object->setBounds(bounds);
            detail->addObject(object);
        }
        ASSERT_EQ(detail->getObject(1)->setHyperlinkKind(1), 0u);
        RDSection* pageHeader = definition->getSection(RDAreaPairCode::PageKind, 0, 0, true);
        auto* object = new RDBoxObject(pageHeader, 100, 50, pageHeader, 1100, 250, 1, 20, 0, false, 0, true, false);
        object->setBounds(RECT{100, 50, 1100, 250});
        pageHeader->addObject(object);
    });
    const CommandLineRun info = RunCommandLineCaptured({"lumora", "info", report.string()});
    ASSERT_EQ(info.status, 0) << info.errors;
    EXPECT_TRUE(linesInOrder(info.output,
        {"    page, group index 0: Page Area", "        section 0: height 600 twips, name PageHeaderSection1, 1 object",
            "          object 0: Box Box3, at 100, 50, size 1000 x 200 twips",
            "    detail, group index 0: Detail", "        section 0: height 900 twips, name DetailSection1, 2 objects",
            "          object 0: Box Box1, at 1440, 100, size 1440 x 240 twips",
            "          object 1: Box Box2, at 0, 400, size 720 x 400 twips, hyperlink kind 1"}))
        << info.output;
}

TEST_F(ReportCommandsTest, InfoShowsTheOptionsTheFileHolds)
{
    const ChangedReport cases[] = {
        {"zoom",
            [](RDReportDocument& d) {
                d.getReportDefinition()->getReportOptions().setZoomMode(RDReportOptions::ZoomFullSize);
            },
            "    zoomMode = " + std::to_string(RDReportOptions::ZoomFullSize)},
        {"date-time conversion",
            [](RDReportDocument& d) {
                d.getReportDefinition()->getReportOptions().setConvertDateTimeType(RDReportOptions::DateTimeToDate);
            },
            "    convertDateTimeType = " + std::to_string(RDReportOptions::DateTimeToDate)},
        {"7th option, carried only in the file",
            [](RDReportDocument& d) { d.getReportDefinition()->getReportOptions().option7 = 3; },
            "    without a name, kept as the file holds them: 7th = 3, 9th = 0, 16th = 0"},
        {"9th option",
            [](RDReportDocument& d) { d.getReportDefinition()->getReportOptions().setOption9(1); },
            "    without a name, kept as the file holds them: 7th = 0, 9th = 1, 16th = 0"},
        {"16th option, carried only in the file",
            [](RDReportDocument& d) { d.getReportDefinition()->getReportOptions().option16 = 7; },
            "    without a name, kept as the file holds them: 7th = 0, 9th = 0, 16th = 7"},
        {"an option of the database",
            [](RDReportDocument& d) { d.getReportDefinition()->getReportOptions().setCaseSensitiveSQLData(1); },
            "    caseSensitiveSQLData = 1"},
        {"last option",
            [](RDReportDocument& d) {
                d.getReportDefinition()->getReportOptions().setRespectKeepGroupTogetherOnFirstPage(1);
            },
            "    respectKeepGroupTogetherOnFirstPage = 1"},
    };
    expectInfoShows(cases);
}

TEST_F(ReportCommandsTest, InfoShowsTheSectionsKindAndSaveDataFlagTheFileHolds)
{
    const ChangedReport cases[] = {
        {"section height",
            [](RDReportDocument& d) {
                d.getReportDefinition()->getDetailArea()->getHeaderArea()->getSection(0)->setHeight(1234);
            },
            "        section 0: height 1234 twips, name DetailSection1, 0 objects"},
        {"report kind", [](RDReportDocument& d) { d.setReportKind(2); }, "  report kind: 2 (multi-column)"},
        {"save data", [](RDReportDocument& d) { d.setSaveDataWithReport(!d.isSaveDataWithReport()); }, ""},
    };
    expectInfoShows(cases);
}

TEST_F(ReportCommandsTest, InfoPassesTheEngineMessagesToTheStandardError)
{
    // A save always writes the current version, so the newer report's
    // "Contents" is stored by hand.
    const fs::path report = file("newer.lum");
    {
        RDReportDocument document;
        ASSERT_TRUE(document.OnNewDocument());
        document.setVersion(RDReportDocument::CurrentVersionMajor + 1, 0, 0);
        IStorage* root = nullptr;
        ASSERT_EQ(StgCreateDocfile(CString::FromUtf8(report.string()), createFile, 0, &root), S_OK);
        IStream* stream = nullptr;
        ASSERT_EQ(root->CreateStream(u"Contents", createFile, 0, 0, &stream), S_OK);
        {
            RDReportFileArchive archive(new CSOleStreamFile(stream));
            archive.setDocument(&document.getArchiveState());
            archive.setCloseFileOnDestroy(true);
            ASSERT_EQ(archive.writeHeader(), Status::Ok);
            ASSERT_EQ(document.StoreDocument(archive), Status::Ok);
            ASSERT_EQ(archive.finishCompressedWrite(), Status::Ok);
            ASSERT_EQ(archive.flush(), Status::Ok);
        }
        // The file held a reference of its own.
        stream->Release();
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
        root->Release();
    }
    const CommandLineRun info = run("info", report);
    CString caption;
    ASSERT_TRUE(caption.LoadString(designerCaption));
    // Opened with a warning, or refused with a notice: either way a box.
    CString opened;
    CString refused;
    ASSERT_TRUE(opened.LoadString(newerVersionText));
    ASSERT_TRUE(refused.LoadString(newerVersionNotOpenedText));
    const std::string prefix = "lumora: " + utf8(caption) + ": ";
    const bool told = info.errors.find(prefix + utf8(opened)) != std::string::npos ||
                      info.errors.find(prefix + utf8(refused)) != std::string::npos;
    EXPECT_TRUE(told) << info.errors;
}

TEST_F(ReportCommandsTest, NewRefusesAFileThatExistsAndLeavesItAsItWas)
{
    const fs::path earlier = file("earlier.lum");
    ASSERT_EQ(run("new", earlier).status, 0);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"text", bytesOfText("quarterly figures\n")},
        {"report", readFile(earlier)},
    };
    for (const Case& c : cases) {
        const fs::path target = file("existing.lum");
        writeBytesFile(target, c.bytes);
        const CommandLineRun made = run("new", target);
        EXPECT_EQ(made.status, 1) << c.name;
        EXPECT_EQ(made.output, "") << c.name;
        EXPECT_NE(made.errors.find(target.string()), std::string::npos) << c.name << "\n" << made.errors;
        EXPECT_EQ(readFile(target), c.bytes) << c.name;
    }
}

TEST_F(ReportCommandsTest, NewRefusesAFolderThatDoesNotExist)
{
    const fs::path target = file("missing") / "new.lum";
    const CommandLineRun made = run("new", target);
    EXPECT_EQ(made.status, 1);
    EXPECT_NE(made.errors.find(target.string()), std::string::npos) << made.errors;
    EXPECT_FALSE(fs::exists(target));
}

// A run killed at a step of the save (through the tracer's fault injection,
// where the tracer is there) leaves nothing at the target's name, and a
// later run makes the report there.
TEST_F(ReportCommandsTest, NewKilledBeforeTheReportIsWholeLeavesNothingAtTheName)
{
    if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("strace");
    struct Case {
        const char* step;
        const char* injection;
    };
    const Case cases[] = {
        {"the first flush of the save", "fsync:signal=SIGKILL:when=1"},
        {"the save's own rename", "rename:signal=SIGKILL:when=1"},
        {"giving the whole file its name", "linkat,renameat2:signal=SIGKILL:when=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const fs::path target = file("killed.lum");
        // The address sanitizer's leak check cannot run under a tracer.
        const std::string line = "ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e inject=" +
                                 std::string(c.injection) + " '" + (testpaths::programFolder() / "lumora").string() +
                                 "' new '" + target.string() + "' >/dev/null 2>&1";
        const int status = std::system(line.c_str());
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run was not killed";
        EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        const CommandLineRun made = run("new", target);
        EXPECT_EQ(made.status, 0) << made.errors;
        EXPECT_FALSE(readFile(target).empty());
        fs::remove(target);
    }
}

// The files of the test's folder other than the errors the runs wrote and
// the registry.
std::vector<std::string> folderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != "errors.txt" && entry.path().filename() != "registry")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ReportCommandsTest, SaveWritesTheReportAgainInPlaceOrOverTheTarget)
{
    const std::string zoom = "    zoomMode = " + std::to_string(RDReportOptions::ZoomFullSize);
    const fs::path source = file("source.lum");
    saveReport(source, [](RDReportDocument& d) {
        d.getReportDefinition()->getReportOptions().setZoomMode(RDReportOptions::ZoomFullSize);
    });
    struct Case {
        const char* name;
        fs::path target;
        Bytes before;
    };
    const Case cases[] = {
        {"in place", source, {}},
        {"over a text file", file("notes.lum"), bytesOfText("quarterly figures\n")},
        {"onto a new name", file("copy.lum"), {}},
    };
    for (const Case& c : cases) {
        if (c.target != source && !c.before.empty())
            writeBytesFile(c.target, c.before);
        const Bytes sourceBefore = readFile(source);
        const std::string command = c.target == source ? std::string("save") : "save '" + source.string() + "'";
        const CommandLineRun saved = run(command, c.target);
        ASSERT_EQ(saved.status, 0) << c.name << "\n" << saved.errors;
        EXPECT_EQ(saved.output, "saved " + c.target.string() + "\n") << c.name;
        EXPECT_EQ(saved.errors, "") << c.name;
        if (c.target != source) {
            EXPECT_EQ(readFile(source), sourceBefore) << c.name;
        }
        const CommandLineRun info = run("info", c.target);
        ASSERT_EQ(info.status, 0) << c.name << "\n" << info.errors;
        EXPECT_TRUE(hasLine(info.output, zoom)) << c.name << "\n" << info.output;
    }
    // Nothing was left beside the files saved.
    EXPECT_EQ(folderEntries(m_folder.path()), (std::vector<std::string>{"copy.lum", "notes.lum", "source.lum"}));
}

// The records of a file's "Contents" as `lumora records` prints them,
// without the line that names the file.
std::string saveVersionRecords(const CommandLineRun& run)
{
    const size_t firstLine = run.output.find('\n');
    return firstLine == std::string::npos ? std::string() : run.output.substr(firstLine + 1);
}

TEST_F(ReportCommandsTest, SaveWithEitherVersionWritesTheSameReportAndRefusesOtherVersions)
{
    const fs::path source = file("source.lum");
    saveReport(source, [](RDReportDocument& d) {
        d.getReportDefinition()->getReportOptions().setZoomMode(RDReportOptions::ZoomFullSize);
    });
    const Bytes sourceBefore = readFile(source);
    std::vector<std::string> records;
    for (const char* version : {"1792", "2048"}) {
        const fs::path target = file(version);
        const CommandLineRun saved = run("save --version " + std::string(version) + " '" + source.string() + "'",
            target);
        ASSERT_EQ(saved.status, 0) << version << "\n" << saved.errors;
        EXPECT_EQ(saved.output, "saved " + target.string() + "\n") << version;
        const CommandLineRun listed = run("records --all-data", target.string() + "' 'Contents");
        ASSERT_EQ(listed.status, 0) << version << "\n" << listed.errors;
        records.push_back(saveVersionRecords(listed));
        EXPECT_FALSE(records.back().empty()) << version;
    }
    // Only the salt of the enciphered body and the times of the save tell
    // the two files apart: every record is the same, and so is every size.
    EXPECT_EQ(records[0], records[1]);
    EXPECT_EQ(fs::file_size(file("1792")), fs::file_size(file("2048")));
    EXPECT_EQ(readFile(source), sourceBefore);

    for (const char* version : {"1", "0", "2049", "7.0", "--help"}) {
        const fs::path target = file("refused.lum");
        const CommandLineRun refused =
            run("save --version=" + std::string(version) + " '" + source.string() + "'", target);
        EXPECT_EQ(refused.status, 2) << version << "\n" << refused.errors;
        EXPECT_NE(refused.errors.find("--version"), std::string::npos) << version << "\n" << refused.errors;
        EXPECT_FALSE(fs::exists(target)) << version;
    }
}

TEST_F(ReportCommandsTest, SaveWritesAReportWithFieldObjectsAgain)
{
    const fs::path report = file("fields.lum");
    saveReport(report, [](RDReportDocument& document) {
        RDReportDefinition* definition = document.getReportDefinition();
        auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        ASSERT_NE(fields, nullptr);
        RDFormulaFieldDefinition* net = nullptr;
        ASSERT_EQ(fields->createFormulaField(u"Net", net, RDFormulaFieldDefinition::ReportFormula), 0u);
        net->setFormulaText(u"1", 0);
        RDSection* detail = definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
        auto* object = new RDFieldObject(detail, net, 100, 50, nullptr, nullptr, 0, true);
        object->setSize(SIZE{1440, 240});
        detail->addObject(object);
    });

    const CommandLineRun saved = run("save", report);
    ASSERT_EQ(saved.status, 0) << saved.errors;
    const CommandLineRun info = run("info", report);
    ASSERT_EQ(info.status, 0) << info.errors;
    EXPECT_TRUE(hasLine(info.output, "          object 0: Field Net1, at 100, 50, size 1440 x 240 twips"))
        << info.output;
}

TEST_F(ReportCommandsTest, SaveThatFailsNamesTheFileAndLeavesBothFilesAsTheyWere)
{
    const fs::path source = file("source.lum");
    saveReport(source, [](RDReportDocument&) {});
    const fs::path text = file("text.lum");
    writeBytesFile(text, bytesOfText("Region,Sales\n"));
    struct Case {
        const char* name;
        fs::path from;
        fs::path target;
        fs::path named;
    };
    const Case cases[] = {
        {"no such report", file("missing.lum"), file("copy.lum"), file("missing.lum")},
        {"not a report", text, file("copy.lum"), text},
        {"target in a folder that does not exist", source, file("missing") / "copy.lum", file("missing") / "copy.lum"},
        {"target is a folder", source, file("folder.lum"), file("folder.lum")},
    };
    fs::create_directories(file("folder.lum"));
    const Bytes sourceBefore = readFile(source);
    for (const Case& c : cases) {
        const CommandLineRun saved = run("save '" + c.from.string() + "'", c.target);
        EXPECT_EQ(saved.status, 1) << c.name;
        EXPECT_EQ(saved.output, "") << c.name;
        EXPECT_NE(saved.errors.find(c.named.string()), std::string::npos) << c.name << "\n" << saved.errors;
        EXPECT_EQ(readFile(source), sourceBefore) << c.name;
        EXPECT_EQ(readFile(text), bytesOfText("Region,Sales\n")) << c.name;
        EXPECT_FALSE(fs::exists(file("copy.lum"))) << c.name;
    }
    EXPECT_EQ(folderEntries(m_folder.path()), (std::vector<std::string>{"folder.lum", "source.lum", "text.lum"}));
}

TEST_F(ReportCommandsTest, InfoOfAFileThatIsNoReportFailsWithItsStatusAndLeavesItAlone)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> write;
    };
    const Case cases[] = {
        {"plain text", [](const fs::path& p) { writeBytesFile(p, bytesOfText("Region,Sales\nNorth,12\n")); }},
        {"empty file", [](const fs::path& p) { writeBytesFile(p, {}); }},
        {"compound file without a report",
            [](const fs::path& p) { writeCompoundFile(p, {{u"Notes", bytesOfText("not a report")}}); }},
        {"empty Contents", [](const fs::path& p) { writeCompoundFile(p, {{u"Contents", {}}}); }},
    };
    for (const Case& c : cases) {
        const fs::path target = file("foreign.lum");
        fs::remove(target);
        c.write(target);
        const Bytes before = readFile(target);
        expectRefusedInfo(target, c.name);
        // Looking never writes: a plain file is not turned into a compound one.
        EXPECT_EQ(readFile(target), before) << c.name;
    }
}

TEST_F(ReportCommandsTest, InfoOfATruncatedReportFailsWithItsStatus)
{
    const fs::path good = file("good.lum");
    saveReport(good, [](RDReportDocument&) {});
    const Bytes whole = readFile(good);
    const Bytes contents = ReadRootStream(good, u"Contents");
    ASSERT_FALSE(contents.empty());

    struct Case {
        std::string name;
        std::function<void(const fs::path&)> write;
    };
    std::vector<Case> cases = {
        {"file cut in half",
            [&whole](const fs::path& p) { writeBytesFile(p, Bytes(whole.begin(), whole.begin() + whole.size() / 2)); }},
    };
    for (const size_t length : {size_t{16}, contents.size() / 2, contents.size() - 1}) {
        cases.push_back({"Contents cut to " + std::to_string(length) + " bytes",
            [&contents, length](const fs::path& p) {
                writeCompoundFile(p, {{u"Contents", Bytes(contents.begin(), contents.begin() + length)}});
            }});
    }
    for (const Case& c : cases) {
        const fs::path target = file("damaged.lum");
        fs::remove(target);
        c.write(target);
        expectRefusedInfo(target, c.name);
    }
}

TEST_F(ReportCommandsTest, TheCommandsWantOneFile)
{
    const std::string program = "'" + (testpaths::programFolder() / "lumora").string() + "' ";
    for (const char* arguments :
        {"new", "info", "save", "new a.lum b.lum", "info a.lum b.lum", "save a.lum b.lum c.lum"}) {
        const int status = std::system((program + arguments + " >/dev/null 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << arguments;
        EXPECT_EQ(WEXITSTATUS(status), 2) << arguments;
    }
}

} // namespace

// A report grouped on a formula saves and opens again through the program,
// whatever the formula's name, also when it refers to the record selection,
// which the report reads after its formulas; info names the group by its
// formula, and a formula without a name as such, not by a bare "@".
TEST_F(ReportCommandsTest, AReportGroupedOnAFormulaSavesOpensAgainAndShowsTheGroup)
{
    struct Case {
        const char* name;
        const char16_t* formulaName;
        const char16_t* text;
        std::string line;
    };
    const Case cases[] = {
        {"a formula with a name", u"Region", u"'East'", "    group, group index 0: Group #1: @Region - D"},
        {"a formula without a name", u"", u"'East'", "    group, group index 0: Group #1: a formula without a name - D"},
        {"a formula on the record selection", u"Picked", u"{@Record Selection}",
            "    group, group index 0: Group #1: @Picked - D"},
        {"a formula without a name on the record selection", u"", u"{@Record Selection}",
            "    group, group index 0: Group #1: a formula without a name - D"},
    };
    for (const Case& c : cases) {
        const fs::path report = file("grouped.lum");
        fs::remove(report);
        saveReport(report, [&c](RDReportDocument& document) {
            RDReportDefinition* definition = document.getReportDefinition();
            auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
            ASSERT_NE(fields, nullptr);
            RDFormulaFieldDefinition* formula = nullptr;
            ASSERT_EQ(fields->createFormulaField(c.formulaName, formula, RDFormulaFieldDefinition::ReportFormula), 0u);
            formula->setFormulaText(c.text, 0);
            auto* group = new RDGroupAreaPair(0, definition);
            group->setGroupOptions(RDGroupOptions(formula, 0, 1));
            ASSERT_TRUE(definition->insertGroupAreaPair(group));
        });
        for (const char* step : {"opened", "saved by the program and opened"}) {
            if (step[0] == 's') {
                const CommandLineRun saved = run("save", report);
                ASSERT_EQ(saved.status, 0) << c.name << "\n" << saved.errors;
            }
            const CommandLineRun info = run("info", report);
            ASSERT_EQ(info.status, 0) << c.name << ", " << step << "\n" << info.errors;
            EXPECT_EQ(info.errors, "") << c.name << ", " << step;
            EXPECT_TRUE(linesInOrder(info.output, {"  area pairs: 4", "    report, group index 0: Report Area", c.line,
                                                      "    detail, group index 0: Detail"}))
                << c.name << ", " << step;
        }
    }
}
