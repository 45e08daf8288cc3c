/*
 * Turns lines, boxes, text objects and a whole section into export records and compares them as
 * decoded text. The fixture creates a record, feeds it to a FieldRecordDump, decodes the dump and
 * picks out the lines of one kind, so a test can check counts and exact field values without
 * knowing offsets. Text objects are built from a compact list of paragraphs made of strings and
 * fields. One record context is shared by the calls within a test and is released before the
 * report is torn down.
 */
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportObjectRecords.h"
#include "export/records/ExportRecordContext.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "objects/text/RDTextObject.h"

#include "tests/export/records/FieldRecordDump.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <variant>

using recordtest::FieldRecordDump;

namespace {

class ObjectRecordsTest : public fieldobjecttest::FieldObjectTest {
protected:
    // GoogleTest runs TearDown before it destroys the fixture, so a plain member would outlive
    // what the base class tears down. Resetting the context first keeps it from outliving the
    // report objects it has worked with.
    void TearDown() override
    {
        m_context.reset();
        fieldobjecttest::FieldObjectTest::TearDown();
    }
    // Failures are reported with EXPECT, since the fatal ASSERT macros only work in functions
    // returning void. A record that could not be created gives an empty string, in which linesOf
    // finds nothing.
    std::string decodedObject(const RDReportObject* object)
    {
        std::unique_ptr<ExportRecord> record;
        EXPECT_EQ(CreateObjectRecord(record, object, *m_context), Status::Ok);
        if (!record)
            return std::string();
        FieldRecordDump dump;
        dump.add(FieldRecordDump::Object, *record);
        bool failed = false;
        std::string text = dump.decode(failed);
        EXPECT_FALSE(failed) << text;
        return text;
    }
    // The lines of `text` that begin (after their indent) with `kind`.
    static std::vector<std::string> linesOf(const std::string& text, const std::string& kind)
    {
        std::vector<std::string> found;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const size_t start = line.find_first_not_of(' ');
            // The comparison includes the space after the kind, so asking for "section" does not
            // also return the "sectionoptions" lines. The indent is dropped, which lets expected
            // lines be written without regard to how deep the record is nested.
            if (start != std::string::npos && line.compare(start, kind.size() + 1, kind + " ") == 0)
                found.push_back(line.substr(start));
        }
        return found;
    }
    using Piece = std::variant<std::u16string, RDFieldDefinition*>;
    // Each inner list is one paragraph, and each piece becomes a text element or a field element
    // in the given order. The elements go to their paragraph, the paragraphs to the definition,
    // the definition to the object and the object to the detail section, so a caller deletes
    // nothing.
    RDTextObject* textObject(const std::vector<std::vector<Piece>>& paragraphs)
    {
        auto* object = new RDTextObject(m_detail);
        auto* definition = new RDTextDefinition;
        for (const auto& pieces : paragraphs) {
            auto* paragraph = new RDParagraph;
            for (const Piece& piece : pieces) {
                if (const auto* text = std::get_if<std::u16string>(&piece))
                    EXPECT_EQ(paragraph->appendElement(RDOwnedParagraphElement<>(
                                  new RDTextElement(CString(text->c_str()), font(), 0, 0))),
                        0u);
                else
                    EXPECT_EQ(paragraph->appendElement(RDOwnedParagraphElement<>(
                                  new RDFieldElement(std::get<RDFieldDefinition*>(piece), font(), 0))),
                        0u);
            }
            // Inserting at the current count appends, which keeps the paragraphs in the order of
            // the argument.
            EXPECT_TRUE(definition->insertParagraph(paragraph, definition->getParagraphCount()));
        }
        object->setTextDefinition(definition);
        m_detail->addObject(object);
        return object;
    }

    std::unique_ptr<ExportRecordContext> m_context = std::make_unique<ExportRecordContext>();
};

} // namespace

TEST_F(ObjectRecordsTest, ALineAndABoxDifferOnlyInTheirKind)
{
    // Line and box get the same section, end points and style arguments, so any difference left in
    // the decoded text comes from the kind of object and not from its settings.
    auto* line = new RDLineObject(m_detail, 100, 50, m_detail, 1100, 50, 1, 20, 0, false);
    m_detail->addObject(line);
    auto* box = new RDBoxObject(m_detail, 100, 50, m_detail, 1100, 50, 1, 20, 0, false, 0xFFFFFFFF, false, false);
    m_detail->addObject(box);
    std::string lineText = decodedObject(line);
    const std::string boxText = decodedObject(box);
    ASSERT_EQ(linesOf(lineText, "object").size(), 1u) << lineText;
    EXPECT_NE(lineText.find(" kind=3 "), std::string::npos) << lineText;
    EXPECT_EQ(linesOf(lineText, "point").size(), 2u) << lineText;
    EXPECT_EQ(linesOf(lineText, "empty").size(), 1u) << lineText;
    const std::vector<std::string> points = linesOf(lineText, "point");
    EXPECT_EQ(points[0], "point zero=0 section=" + std::to_string(m_report.definition->getSectionIndex(m_detail))
                             + " left=100 top=50");
    // Names differ by kind, and each border is the object's own (a line
    // draws its top edge only); the records are laid out alike.
    const auto unnamed = [](std::string text) {
        // Cuts from the name up to the top field that follows it, then the border line up to its
        // line break. The line break itself stays, so both texts keep the same number of lines.
        const size_t at = text.find(" name=");
        text.erase(at, text.find(" top=", at) - at);
        const size_t border = text.find("  border ");
        return text.erase(border, text.find('\n', border) - border);
    };
    // The kind is swapped in place over exactly the eight characters of the search text, spaces
    // included. After that the line's dump must equal the box's character for character.
    lineText.replace(lineText.find(" kind=3 "), 8, " kind=4 ");
    EXPECT_EQ(unnamed(lineText), unnamed(boxText));
}

TEST_F(ObjectRecordsTest, AParagraphEndingInAFieldGetsAnExtraLineFeedElement)
{
    RDFieldDefinition* field = m_report.addDatabaseField(u"orders", u"customer", 11);
    struct Case {
        const char* what;
        std::vector<std::vector<Piece>> paragraphs;
        std::vector<std::string> paragraphLines;
        std::vector<std::string> runTexts;
    };
    // A line feed separates a paragraph from the one after it. {"Dear ", field} followed by
    // another paragraph has no text at its end to extend, so it gets a third element holding only
    // the line feed. "Hello" takes it into its own text and stays at one element. In the last case
    // nothing follows, so two pieces give two elements. Fields are not text runs, which is why
    // they show only in the element counts.
    const Case cases[] = {
        {"a field at the end of the first paragraph",
            {{u"Dear ", field}, {u"Yours"}},
            {"paragraph zero=0 alignment=1 firstLineIndent=0 leftIndent=0 rightIndent=0 elements=3 tabs=0",
                "paragraph zero=0 alignment=1 firstLineIndent=0 leftIndent=0 rightIndent=0 elements=1 tabs=0"},
            {"textrun zero=0 text='Dear '", "textrun zero=0 text='\\n'", "textrun zero=0 text='Yours'"}},
        {"a text run at the end gets the line feed itself",
            {{u"Hello"}, {field}, {u"Bye"}},
            {"paragraph zero=0 alignment=1 firstLineIndent=0 leftIndent=0 rightIndent=0 elements=1 tabs=0",
                "paragraph zero=0 alignment=1 firstLineIndent=0 leftIndent=0 rightIndent=0 elements=2 tabs=0",
                "paragraph zero=0 alignment=1 firstLineIndent=0 leftIndent=0 rightIndent=0 elements=1 tabs=0"},
            {"textrun zero=0 text='Hello\\n'", "textrun zero=0 text='\\n'", "textrun zero=0 text='Bye'"}},
        {"the last paragraph gets none", {{u"Only", field}},
            {"paragraph zero=0 alignment=1 firstLineIndent=0 leftIndent=0 rightIndent=0 elements=2 tabs=0"},
            {"textrun zero=0 text='Only'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = decodedObject(textObject(c.paragraphs));
        EXPECT_NE(text.find(" kind=2 "), std::string::npos) << text;
        EXPECT_EQ(linesOf(text, "paragraph"), c.paragraphLines) << text;
        EXPECT_EQ(linesOf(text, "textrun"), c.runTexts) << text;
    }
}

TEST_F(ObjectRecordsTest, ParagraphsCarryTheirFormatAndTabStops)
{
    RDTextObject* text = textObject({{u"Total"}});
    RDParagraph* paragraph = text->getParagraph(0);
    paragraph->setHorAlignment(3);
    paragraph->setLeftIndent(720);
    // A negative first line indent makes a hanging paragraph. The record keeps it in 16 bits and
    // the dump prints those unsigned: 65536 - 360 gives the 65176 expected below.
    paragraph->setFirstLineIndent(-360);
    ASSERT_TRUE(paragraph->insertTabStop(2, 1440));
    // The alignment 9 is accepted by the paragraph but is written to the record as 0, while the 2
    // of the tab stop before it is passed through.
    ASSERT_TRUE(paragraph->insertTabStop(9, 2880));
    const std::string decoded = decodedObject(text);
    EXPECT_EQ(linesOf(decoded, "paragraph"),
        std::vector<std::string>{
            "paragraph zero=0 alignment=3 firstLineIndent=65176 leftIndent=720 rightIndent=0 elements=1 tabs=2"});
    EXPECT_EQ(linesOf(decoded, "tabstop"),
        (std::vector<std::string>{"tabstop zero=0 position=1440 alignment=2", "tabstop zero=0 position=2880 alignment=0"}));
    // The object format takes the first paragraph's alignment.
    EXPECT_NE(decoded.find("horAlignment=3 "), std::string::npos) << decoded;
}

TEST_F(ObjectRecordsTest, ASectionRecordHoldsItsOptionsAndAnObjectRecordPerObject)
{
    RDFieldObject* field = place(m_report.addDatabaseField(u"orders", u"total", 7));
    field->setTopLeft(POINT{720, 60});
    std::unique_ptr<ExportRecord> record;
    ExportSectionPlace detail;
    // The section's kind is supplied by the caller in the place structure rather than being looked
    // up from the section in this call.
    detail.areaPairKind = RDSectionOptionsInstance::DetailKind;
    ASSERT_EQ(CreateSectionRecord(record, m_detail, detail, *m_context), Status::Ok);
    FieldRecordDump dump;
    dump.add(FieldRecordDump::Section, *record);
    bool failed = false;
    const std::string text = dump.decode(failed);
    ASSERT_FALSE(failed) << text;
    EXPECT_EQ(linesOf(text, "section"),
        std::vector<std::string>{"section zero=0 height=" + std::to_string(m_detail->getHeight()) + " objects="
            + std::to_string(m_detail->getObjectCount()) + " xmlTags=0"});
    EXPECT_EQ(linesOf(text, "sectionoptions").size(), 1u);
    const std::vector<std::string> objects = linesOf(text, "object");
    ASSERT_EQ(objects.size(), static_cast<size_t>(m_detail->getObjectCount()));
    // The object just placed is the last one in the section, so its record is the last of the
    // list. Its geometry appears twice, in the 16-bit fields and again in plain ones; the leading
    // space in " top=60" keeps the second search from matching the first set.
    EXPECT_NE(objects.back().find("top16=60 left16=720 width16=1440 height16=240 kind=0 "), std::string::npos)
        << objects.back();
    EXPECT_NE(objects.back().find(" top=60 left=720 width=1440 height=240"), std::string::npos) << objects.back();
    EXPECT_EQ(linesOf(text, "formatinfo").size(), objects.size()) << "each field object's kind record";
    // The four spaces are part of the search, so the number format must be nested two or more
    // levels inside the section's dump and not merely be present at its start.
    EXPECT_NE(text.find("    number zero=0 "), std::string::npos) << "a currency field's number format";
}
