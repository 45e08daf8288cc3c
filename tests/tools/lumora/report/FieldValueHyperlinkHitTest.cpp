// A field object linked to its own value: `lumora hit` on the first detail
// line's field gives, as the address, the value the page shows on that
// line (with "mailto:" for an e-mail link), so the link's formula reads
// the record being formatted.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Where the first detail line shows the product name, and what it shows.
struct LinkedFieldOnPage {
    int x = 0;
    int y = 0;
    std::string text;
};

class FieldValueHyperlinkHitTest : public HistorySampleTest {
protected:
    // The product name field's place in its section, from the report's
    // layout, found again on the first detail line of page 1.
    static bool findLinkedField(const fs::path& report, LinkedFieldOnPage& found)
    {
        const std::string layout = layoutOf(report);
        const std::string name = "Field productname1, at ";
        const size_t at = layout.find(name);
        if (at == std::string::npos)
            return false;
        int fieldX = 0;
        int fieldY = 0;
        char comma = 0;
        std::istringstream(layout.substr(at + name.size())) >> fieldX >> comma >> fieldY;
        std::istringstream lines(firstPageOf(report));
        std::string line;
        while (std::getline(lines, line) && line.rfind("section Da ", 0) != 0) {
        }
        const size_t place = line.find(" x ");
        if (place == std::string::npos)
            return false;
        int sectionX = 0;
        int sectionY = 0;
        std::string word;
        std::istringstream(line.substr(place)) >> word >> sectionX >> word >> sectionY;
        const std::string field = "  field x " + std::to_string(fieldX) + " y " + std::to_string(fieldY) + " ";
        while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
            if (line.rfind(field, 0) != 0)
                continue;
            const size_t open = line.find('"');
            if (open == std::string::npos || line.back() != '"')
                return false;
            found = {sectionX + fieldX + 100, sectionY + fieldY + 100, line.substr(open + 1, line.size() - open - 2)};
            return true;
        }
        return false;
    }

    // The address `lumora hit` gives at the linked field of a copy
    // formatted with `option`, and the text the field shows there.
    void expectHitLinksTo(const std::string& option, const std::string& prefix)
    {
        const fs::path edited = m_folder.path() / "linked.rpt";
        const ProgramRun history = runHistoryScript("format productname1 hyperlink=" + option + "\n", edited);
        ASSERT_EQ(history.status, 0) << history.output;
        LinkedFieldOnPage field;
        ASSERT_TRUE(findLinkedField(edited, field));
        ASSERT_FALSE(field.text.empty());
        const ProgramRun hit = RunLumora("hit " + storagetest::Quoted(edited.string()) + " "
            + std::to_string(field.x) + " " + std::to_string(field.y));
        ASSERT_EQ(hit.status, 0) << hit.output;
        EXPECT_NE(hit.output.find("field \"productname1\" showing \"" + field.text + "\"\n"), std::string::npos)
            << hit.output;
        EXPECT_NE(hit.output.find("hyperlink \"" + prefix + field.text + "\"\n"), std::string::npos) << hit.output;
    }
};

TEST_F(FieldValueHyperlinkHitTest, AWebsiteLinkToTheFieldsValueLeadsToTheValueOnItsLine)
{
    expectHitLinksTo("field-website", "");
}

TEST_F(FieldValueHyperlinkHitTest, AnEmailLinkToTheFieldsValueLeadsToMailtoAndTheValueOnItsLine)
{
    expectHitLinksTo("field-email", "mailto:");
}

} // namespace
