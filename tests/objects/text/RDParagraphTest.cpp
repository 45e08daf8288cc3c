/*
 * Checks how a paragraph keeps its elements, tab stops and embedded fields in memory, with no
 * archive involved. Appending merges text runs of equal format and drops empty ones, removal
 * leaves at least one element behind, and insertion counts in characters, of which a field takes
 * two. The use count of a field definition serves as the measure of ownership: once the elements
 * that refer to it are gone, it has to be 0. Further tests cover the text shown for a field, the
 * hints a paragraph passes to its dependants, and the release of a text definition.
 */
#include "objects/text/RDParagraph.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/text/FieldSampleText.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDTagElement.h"
#include "objects/text/RDTextDefinition.h"
#include "report/definition/RDDesignerOptions.h"
#include "tests/objects/text/TextTestSupport.h"

using namespace texttest;

namespace {

class ParagraphTest : public TextTest {
protected:
    // The element comes back with one reference already taken, for the owner it is given to. A
    // caller that finds no owner for it leaks the element and its use of the field.
    RDFieldElement* fieldElement(RDFieldDefinition* field)
    {
        auto* element = new RDFieldElement(field, nullptr, 0);
        element->addReference();
        return element;
    }
};

TEST_F(ParagraphTest, AppendingMergesRunsThatLookAlike)
{
    LogicalFont* plain = font();
    LogicalFont* bold = font(u"Liberation Sans", 200, 700);
    struct Case {
        const char* name;
        // The elements are made by functions because a paragraph takes over what is appended; a
        // case builds its own pair when the loop reaches it.
        std::function<RDOwnedParagraphElement<>()> first;
        std::function<RDOwnedParagraphElement<>()> second;
        std::vector<std::u16string> texts;
    };
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount");
    // Font, colour and spacing must all be equal for a merge; 0xFF against 0xFE is enough to keep
    // two runs. An empty text is dropped whatever its font, while an empty first element survives
    // and takes the second one's text.
    const Case cases[] = {
        {"same font, colour and spacing join", [&] { return textElement(u"ab", plain); },
            [&] { return textElement(u"cd", plain); }, {u"abcd"}},
        {"another font keeps two", [&] { return textElement(u"ab", plain); },
            [&] { return textElement(u"cd", bold); }, {u"ab", u"cd"}},
        {"another colour keeps two", [&] { return textElement(u"ab", plain, 0xFF); },
            [&] { return textElement(u"cd", plain, 0xFE); }, {u"ab", u"cd"}},
        {"another spacing keeps two", [&] { return textElement(u"ab", plain, 0, 10); },
            [&] { return textElement(u"cd", plain, 0, 20); }, {u"ab", u"cd"}},
        {"an empty text is dropped", [&] { return textElement(u"ab", plain); },
            [&] { return textElement(u"", bold); }, {u"ab"}},
        {"an empty receiver takes the other's text", [&] { return textElement(u"", plain); },
            [&] { return textElement(u"cd", bold); }, {u"cd"}},
        {"a field element swallows an empty text", [&] { return RDOwnedParagraphElement<>(fieldElement(field)); },
            [&] { return textElement(u"", plain); }, {u"{XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX}"}},
        {"a field element keeps a text after it", [&] { return RDOwnedParagraphElement<>(fieldElement(field)); },
            [&] { return textElement(u"x", plain); },
            {u"{XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX}", u"x"}},
        {"a text does not swallow a field", [&] { return textElement(u"a", plain); },
            [&] { return RDOwnedParagraphElement<>(fieldElement(field)); },
            {u"a", u"{XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX}"}},
    };
    for (const Case& c : cases) {
        RDParagraph paragraph(m_report.definition);
        EXPECT_EQ(paragraph.appendElement(c.first()), 0u) << c.name;
        EXPECT_EQ(paragraph.appendElement(c.second()), 0u) << c.name;
        EXPECT_EQ(texts(paragraph), c.texts) << c.name;
    }
    EXPECT_EQ(field->getUseCount(), 0) << "every element released its use";
}

TEST_F(ParagraphTest, TheEmptyReceiverTakesTheFormatOfWhatItAbsorbs)
{
    RDParagraph paragraph(m_report.definition);
    EXPECT_EQ(paragraph.appendElement(textElement(u"", font(), 0x10, 5)), 0u);
    // Font, colour and spacing all differ, yet one element remains, because the first is empty: it
    // ends with colour 0x20 and spacing 7 instead of 0x10 and 5.
    EXPECT_EQ(paragraph.appendElement(textElement(u"x", font(u"Liberation Serif"), 0x20, 7)), 0u);
    ASSERT_EQ(paragraph.getElementCount(), 1);
    const RDParagraphElement* element = paragraph.getElement(0);
    EXPECT_EQ(element->getFontColour().getFont(), font(u"Liberation Serif"));
    EXPECT_EQ(element->getFontColour().getColour(), 0x20u);
    EXPECT_EQ(element->getCharacterSpacing(), 7);
}

TEST_F(ParagraphTest, NextTabStopFollowsTheStopsThenTheDefaultGrid)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> stops; // alignment, position
        int32_t position;
        int32_t limit;
        bool found;
        int32_t next;
        int32_t alignment;
    };
    // The default grid has steps of 360, so position 700 gives 720, which the limit 720 still
    // admits; position 720 gives 1080, beyond 1000, and nothing is found. A negative position
    // gives 360, not 0. An inserted stop counts when it lies after the position and within the
    // limit, and then wins over a nearer grid step: from 100 the stop at 500 is taken, not 360.
    const Case cases[] = {
        {"grid from 0", {}, 0, 720, true, 360, 1},
        {"grid up to the limit", {}, 700, 720, true, 720, 1},
        {"grid beyond the limit", {}, 720, 1000, false, 0, 0},
        {"grid from a negative position", {}, -100, 720, true, 360, 1},
        {"a stop after the position", {{3, 500}}, 100, 1000, true, 500, 3},
        {"a stop at the position is passed", {{3, 500}, {2, 900}}, 500, 1000, true, 900, 2},
        {"a stop beyond the limit falls to the grid", {{3, 1500}}, 100, 1000, true, 360, 1},
        {"stops are sorted as inserted", {{2, 900}, {3, 400}}, 100, 1000, true, 400, 3},
    };
    for (const Case& c : cases) {
        RDParagraph paragraph;
        for (const auto& [alignment, position] : c.stops)
            ASSERT_TRUE(paragraph.insertTabStop(alignment, position));
        int32_t next = 0;
        int32_t alignment = 0;
        EXPECT_EQ(paragraph.getNextTabStop(c.position, c.limit, next, alignment), c.found) << c.name;
        EXPECT_EQ(next, c.next) << c.name;
        EXPECT_EQ(alignment, c.alignment) << c.name;
    }
}

TEST_F(ParagraphTest, EqualTabStopPositionsInsertBeforeTheExistingOne)
{
    RDParagraph paragraph;
    ASSERT_TRUE(paragraph.insertTabStop(1, 500));
    ASSERT_TRUE(paragraph.insertTabStop(3, 500));
    // Order by now: 500 with alignment 3, then 500 with alignment 1. The stop at 100 goes in front
    // of both, so the alignments read 2, 3, 1.
    ASSERT_TRUE(paragraph.insertTabStop(2, 100));
    ASSERT_EQ(paragraph.getTabStopCount(), 3);
    EXPECT_EQ(paragraph.getTabStop(0)->getPosition(), 100);
    EXPECT_EQ(paragraph.getTabStop(1)->getAlignment(), 3);
    EXPECT_EQ(paragraph.getTabStop(2)->getAlignment(), 1);
}

TEST_F(ParagraphTest, RemovingTheOnlyFieldElementLeavesAnEmptyTextInItsFontAndColour)
{
    RDParagraph paragraph(m_report.definition);
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount");
    auto* element = new RDFieldElement(field, font(u"Liberation Mono"), 0x123456);
    element->addReference();
    EXPECT_EQ(paragraph.appendElement(RDOwnedParagraphElement<>(element)), 0u);
    EXPECT_EQ(field->getUseCount(), 1);
    // The paragraph holds the only reference, so this deletes the element; the pointer must not be
    // used after the call.
    paragraph.removeFieldElement(element, 0);
    ASSERT_EQ(paragraph.getElementCount(), 1);
    ASSERT_TRUE(paragraph.getElement(0)->isTextElement());
    EXPECT_EQ(text(paragraph.getElement(0)->getText()), u"");
    EXPECT_EQ(paragraph.getElement(0)->getFontColour().getFont(), font(u"Liberation Mono"));
    EXPECT_EQ(paragraph.getElement(0)->getFontColour().getColour(), 0x123456u);
    EXPECT_EQ(field->getUseCount(), 0) << "the element was released and deleted";
}

TEST_F(ParagraphTest, RemovingTheOnlyTextElementEmptiesIt)
{
    RDParagraph paragraph(m_report.definition);
    EXPECT_EQ(paragraph.appendElement(textElement(u"abc", font())), 0u);
    // A paragraph keeps at least one element, so removing the last text clears it instead. The
    // empty element then takes over x with its font, y in another font becomes a second element,
    // and the next removal really takes one away.
    paragraph.removeElementAt(0);
    EXPECT_EQ(texts(paragraph), std::vector<std::u16string>{u""});
    EXPECT_EQ(paragraph.appendElement(textElement(u"x", font(u"Liberation Serif"))), 0u);
    EXPECT_EQ(paragraph.appendElement(textElement(u"y", font())), 0u);
    paragraph.removeElementAt(0);
    EXPECT_EQ(texts(paragraph), std::vector<std::u16string>{u"y"});
}

TEST_F(ParagraphTest, FieldElementsGoInAtCharacterPositions)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount");
    struct Case {
        const char* name;
        int32_t position;
        std::vector<std::u16string> texts;
    };
    const std::u16string f = u"{XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX}";
    // Positions count characters across runs. 2 falls inside abc and splits it into ab and c; 3 is
    // both the end of abc and the start of de and resolves to the end of the former; 99 lands at
    // the end. The length is 3 + 2 for the texts plus 2 for the field, 7.
    const Case cases[] = {
        {"at the start", 0, {f, u"abc", u"de"}},
        {"inside a text splits it", 2, {u"ab", f, u"c", u"de"}},
        {"at a run's end goes after it", 3, {u"abc", f, u"de"}},
        {"beyond the end", 99, {u"abc", u"de", f}},
    };
    for (const Case& c : cases) {
        RDParagraph paragraph(m_report.definition);
        EXPECT_EQ(paragraph.appendElement(textElement(u"abc", font())), 0u);
        EXPECT_EQ(paragraph.appendElement(textElement(u"de", font(u"Liberation Serif"))), 0u);
        EXPECT_EQ(paragraph.insertFieldElementAt(fieldElement(field), c.position), 0u) << c.name;
        EXPECT_EQ(texts(paragraph), c.texts) << c.name;
        EXPECT_EQ(paragraph.getLength(), 7) << c.name << ": a field counts two";
    }
    RDParagraph paragraph;
    RDTextElement other(CString(u"x"), nullptr, 0, 0);
    EXPECT_EQ(paragraph.insertFieldElementAt(&other, 0), 1u) << "only field elements go in";
}

TEST_F(ParagraphTest, AFieldElementShowsItsNameOrACutSample)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount");
    RDFieldElement element(field, nullptr, 0);
    EXPECT_EQ(text(element.getText()).size(), 52u) << "50 characters between the braces";
    // The new source stays in force until it is replaced, so the previous one is kept and put back
    // after the check; otherwise later tests would see field names instead of samples.
    RDDesignerOptionsSource previous = SetDesignerOptionsSource([](RDDesignerOptions& options) {
        options.showFieldNames = 1;
    });
    EXPECT_EQ(text(element.getText()), u"{@Amount}");
    SetDesignerOptionsSource(previous);
    RDTagElement tag(RDTagElement::Opening, &element);
    EXPECT_EQ(tag.getLength(), 0);
    EXPECT_TRUE(tag.getText().IsEmpty());
}

TEST_F(ParagraphTest, SampleCutKeepsSurrogatePairsWhole)
{
    // U+1F600 twice then a letter: two characters are three units.
    const CString sample(u"\U0001F600\U0001F600a");
    // An emoji here is a surrogate pair: a count of 2 returns four UTF-16 units of the five in the
    // sample. A count beyond its three characters returns it whole.
    EXPECT_EQ(CutToCharacters(sample, 2).str(), u"\U0001F600\U0001F600");
    EXPECT_EQ(CutToCharacters(sample, 9).str(), sample.str());
}

TEST_F(ParagraphTest, ChangesOfAnEmbeddedFieldReachTheParagraphsDependants)
{
    struct Listener : CSObject {
        void update(CSObject*, int32_t hint, void* data) override
        {
            // The hint is recorded in any case, but data is cast only for ElementChangedHint,
            // since the type behind the pointer depends on the hint.
            hints.push_back(hint);
            if (hint != RDParagraph::ElementChangedHint)
                return;
            const auto* change = static_cast<RDParagraphElementChangedData*>(data);
            codes.push_back(change->getCode());
            if (change->getCode() == RDFieldDefinition::ValueTypeChangedHint)
                oldType = *static_cast<const int32_t*>(change->getData());
        }
        std::vector<int32_t> hints;
        std::vector<uint16_t> codes;
        int32_t oldType = -1;
    } listener;
    RDParagraph paragraph(m_report.definition);
    paragraph.addDependent(&listener);
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount");
    EXPECT_EQ(paragraph.appendElement(RDOwnedParagraphElement<>(fieldElement(field))), 0u);
    field->setValueType(RDFieldDefinition::NumberType);
    // The paragraph wraps a change of its element in its own hint, so both entries are 1081 and
    // the cause is in the code that travels with it.
    EXPECT_EQ(listener.hints, (std::vector<int32_t>{1081, 1081}));
    EXPECT_EQ(listener.codes, (std::vector<uint16_t>{4, 1066}));
    EXPECT_EQ(listener.oldType, RDFieldDefinition::StringType) << "the data travels as the field gave it";
    paragraph.removeDependent(&listener);
}

// A text definition's uses: each holder adds one, and the last release
// deletes it.
TEST(RDTextDefinitionUseTest, EachReleaseGivesTheUsesLeftAndTheLastDeletes)
{
    struct Case {
        int32_t uses;
        std::vector<int32_t> left;
    };
    // A definition nobody took a use of goes with its first release too.
    const Case cases[] = {{0, {0}}, {1, {0}}, {2, {1, 0}}, {3, {2, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uses);
        // A new definition has 0 uses, and it must come from the heap, as release deletes it.
        auto* definition = new RDTextDefinition();
        EXPECT_EQ(definition->getUseCount(), 0);
        for (int32_t i = 0; i < c.uses; ++i)
            definition->addUse();
        std::vector<int32_t> left;
        // With 3 uses the counts checked before releasing are 3 and 2, and the releases return 2,
        // 1 and 0. Nothing may touch the definition after the last one.
        for (size_t i = 0; i < c.left.size(); ++i) {
            if (i + 1 < c.left.size()) {
                EXPECT_EQ(definition->getUseCount(), c.uses - static_cast<int32_t>(i));
            }
            left.push_back(definition->release());
        }
        // The sanitizer's leak check sees a definition the last release
        // did not delete.
        EXPECT_EQ(left, c.left);
    }
}

} // namespace
