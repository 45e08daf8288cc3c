/*
 * Writes paragraphs and a field element in their stored forms, reads them back and compares the
 * two. Three forms are covered: tagged records through CSRecordArchive, the copy form through
 * CSArchive, and a global memory block for a single field element. fill builds the paragraph that
 * the full round trips use, and expectSameParagraph compares it with the one read. Other tests
 * write a record by hand, to imitate an older layout or one that the reader has to refuse.
 * Embedded fields resolve against the fixture's report, so a field has to be added to it before
 * reading.
 */
#include "objects/text/RDParagraph.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/printers/Printer.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/text/RDFieldElement.h"
#include "platform/kernel/GlobalMemory.h"
#include "report/sections/RDArea.h"
#include "tests/objects/text/TextTestSupport.h"

using namespace texttest;
using reporttest::ArchiveKind;

namespace {

class ParagraphRecordsTest : public TextTest {
protected:
    // A paragraph with every format value set, two tab stops, two runs and
    // an embedded field.
    void fill(RDParagraph& paragraph, RDFieldDefinition* field)
    {
        paragraph.setLeftIndent(100);
        paragraph.setRightIndent(-20);
        paragraph.setFirstLineIndent(360);
        paragraph.setHorAlignment(RDParagraph::AlignRight);
        paragraph.setLineSpacing(240, RDParagraph::ExactSpacing);
        paragraph.setReadingOrder(1);
        // The stops go in out of order, 1440 before 720; the paragraph keeps them sorted, so index
        // 0 holds 720 in both paragraphs compared later.
        ASSERT_TRUE(paragraph.insertTabStop(3, 1440));
        ASSERT_TRUE(paragraph.insertTabStop(2, 720));
        EXPECT_EQ(paragraph.appendElement(textElement(u"Total: ", font(), 0xFF, 0)), 0u);
        auto* element = new RDFieldElement(field, font(u"Liberation Mono"), 0x00FF00);
        element->setCharacterSpacing(15);
        // expectSameParagraph compares this value with the literal 0, so the two have to change
        // together.
        element->getFieldFormat().getCommonFormat().setUseSystemDefaults(0);
        // The element needs its own reference before RDOwnedParagraphElement takes it over; the
        // paragraph's release then brings the count to zero and deletes it.
        element->addReference();
        EXPECT_EQ(paragraph.appendElement(RDOwnedParagraphElement<>(element)), 0u);
        EXPECT_EQ(paragraph.appendElement(textElement(u" units", font(u"Liberation Serif", 240, 700), 0, -5)), 0u);
    }

    static void expectSameParagraph(const RDParagraph& read, const RDParagraph& written)
    {
        EXPECT_EQ(read.getLeftIndent(), written.getLeftIndent());
        EXPECT_EQ(read.getRightIndent(), written.getRightIndent());
        EXPECT_EQ(read.getFirstLineIndent(), written.getFirstLineIndent());
        EXPECT_EQ(read.getHorAlignment(), written.getHorAlignment());
        EXPECT_EQ(read.getLineSpacing(), written.getLineSpacing());
        EXPECT_EQ(read.getLineSpacingKind(), written.getLineSpacingKind());
        EXPECT_EQ(read.getReadingOrder(), written.getReadingOrder());
        // ASSERT rather than EXPECT: the loop indexes both paragraphs by the read one's count, and
        // unequal counts could make getTabStop run past the shorter list.
        ASSERT_EQ(read.getTabStopCount(), written.getTabStopCount());
        for (int32_t i = 0; i < read.getTabStopCount(); ++i) {
            EXPECT_EQ(read.getTabStop(i)->getPosition(), written.getTabStop(i)->getPosition());
            EXPECT_EQ(read.getTabStop(i)->getAlignment(), written.getTabStop(i)->getAlignment());
        }
        ASSERT_EQ(read.getElementCount(), written.getElementCount());
        for (int32_t i = 0; i < read.getElementCount(); ++i) {
            const RDParagraphElement* a = read.getElement(i);
            const RDParagraphElement* b = written.getElement(i);
            EXPECT_EQ(a->isFieldElement(), b->isFieldElement()) << i;
            EXPECT_EQ(text(a->getText()), text(b->getText())) << i;
            EXPECT_EQ(a->getCharacterSpacing(), b->getCharacterSpacing()) << i;
            EXPECT_EQ(a->getFontColour().getColour(), b->getFontColour().getColour()) << i;
            // Fonts are compared by pointer, so reading has to end at the same shared LogicalFont,
            // not at an equal copy.
            EXPECT_EQ(a->getFontColour().getFont(), b->getFontColour().getFont()) << i;
            if (a->isFieldElement()) {
                auto* field = static_cast<const RDFieldElement*>(a);
                EXPECT_EQ(field->getFieldDefinition(), static_cast<const RDFieldElement*>(b)->getFieldDefinition());
                // One reference means the paragraph read is the sole holder of its element, with
                // none left over from loading.
                EXPECT_EQ(field->getReferenceCount(), 1);
                EXPECT_EQ(field->getFieldFormat().getCommonFormat().getUseSystemDefaults(), 0);
            }
        }
    }
};

TEST_F(ParagraphRecordsTest, AParagraphReadsBackAsItWasWritten)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Quantity", u"42");
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        RDParagraph written(m_report.definition);
        fill(written, field);
        RDParagraph read;
        roundTrip(kind, [&](CSRecordArchive& archive) { return written.store(archive); },
            [&](CSRecordArchive& archive) { return read.loadRecord(archive); });
        expectSameParagraph(read, written);
        EXPECT_EQ(read.getReportDefinition(), m_report.definition);
        // One use comes from the element written and one from the element read. Both paragraphs
        // end with the loop body, so the second archive kind starts from 0 again and also counts
        // 2.
        EXPECT_EQ(field->getUseCount(), 2) << kindName(kind);
    }
}

TEST_F(ParagraphRecordsTest, AnOlderRecordReadsWithSingleSpacingAndLeftToRight)
{
    RDParagraph read;
    roundTrip(ArchiveKind::plain,
        [&](CSRecordArchive& archive) {
            // The older layout by hand: three indents, the alignment, 0 tab stops and 1 element.
            // The record ends there, without line spacing and reading order, which then read as
            // single spacing of the multiple kind and 0.
            uint32_t status = archive.beginRecord(RDParagraph::RecordTag, 0x700, 1);
            // From here a write runs only while status is 0, so the first failure is what the
            // lambda returns.
            for (int32_t value : {10, 20, 30})
                status = status ? status : archive.writeLong(value);
            status = status ? status : archive.writePackedWord(0); // alignment 0 reads as left
            status = status ? status : archive.writeWord(0);
            status = status ? status : archive.writeWord(1);
            status = status ? status : archive.endRecord();
            RDTextElement element(CString(u"a\r\nb"), nullptr, 0, 0);
            status = status ? status : element.store(archive);
            status = status ? status : archive.beginRecord(RDParagraph::EndRecordTag, 0x700, 0);
            return status ? status : archive.endRecord();
        },
        [&](CSRecordArchive& archive) { return read.loadRecord(archive); });
    EXPECT_EQ(read.getHorAlignment(), RDParagraph::AlignLeft);
    EXPECT_EQ(read.getLineSpacing(), RDParagraph::SingleSpacing);
    EXPECT_EQ(read.getLineSpacingKind(), RDParagraph::MultipleSpacing);
    EXPECT_EQ(read.getReadingOrder(), 0);
    EXPECT_EQ(texts(read), std::vector<std::u16string>{u"a b"}) << "the text is cleaned of its break";
}

TEST_F(ParagraphRecordsTest, ARecordThatIsNoElementIsRefused)
{
    RDParagraph read;
    roundTrip(ArchiveKind::plain,
        [&](CSRecordArchive& archive) {
            // The header promises 0 tab stops and 1 element, and a complete tab stop record
            // follows where the element belongs. Reading has to end in NotSupported because of the
            // tag, not for lack of bytes.
            uint32_t status = archive.beginRecord(RDParagraph::RecordTag, 0x700, 1);
            for (int32_t value : {0, 0, 0})
                status = status ? status : archive.writeLong(value);
            status = status ? status : archive.writePackedWord(1);
            status = status ? status : archive.writeWord(0);
            status = status ? status : archive.writeWord(1);
            status = status ? status : archive.endRecord();
            status = status ? status : archive.beginRecord(RDTabStop::RecordTag, 0x700, 1);
            status = status ? status : archive.writeLong(0);
            return status ? status : archive.endRecord();
        },
        [&](CSRecordArchive& archive) { return read.loadRecord(archive); }, Status::NotSupported);
}

TEST_F(ParagraphRecordsTest, AFieldOfAnotherReportFailsTheReading)
{
    // Declared before the paragraph, so it is destroyed after it: the element in written still
    // refers to a field that belongs to this report.
    reporttest::TestReport other;
    RDFormulaFieldDefinition* foreign = other.addFormula(u"Elsewhere");
    RDParagraph written(other.definition);
    auto* element = new RDFieldElement(foreign, nullptr, 0);
    element->addReference();
    EXPECT_EQ(written.appendElement(RDOwnedParagraphElement<>(element)), 0u);
    RDParagraph read;
    // The field is unknown to the fixture's report, against which the record is read, so
    // BadVersion is expected instead of an element without a field.
    roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return written.store(archive); },
        [&](CSRecordArchive& archive) { return read.loadRecord(archive); }, Status::BadVersion);
}

TEST_F(ParagraphRecordsTest, TheCopyFormCarriesEverything)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Quantity", u"42");
    RDParagraph written(m_report.definition);
    fill(written, field);
    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return written.storeCopy(archive); },
        m_report.document);
    RDParagraph read;
    RDSection* section = nullptr;
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return read.loadCopy(archive, section); }, m_report.document), 0u);
    expectSameParagraph(read, written);
}

TEST_F(ParagraphRecordsTest, AFieldElementTravelsInAGlobalMemoryBlock)
{
    // initNew gives the report its sections; section(0) below depends on it.
    ASSERT_EQ(m_report.definition->initNew(nullptr, true, true), Status::Ok);
    RDSection* section = m_report.definition->getSections().section(0);
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Quantity", u"42");
    RDFieldElement written(field, font(u"Liberation Mono"), 0x0000FF);
    written.setCharacterSpacing(12);
    HGLOBAL block = nullptr;
    ASSERT_EQ(written.toGlobalMemory(block), 0u);
    ASSERT_NE(block, nullptr);
    EXPECT_GT(GlobalSize(block), 0u);
    RDFieldElement read;
    EXPECT_EQ(read.fromGlobalMemory(block, section), 0u);
    EXPECT_EQ(read.getFieldDefinition(), field);
    EXPECT_EQ(read.getCharacterSpacing(), 12);
    EXPECT_EQ(read.getFontColour().getColour(), 0x0000FFu);
    // The block belongs to the caller: toGlobalMemory allocates it, fromGlobalMemory leaves it
    // allocated, and it can be freed once the reading is done.
    GlobalFree(block);
    RDFieldElement unread;
    EXPECT_EQ(unread.fromGlobalMemory(nullptr, section), Status::NotSupported);
}

} // namespace
