// The field format sheets on the every-kind sample as the build writes it:
// the pages its fields show, and an untouched sheet changing nothing.
#include "designer/format/VFieldFormatSheet.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "objects/RDReportObjectsInstallation.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"
#include "tests/designer/format/FieldSheetTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <map>
#include <memory>

namespace {

using namespace fieldsheettest;

class FieldSheetSamplesTest : public FormatEditorTest {
protected:
    // Every kind of object the samples hold (charts and maps among them).
    FieldSheetSamplesTest() { installReportObjects(); }
    // A copy of the sample opened; none when it cannot be.
    std::unique_ptr<RDReportDocument> open(const char* name)
    {
        const std::filesystem::path copy = folder.path() / name;
        std::filesystem::copy_file(std::filesystem::path(LUMORA_SAMPLE_REPORTS) / name, copy);
        auto opened = std::make_unique<RDReportDocument>();
        opened->m_bAutoDelete = FALSE;
        if (!opened->OnOpenDocument(CString::FromUtf8(copy.string()))) {
            ADD_FAILURE() << name << ": " << opened->getLastOpenOrSaveStatus();
            return nullptr;
        }
        return opened;
    }
    // The pages of each field object's sheet, by the object's name.
    static std::map<std::string, std::vector<std::string>> fieldPages(RDReportDocument& opened)
    {
        std::map<std::string, std::vector<std::string>> pages;
        const RDSectionList& sections = opened.getReportDefinition()->getSections();
        for (int32_t s = 0; s < sections.getSize(); ++s) {
            RDSection* section = sections.section(s);
            for (int32_t i = 0; i < section->getObjectCount(); ++i) {
                auto* field = dynamic_cast<RDFieldObject*>(section->getObject(i));
                if (!field || !field->getField())
                    continue;
                VFieldFormatSheet sheet(nullptr, field, field->getField()->getValueType(),
                    field->getField()->getValueLength(), VFieldFormatSheetBase::DefaultStartPage);
                EXPECT_TRUE(sheet.prepare(false)) << CString(field->getName()).ToUtf8();
                pages[CString(field->getName()).ToUtf8()] = captionsOf(sheet.pageCaptions());
                EXPECT_EQ(sheet.buildFieldCommand(&opened, nullptr), nullptr) << "untouched";
            }
        }
        return pages;
    }
    TemporaryFolder folder;
};

TEST_F(FieldSheetSamplesTest, EveryKindsFieldsShowTheirValueTypesPagesAndChangeNothingUntouched)
{
    std::unique_ptr<RDReportDocument> opened = open("every-kind.rpt");
    ASSERT_NE(opened, nullptr);
    using Pages = std::vector<std::string>;
    const Pages number{"Common", "Border", "Font", "Number", "Hyperlink"};
    const Pages string{"Common", "Border", "Font", "Paragraph", "Hyperlink"};
    // The page number, a whole number of another width, has no number page.
    const std::map<std::string, Pages> expected{{"Amount1", number}, {"Balance1", number},
        {"GroupNameRegion1", string}, {"PageNumber1", {"Common", "Border", "Font", "Hyperlink"}}, {"Region1", string},
        {"SumofAmount1", number}};
    EXPECT_EQ(fieldPages(*opened), expected);
    opened->OnCloseDocument();
}

} // namespace
