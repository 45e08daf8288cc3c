/*
 * Stores text objects, field headings and cross-tab texts and reads them back, in the record form
 * and the legacy form, and checks the exported layout. stored and read are the two halves of a
 * round trip and use a sentinel behind the object, so that a reader that takes too few or too many
 * bytes is noticed. writeTextRecord and endObject build the record sequence piece by piece, which
 * lets tests leave out trailing fields, add a heading name or omit a record. Where a test deletes
 * an object placed in the section, it removes it from there first.
 */
#include "objects/text/RDFieldHeadingObject.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/files/CSMemFile.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDTextLayout.h"
#include "objects/text/RDTextObjectInCrossTab.h"
#include "report/objects/RDReportObjectKinds.h"
#include "tests/objects/text/TextObjectTestSupport.h"

#include <memory>

using namespace texttest;
using reporttest::ArchiveKind;
using reporttest::Bytes;

namespace {

class TextObjectRecordsTest : public TextObjectTest {
protected:
    // The object as a section stores it, followed by the sentinel.
    Bytes stored(RDReportObject& object)
    {
        return reporttest::writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
            uint32_t status = object.store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
    }
    // The object a section reads back from `bytes`; the sentinel must follow.
    std::unique_ptr<RDReportObject> read(const Bytes& bytes, uint32_t expected = 0)
    {
        auto reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, bytes);
        RDReportObject* object = nullptr;
        EXPECT_EQ(createObjectFromRecord(*reader, m_section, object), expected);
        // After a refusal the reader may stand anywhere, so the sentinel is expected on success
        // alone.
        if (expected == 0)
            reporttest::expectSentinel(*reader);
        return std::unique_ptr<RDReportObject>(object);
    }
    // Record 165 written by hand: record 158 of `base`, fields 2 to 6, and
    // `tail` for what an older or a heading writer adds.
    uint32_t writeTextRecord(CSRecordArchive& archive, RDTextObject& base, uint16_t paragraphs,
        const std::function<uint32_t(CSRecordArchive&)>& tail)
    {
        uint32_t status = archive.beginRecord(RDTextObject::RecordTag, 0x700, 4);
        // The qualified call bypasses virtual dispatch: the base part alone is written, nested in
        // the open record, instead of the whole text object.
        status = status ? status : base.RDReportObject::storeRecord(archive);
        for (int16_t word : {0, 1, 0})
            status = status ? status : archive.writeShort(word);
        status = status ? status : archive.writeWord(5);
        // The count is written as given and also drives the loop below, so base needs at least
        // that many paragraphs.
        status = status ? status : archive.writeWord(paragraphs);
        // tail runs before endRecord, so what it writes becomes trailing fields of the text record
        // and not a record behind it.
        status = status ? status : tail(archive);
        status = status ? status : archive.endRecord();
        // The placement stands between the closed text record and the paragraphs; the reader takes
        // them in this order.
        status = status ? status : base.storePlacement(archive);
        for (int32_t p = 0; p < paragraphs && !status; ++p)
            status = base.getParagraph(p)->store(archive);
        return status;
    }
    static uint32_t endObject(CSRecordArchive& archive)
    {
        // An empty record marks the end of the object. Callers can put further records, such as
        // the heading's name, between the paragraphs and it.
        uint32_t status = archive.beginRecord(RDTextObject::EndRecordTag, 0x700, 0);
        return status ? status : archive.endRecord();
    }
};

TEST_F(TextObjectRecordsTest, ATextObjectWithAnEmbeddedFieldReadsBackToTheSameRecords)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount", u"1");
    RDTextObject* object = textObject(u"Amount: ");
    // Position 8 is the length of "Amount: ", so the field lands after the text.
    ASSERT_EQ(object->insertFieldElement(field, font(u"Liberation Mono"), 0xFF, 8), 0u);
    ASSERT_EQ(object->getTextDefinition()->appendTextInLastFont(CString(u"\r\nsecond line"), true), 0u);
    object->setMaxNumberOfLines(2);
    object->setSuppressIfDuplicated(true);
    object->setSuppressBlankEmbeddedFieldLines(true);
    const Bytes first = stored(*object);
    std::unique_ptr<RDReportObject> copy = read(first);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isTextObject());
    // The local name hides the helper text() for the rest of the test.
    auto& text = static_cast<RDTextObject&>(*copy);
    EXPECT_EQ(paragraphTexts(text), paragraphTexts(*object));
    EXPECT_EQ(text.countFieldElements(), 1);
    EXPECT_EQ(text.getFieldElement(0)->getFieldDefinition(), field);
    EXPECT_EQ(text.getMaxNumberOfLines(), 2);
    EXPECT_EQ(text.getSuppressIfDuplicated(), 1);
    EXPECT_EQ(text.getSuppressBlankEmbeddedFieldLines(), 1);
    // Taken out of the section before it is deleted, as the section would otherwise keep a pointer
    // to a dead object. The copy then has to store the same bytes without the original.
    m_section->removeObject(object);
    delete object;
    EXPECT_EQ(stored(text), first) << "the object read back stores the same records";
}

TEST_F(TextObjectRecordsTest, AnOlderRecordReadsWithoutReservedWordAndHeadingFlag)
{
    RDTextObject* base = textObject(u"old text");
    const Bytes bytes = reporttest::writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
        // The tail writes nothing, so the record ends after the paragraph count. The reader has to
        // take the early end of the record to mean that the reserved value is 0 and the object no
        // heading.
        uint32_t status = writeTextRecord(archive, *base, 1, [](CSRecordArchive&) { return uint32_t{0}; });
        status = status ? status : endObject(archive);
        return status ? status : reporttest::writeSentinel(archive);
    });
    m_section->removeObject(base);
    delete base;
    std::unique_ptr<RDReportObject> object = read(bytes);
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->isFieldHeadingObject());
    auto& text = static_cast<RDTextObject&>(*object);
    EXPECT_EQ(text.getReserved(), 0u);
    // 5 is the word written by writeTextRecord, ahead of the part an older record lacks.
    EXPECT_EQ(text.getMaxNumberOfLines(), 5);
    EXPECT_EQ(paragraphTexts(text), std::vector<std::u16string>{u"old text"});
}

TEST_F(TextObjectRecordsTest, ARecordWithTheHeadingFlagBecomesAFieldHeading)
{
    RDTextObject* base = textObject(u"Customer Name");
    base->setName(CString(u"Heading7"));
    const Bytes bytes = reporttest::writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
        uint32_t status = writeTextRecord(archive, *base, 1, [](CSRecordArchive& record) {
            // The two trailing fields: the reserved value 0x1234 and the flag 1, which turns the
            // text object into a field heading.
            uint32_t written = record.writeDword(0x1234);
            return written ? written : record.writeShort(1);
        });
        // The name has a record of its own, after the paragraphs and before the end record.
        status = status ? status : archive.beginRecord(RDFieldHeadingObject::HeadingRecordTag, 0x700, 4);
        status = status ? status : archive.writeString(CString(u"CustomerName1"));
        status = status ? status : archive.endRecord();
        status = status ? status : endObject(archive);
        return status ? status : reporttest::writeSentinel(archive);
    });
    m_section->removeObject(base);
    delete base;
    std::unique_ptr<RDReportObject> object = read(bytes);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->isFieldHeadingObject());
    EXPECT_EQ(object->getObjectTypeCode(), 16);
    EXPECT_EQ(text(object->getFieldObjectName()), u"CustomerName1");
    EXPECT_EQ(text(object->getName()), u"Heading7") << "the heading keeps the text object's name";
    auto& heading = static_cast<RDFieldHeadingObject&>(*object);
    EXPECT_EQ(heading.getReserved(), 0x1234u);
    EXPECT_EQ(paragraphTexts(heading), std::vector<std::u16string>{u"Customer Name"});
    // Stored again, it carries its flag and record 358 and reads back the same.
    std::unique_ptr<RDReportObject> again = read(stored(heading));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isFieldHeadingObject());
    EXPECT_EQ(text(again->getFieldObjectName()), u"CustomerName1");
}

TEST_F(TextObjectRecordsTest, AHeadingWithoutItsNameRecordIsRefused)
{
    RDTextObject* base = textObject(u"x");
    const Bytes bytes = reporttest::writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
        uint32_t status = writeTextRecord(archive, *base, 1, [](CSRecordArchive& record) {
            uint32_t written = record.writeDword(0);
            // The flag announces a heading, but the end record follows at once where the name
            // record is due.
            return written ? written : record.writeShort(1);
        });
        return status ? status : endObject(archive);
    });
    m_section->removeObject(base);
    delete base;
    read(bytes, Status::TslvRecordNotFound);
}

TEST_F(TextObjectRecordsTest, TheLegacyFormReadsItsTwoVersions)
{
    struct Case {
        uint16_t version;
        uint32_t status;
        uint16_t maxLines;
        uint16_t blank;
    };
    // All three versions get the same bytes after the version word. 0x500 stops before the last
    // two fields, so the line limit and the blank suppression stay 0 although 9 and 1 are there;
    // 0x501 reads them; 0x502 is refused.
    const Case cases[] = {{0x500, 0, 0, 0}, {0x501, 0, 9, 1}, {0x502, Status::BadVersion, 0, 0}};
    for (const Case& c : cases) {
        reporttest::LegacyBytes bytes(
            [&](CSArchive& archive) {
                uint32_t status = archive.writeWordSafe(c.version);
                status = status ? status : archive.writeLongSafe(0); // the paragraph array, empty
                for (int16_t word : {0, 1})                         // reserved, suppress if duplicated
                    status = status ? status : archive.writeShortSafe(word);
                status = status ? status : archive.writeShortSafe(1);
                return status ? status : archive.writeWordSafe(9);
            },
            m_report.document);
        RDTextObject object(m_section);
        EXPECT_EQ(bytes.read([&](CSArchive& archive) { return object.loadLegacyText(archive); }, m_report.document),
            c.status)
            << c.version;
        if (c.status)
            continue;
        EXPECT_EQ(object.getSuppressIfDuplicated(), 1) << c.version;
        EXPECT_EQ(object.getMaxNumberOfLines(), c.maxLines) << c.version;
        EXPECT_EQ(object.getSuppressBlankEmbeddedFieldLines(), c.blank) << c.version;
        // Even an empty paragraph array has to leave the object with a text definition.
        EXPECT_NE(object.getTextDefinition(), nullptr) << c.version;
    }
}

TEST_F(TextObjectRecordsTest, TheClipboardFormCarriesTheTextAndTheHeadingName)
{
    RDFieldHeadingObject* heading = nullptr;
    ASSERT_EQ(CreateFieldHeadingObject(heading, CString(u"Amount1"), m_section, CString(u"Amount")), 0u);
    // The heading is not added to the section by the test, so the test owns it.
    std::unique_ptr<RDFieldHeadingObject> owned(heading);
    heading->setMaxNumberOfLines(3);
    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return heading->storeLegacy(archive); },
        m_report.document);
    RDFieldHeadingObject pasted;
    EXPECT_EQ(bytes.read(
                  [&](CSArchive& archive) {
                      const CRuntimeClass* runtimeClass = nullptr;
                      UINT schema = 0;
                      // storeLegacy writes the class ahead of the object's data; it has to be read
                      // off first, or loadLegacyForPaste would start in the wrong place.
                      uint32_t status = archive.readClassSafe(runtimeClass, schema);
                      EXPECT_EQ(runtimeClass, RUNTIME_CLASS(RDFieldHeadingObject));
                      return status ? status : pasted.loadLegacyForPaste(archive, nullptr, m_section);
                  },
                  m_report.document),
        0u);
    EXPECT_EQ(text(pasted.getFieldObjectName()), u"Amount1");
    EXPECT_EQ(pasted.getMaxNumberOfLines(), 3);
    EXPECT_EQ(paragraphTexts(pasted), std::vector<std::u16string>{u"Amount"});
}

TEST_F(TextObjectRecordsTest, TheDefinitionExportWritesTheRenderedLines)
{
    RDTextObject* plain = textObject(u"exported");
    const Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, &m_report,
        [&](CSRecordArchive& archive) { return plain->writeLayout(archive); });
    auto reader = reporttest::readerOf(ArchiveKind::plain, &m_report, bytes);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    ASSERT_EQ(reader->readRecordHeader(tag, version, length), 0u);
    EXPECT_EQ(tag, RDTextObject::ExportTextTag);
    EXPECT_EQ(version, RDTextObject::ExportVersion);
    // Fields are read in the order written. The two numbers, the pair, the rectangle and the tool
    // tip are not checked for their values, but skipping one of them would shift the name behind
    // them.
    int32_t skipped = 0;
    ASSERT_EQ(reader->readPackedLong(skipped), 0u);
    ASSERT_EQ(reader->readPackedLong(skipped), 0u);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_EQ(reader->readPackedPair(x, y), 0u);
    int32_t l = 0, t = 0, r = 0, b = 0;
    ASSERT_EQ(reader->readPackedRect(l, t, r, b), 0u);
    CString toolTip;
    CString name;
    ASSERT_EQ(reader->readString(toolTip), 0u);
    ASSERT_EQ(reader->readString(name), 0u);
    EXPECT_FALSE(name.IsEmpty()) << "the object was named for the export";
    // The stored layout: a paragraph, its one line with one tab unit and
    // one text run, the ends of line and paragraph.
    auto nextTag = [&]() {
        // Opens the next nested record and leaves it open: the caller reads what it needs and
        // closes it with endRecordRead, otherwise the next header would be read from inside this
        // one. EXPECT is used since the ASSERT macros cannot return from a function with a result.
        uint16_t nested = 0;
        uint16_t nestedVersion = 0;
        uint32_t nestedLength = 0;
        EXPECT_EQ(reader->readRecordHeader(nested, nestedVersion, nestedLength), 0u);
        EXPECT_EQ(nestedVersion, 0x550) << nested;
        return nested;
    };
    // Tags in order: 30 paragraph, 32 line, 95 tab unit, 35 text run, 33 end of line, 31 end of
    // paragraph. The end records stand beside their start records, so each is closed before the
    // next is opened.
    ASSERT_EQ(nextTag(), 30);
    ASSERT_EQ(reader->endRecordRead(), 0u);
    ASSERT_EQ(nextTag(), 32);
    int32_t baseline = 0;
    ASSERT_EQ(reader->readPackedLong(baseline), 0u);
    EXPECT_GT(baseline, 0);
    ASSERT_EQ(reader->endRecordRead(), 0u);
    ASSERT_EQ(nextTag(), 95);
    ASSERT_EQ(reader->endRecordRead(), 0u);
    ASSERT_EQ(nextTag(), 35);
    uint16_t fontIndex = 99;
    ASSERT_EQ(reader->readPackedWord(fontIndex), 0u);
    EXPECT_EQ(fontIndex, 0);
    CString run;
    ASSERT_EQ(reader->readString(run), 0u);
    EXPECT_EQ(text(run), u"exported");
    ASSERT_EQ(reader->endRecordRead(), 0u);
    ASSERT_EQ(nextTag(), 33);
    ASSERT_EQ(reader->endRecordRead(), 0u);
    ASSERT_EQ(nextTag(), 31);
    ASSERT_EQ(reader->endRecordRead(), 0u);
    // Two closings in a row: the one above for the end of the paragraph, this one for the outer
    // record opened at the start.
    ASSERT_EQ(reader->endRecordRead(), 0u);
    ASSERT_EQ(reader->readRecordHeader(tag, version, length), 0u);
    EXPECT_EQ(tag, RDTextObject::ExportEndTag);
}

TEST_F(TextObjectRecordsTest, AHeadingAnswersForItsKind)
{
    RDFieldHeadingObject* heading = nullptr;
    ASSERT_EQ(CreateFieldHeadingObject(heading, CString(u"Name1"), m_section, CString(u"Name")), 0u);
    // The lookup through the report definition below has to find the heading, so it is placed in
    // the section; from here on the test does not delete it.
    m_section->addObject(heading);
    RDTextObject* plain = textObject(u"plain");
    EXPECT_FALSE(heading->supportsCanGrow());
    EXPECT_TRUE(plain->supportsCanGrow());
    CString tip;
    EXPECT_TRUE(heading->getToolTipText(tip));
    EXPECT_EQ(text(tip), u"Field Heading");
    EXPECT_TRUE(plain->getToolTipText(tip));
    EXPECT_EQ(text(tip), u"Text Object");
    EXPECT_EQ(m_report.definition->findFieldHeadingFor(CString(u"name1")), heading) << "names compare without case";
    EXPECT_EQ(m_report.definition->findFieldHeadingFor(CString(u"Name2")), nullptr);
    ASSERT_EQ(heading->renameHeading(CString(u"Net Sales")), 0u);
    CString renamed;
    ASSERT_TRUE(heading->getPlainText(renamed));
    EXPECT_EQ(text(renamed), u"Net Sales");
    EXPECT_EQ(plain->renameHeading(CString(u"x")), Status::NotSupported);
    RDFieldHeadingObject* unplaced = nullptr;
    RDSection* none = nullptr;
    EXPECT_EQ(CreateFieldHeadingObject(unplaced, CString(u"x"), none, CString(u"x")), Status::NotSupported);
    EXPECT_EQ(unplaced, nullptr);
}

} // namespace


namespace {

TEST_F(TextObjectRecordsTest, ATextInACrossTabReadsBackInsideItsOwnRecords)
{
    RDTextObject* grid = textObject(u"the grid");
    RDTextObjectInCrossTab written(m_section, grid);
    ASSERT_EQ(written.initialiseText(m_section, CString(u"cell"), font(), 0x0000AA), 0u);
    written.setMaxNumberOfLines(1);
    const Bytes bytes = reporttest::writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
        uint32_t status = written.store(archive);
        return status ? status : reporttest::writeSentinel(archive);
    });
    auto reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, bytes);
    RDTextObjectInCrossTab read;
    // The grid is set by hand before loading, and getContainingGrid has to return it afterwards.
    read.setGridObject(grid);
    ASSERT_EQ(read.loadCrossTabRecord(*reader, m_section), 0u);
    reporttest::expectSentinel(*reader);
    EXPECT_EQ(paragraphTexts(read), std::vector<std::u16string>{u"cell"});
    EXPECT_EQ(read.getMaxNumberOfLines(), 1);
    // A text in a grid has its own type code, 13 against 16 for a heading, and refuses what a free
    // object may do: it cannot be moved, cannot grow and does not use the format painter.
    EXPECT_EQ(read.getObjectTypeCode(), 13);
    EXPECT_EQ(read.getContainingGrid(), grid);
    EXPECT_FALSE(read.canMove());
    EXPECT_FALSE(read.supportsCanGrow());
    EXPECT_FALSE(read.usesFormatPainter());
}

} // namespace

namespace {

// Each damaged copy of a stored text object is refused with a status.
TEST_F(TextObjectRecordsTest, DamagedRecordsAreRefused)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount", u"1");
    RDTextObject* object = textObject(u"Amount: ");
    ASSERT_EQ(object->insertFieldElement(field, font(), 0, 8), 0u);
    ASSERT_EQ(object->getTextDefinition()->appendTextInLastFont(CString(u"\nmore"), true), 0u);
    // Written without the sentinel, so that the cuts fall within the object's own records.
    const Bytes whole = reporttest::writeRecords(ArchiveKind::reportFile, &m_report,
        [&](CSRecordArchive& archive) { return object->store(archive); });
    struct Case {
        std::string name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // Cuts near the start, at the quarters and 3 bytes before the end, where nearly everything has
    // been read already. size_t{3} keeps the braced list to one type, which the loop needs.
    for (size_t cut : {size_t{3}, whole.size() / 4, whole.size() / 2, whole.size() * 3 / 4, whole.size() - 3})
        cases.push_back({"cut at " + std::to_string(cut), Bytes(whole.begin(), whole.begin() + cut)});
    cases.push_back({"more paragraphs than written", reporttest::writeRecords(ArchiveKind::reportFile, &m_report,
                                                          [&](CSRecordArchive& archive) {
                                                              // Two paragraphs are announced and both are written,
                                                              // but endObject is not called, so the bytes end
                                                              // where the reader expects the closing record.
                                                              uint32_t status = writeTextRecord(archive, *object, 2,
                                                                  [](CSRecordArchive&) { return uint32_t{0}; });
                                                              return status;
                                                          })});
    for (const Case& c : cases) {
        auto reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, c.bytes);
        RDReportObject* read = nullptr;
        // The kind of failure depends on where the damage lies, so any status but 0 will do. The
        // object has to be null, with nothing half read left for the caller.
        EXPECT_NE(createObjectFromRecord(*reader, m_section, read), 0u) << c.name;
        EXPECT_EQ(read, nullptr) << c.name;
        delete read;
    }
    // A field the report no longer has.
    ASSERT_TRUE(object->removeFieldElementAt(0));
    auto* foreign = new RDFieldElement;
    foreign->addReference();
    EXPECT_EQ(object->getParagraph(0)->appendElement(RDOwnedParagraphElement<>(foreign)), 0u);
    auto reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, stored(*object));
    RDReportObject* read = nullptr;
    EXPECT_EQ(createObjectFromRecord(*reader, m_section, read), 0u) << "a field element without a field is stored empty";
    std::unique_ptr<RDReportObject> owned(read);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(static_cast<RDTextObject&>(*owned).countFieldElements(), 1);
}

} // namespace
