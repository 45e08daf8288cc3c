// The text objects of the sample with every kind: they reopen as they were
// built, and `lumora save` writes them back to the same records.
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/RDReportFileArchive.h"
#include "objects/formats/RDObjectFormatsInstallation.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDFieldHeadingObject.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextObjectsInstallation.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Each test gets its own module and its own folder, so reports written by one test are not seen by
// another.
class TextObjectSamplesTest : public ::testing::Test {
protected:
    // The sample is written with the formats that the program reading it
    // back installs (this test program may hold the report tests' doubles).
    void SetUp() override
    {
        // Both installations come before any report is written or opened. The same makers then
        // serve the writing and the reading, and a difference between reports cannot come from
        // differing makers.
        installObjectFormatMakers();
        installTextObjectKinds();
    }

    static CString text(const fs::path& path) { return CString::FromUtf8(path.string()); }

    // A failed opening is recorded with EXPECT, since ASSERT may only be used in functions
    // returning void. The document is returned all the same.
    std::unique_ptr<RDReportDocument> open(const fs::path& path)
    {
        auto document = std::make_unique<RDReportDocument>();
        EXPECT_TRUE(document->OnOpenDocument(text(path)));
        return document;
    }
    // The definition's records as the report file holds them.
    static Bytes definitionRecords(RDReportDocument& document)
    {
        // The definition is stored a second time, into memory, so the comparison covers its
        // records alone and not the rest of the report file.
        auto* file = new CSMemFile(1 << 14);
        RDReportFileArchive archive(file);
        // The archive works with the state of the opened document, so this is set before anything
        // is stored.
        archive.setDocument(&document.getArchiveState());
        EXPECT_EQ(document.getReportDefinition()->store(archive), 0u);
        // The flush comes before the length is read, so that records still held by the archive are
        // counted. The bytes are then copied out while the archive is in scope.
        EXPECT_EQ(archive.flush(), 0u);
        return Bytes(file->data(), file->data() + file->getLength());
    }
    static int lumora(std::vector<std::string> words)
    {
        // The program's name goes first, as in a real command line: {"save", a, b} becomes
        // {"lumora", "save", a, b}.
        words.insert(words.begin(), "lumora");
        const CommandLineRun run = RunCommandLineCaptured(std::move(words));
        // The run's error text is added to the failure here, because the caller sees only the
        // status.
        EXPECT_EQ(run.status, 0) << run.errors;
        return run.status;
    }
    // The section's one text object; other kinds of the sample share it.
    static const RDTextObject* onlyText(const RDReportDefinition& definition, uint32_t pairKind)
    {
        // A missing section ends the loop below at once and gives null, as does a section without
        // a text object.
        const RDSection* section = definition.getSection(pairKind, 0, 0, true);
        const RDTextObject* found = nullptr;
        for (int32_t i = 0; section && i < section->getObjectCount(); ++i) {
            if (!section->getObject(i)->isTextObject())
                continue;
            // A second text object also gives null, so the caller's ASSERT_NE proves that there is
            // exactly one.
            if (found)
                return nullptr;
            found = static_cast<const RDTextObject*>(section->getObject(i));
        }
        return found;
    }

    TestModule module;
    TemporaryFolder folder;
};

TEST_F(TextObjectSamplesTest, TheTextObjectsReopenAsTheyWereBuilt)
{
    const SampleReport* sample = FindSampleReport("every-kind.rpt");
    ASSERT_NE(sample, nullptr);
    const fs::path path = folder.path() / sample->fileName;
    ASSERT_EQ(WriteSampleReport(*sample, text(path)), 0u);
    std::unique_ptr<RDReportDocument> document = open(path);
    const RDReportDefinition* definition = document->getReportDefinition();
    ASSERT_NE(definition, nullptr);

    const RDTextObject* title = onlyText(*definition, RDAreaPairCode::ReportKind);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getParagraphCount(), 2);
    EXPECT_EQ(title->getHorAlignment(), RDParagraph::AlignCentre);

    const RDTextObject* line = onlyText(*definition, RDAreaPairCode::DetailKind);
    ASSERT_NE(line, nullptr);
    // This must hold before element 0 is asked for on the next line.
    ASSERT_EQ(line->countFieldElements(), 1);
    const RDFieldDefinition* field = line->getFieldElement(0)->getFieldDefinition();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(std::u16string(field->getFormulaName()), u"@Greeting");

    const RDTextObject* heading = onlyText(*definition, RDAreaPairCode::PageKind);
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->isFieldHeadingObject());
    EXPECT_EQ(std::u16string(heading->getFieldObjectName()), u"Greeting1");
}

TEST_F(TextObjectSamplesTest, SavingAgainWritesTheSameRecords)
{
    const SampleReport* sample = FindSampleReport("every-kind.rpt");
    ASSERT_NE(sample, nullptr);
    const fs::path first = folder.path() / "first.rpt";
    const fs::path second = folder.path() / "second.rpt";
    const fs::path third = folder.path() / "third.rpt";
    ASSERT_EQ(WriteSampleReport(*sample, text(first)), 0u);
    ASSERT_EQ(lumora({"save", first.string(), second.string()}), 0);
    ASSERT_EQ(lumora({"save", second.string(), third.string()}), 0);
    // The temporary document lives until the end of the whole statement, so it outlasts the call
    // that reads it. Two results of `lumora save` are compared, each reopened from disk, so the
    // records must be stable from one save to the next.
    const Bytes once = definitionRecords(*open(second));
    const Bytes twice = definitionRecords(*open(third));
    // Without this, two empty results would compare as equal.
    ASSERT_FALSE(once.empty());
    // A plain truth test keeps a failure from printing both byte vectors.
    EXPECT_TRUE(once == twice);
}

} // namespace
