/*
 * Checks the font, field definition, field object and format info records that callers share
 * during an export. The getters look in the lists of an ExportRecordContext and give out a counted
 * use of a record found there, or of a new one; each use must be released. A field object record
 * holds its font and definition records, so their counts rise with it. Contents are read at fixed
 * offsets or compared as text decoded by FieldRecordDump.
 */
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportFieldRecords.h"
#include "export/records/ExportFontRecord.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "objects/text/RDTextObject.h"
#include "platform/base/Utf.h"
#include "platform/gdi/GdiTypes.h"

#include "tests/export/records/FieldRecordDump.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using recordtest::FieldRecordDump;

namespace {

class SharedRecordsTest : public fieldobjecttest::FieldObjectTest {
protected:
    // The static counter runs on across tests, so a column's letter depends on what ran before,
    // and tests take the name from the field. Letters repeat after 26 columns.
    RDFieldDefinition* column(int32_t valueType)
    {
        static int32_t serial = 0;
        const std::u16string name = u"shared" + std::u16string(1, static_cast<char16_t>(u'a' + serial++ % 26));
        return m_report.addDatabaseField(u"orders", CString(name.c_str()), valueType);
    }
    std::string decoded(FieldRecordDump& dump)
    {
        bool failed = false;
        std::string text = dump.decode(failed);
        EXPECT_FALSE(failed) << text;
        return text;
    }
    // The record's uses dropped at the end of the test, before the context.
    template <typename Record> Record* kept(Record* record)
    {
        // Takes over the use the caller already has and adds none, so a record obtained twice must
        // be kept twice, and TearDown then releases it twice.
        m_held.push_back(record);
        return record;
    }
    // The order matters: first the uses, then the context with its lists, then the base fixture,
    // whose report the records were made from. Left to its destructor, the context would outlive
    // the base TearDown.
    void TearDown() override
    {
        for (ExportSharedRecord* record : m_held)
            ExportSharedRecord::release(record);
        m_held.clear();
        m_context.reset();
        fieldobjecttest::FieldObjectTest::TearDown();
    }
    ExportRecordContext& context() { return *m_context; }

    std::unique_ptr<ExportRecordContext> m_context = std::make_unique<ExportRecordContext>();
    std::vector<ExportSharedRecord*> m_held;
};

} // namespace

// The three mappings read the same code differently: 2 is value type 2, summary 5 and special kind
// 8. Value types are not one to one, as 12 and 13 both give 11. Codes such as 21 give 0, but code
// 0 also gives value type 0, so a result of 0 does not identify its code.
TEST(ExportFieldCodesTest, TheEnginesCodesMapToTheRecords)
{
    struct Case {
        int32_t code;
        uint16_t valueType, summary, special;
    };
    const Case cases[] = {{0, 0, 0, 3}, {1, 1, 1, 4}, {2, 2, 5, 8}, {3, 3, 6, 9}, {4, 4, 2, 5}, {5, 5, 3, 6},
        {6, 6, 4, 1}, {7, 7, 7, 0}, {8, 8, 8, 2}, {9, 9, 9, 7}, {10, 12, 10, 10}, {11, 10, 11, 11}, {12, 11, 12, 12},
        {13, 11, 13, 13}, {14, 0, 14, 14}, {15, 13, 15, 15}, {18, 0, 18, 18}, {19, 0, 0, 19}, {20, 0, 0, 20},
        {21, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ExportValueTypeOf(c.code), c.valueType);
        EXPECT_EQ(ExportSummaryOperationOf(c.code), c.summary);
        // The parameter is unsigned, so -1 arrives as 4294967295 and must still give 0.
        EXPECT_EQ(ExportSpecialKindOf(static_cast<uint32_t>(c.code)), c.special);
    }
}

// The counts follow each holder: two asks and the context's list make 3 for the first font record,
// and the field object record built later makes 4. Asking for that field object record again adds
// no further use of the font.
TEST_F(SharedRecordsTest, TheSameFieldObjectAskedTwiceGivesTheSameRecords)
{
    RDFieldObject* object = place(column(11));
    ExportFontRecord* first = nullptr;
    ExportFontRecord* second = nullptr;
    ASSERT_EQ(GetObjectFontRecord(first, object, nullptr, context()), Status::Ok);
    ASSERT_EQ(GetObjectFontRecord(second, object, nullptr, context()), Status::Ok);
    kept(first);
    kept(second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->useCount(), 3u) << "two callers and the list";
    // Another object with the same font and colour gets a record of its own.
    RDFieldObject* other = place(column(11));
    // The lambda runs at once, so its result goes straight into kept. It needs EXPECT, since a
    // failing ASSERT returns without a value, which a function with a result cannot do.
    ExportFontRecord* third = kept([&] {
        ExportFontRecord* made = nullptr;
        EXPECT_EQ(GetObjectFontRecord(made, other, nullptr, context()), Status::Ok);
        return made;
    }());
    EXPECT_NE(third, first);
    EXPECT_EQ(third->useCount(), 2u);

    ExportFieldObjectRecord* a = nullptr;
    ExportFieldObjectRecord* b = nullptr;
    ASSERT_EQ(GetFieldObjectRecord(a, object, context()), Status::Ok);
    ASSERT_EQ(GetFieldObjectRecord(b, object, context()), Status::Ok);
    kept(a);
    kept(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->useCount(), 3u);
    // Its font record is the shared one, held once more by the record.
    EXPECT_EQ(a->getRecord(XR_FieldObject_font), first);
    EXPECT_EQ(first->useCount(), 4u);
}

TEST_F(SharedRecordsTest, FieldObjectsOfOneFieldShareItsDefinitionRecord)
{
    RDFieldDefinition* field = column(6);
    RDFieldObject* one = place(field);
    RDFieldObject* two = place(field);
    ExportFieldObjectRecord* first = nullptr;
    ExportFieldObjectRecord* second = nullptr;
    ASSERT_EQ(GetFieldObjectRecord(first, one, context()), Status::Ok);
    ASSERT_EQ(GetFieldObjectRecord(second, two, context()), Status::Ok);
    kept(first);
    kept(second);
    EXPECT_NE(first, second);
    // getRecord adds no use, so this pointer is not passed to kept and the count below stays at 3.
    auto* definition = static_cast<ExportSharedRecord*>(first->getRecord(XR_FieldObject_definition));
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(second->getRecord(XR_FieldObject_definition), definition);
    EXPECT_EQ(definition->useCount(), 3u) << "two field objects and the list";
    // Unbound values are never shared.
    ExportFieldDefinitionRecord* u1 = nullptr;
    ExportFieldDefinitionRecord* u2 = nullptr;
    ASSERT_EQ(GetFieldDefinitionRecord(u1, nullptr, nullptr, context()), Status::Ok);
    ASSERT_EQ(GetFieldDefinitionRecord(u2, nullptr, nullptr, context()), Status::Ok);
    kept(u1);
    kept(u2);
    // Both records are still held, so neither address can have been reused and different pointers
    // mean different records.
    EXPECT_NE(u1, u2);
}

TEST_F(SharedRecordsTest, TheDecoderReadsDefinitionRecordsOfEachKind)
{
    struct Case {
        const char* what;
        std::function<RDFieldDefinition*()> make;
        const ExportUnboundValue* unbound;
        std::string expected;
    };
    // The length is given apart from the text: although "Total" has five characters, the record
    // reads length=70000, with shortLength capped at 65535.
    const ExportUnboundValue longText{CString(u"Total"), 70000};
    const Case cases[] = {
        {"a long string", [&] {
             RDFieldDefinition* field = column(11);
             // More than 16 bits can hold: shortLength must stop at 65535, where simply dropping
             // the high bits would give 4464.
             field->setValueLength(70000);
             return field;
         },
            nullptr, "definition zero=0 name='{orders.sharedX}' kind=0 valueType=10 shortLength=65535 length=70000\n"},
        {"a blob",
            [&] {
                RDFieldDefinition* field = column(14);
                field->setValueLength(8);
                return field;
            },
            nullptr,
            "definition zero=0 name='{orders.sharedX}' kind=0 valueType=0 shortLength=8 length=8\n"},
        {"a summary of a summary",
            [&] {
                RDFieldDefinition* amount = column(6);
                // The outer summary sums the inner one, which sums the number field, so the
                // decoder has to follow two levels. The expected text is empty because the loop
                // checks this case in pieces.
                auto* inner = new RDSummaryFieldDefinition(m_report.fields, u"Sum", amount, nullptr);
                EXPECT_TRUE(m_report.fields->addField(inner));
                auto* outer = new RDSummaryFieldDefinition(m_report.fields, u"Sum", inner, nullptr);
                EXPECT_TRUE(m_report.fields->addField(outer));
                return outer;
            },
            nullptr, ""},
        {"a formula",
            [&] {
                RDFormulaFieldDefinition* formula = m_report.addFormula(u"Doubled", u"2 * 21");
                formula->setValueLength(8);
                return formula;
            },
            nullptr, "definition zero=0 name='{@Doubled}' kind=1 valueType=VT shortLength=8 length=8\n"
                     "  formulakind zero=0 text='2 * 21' uncompiled=1\n"},
        {"no value", [] { return nullptr; }, nullptr,
            "definition zero=0 name='' kind=3 valueType=10 shortLength=1 length=1\n"
            "  unboundkind zero=0 text=''\n"},
        {"a long unbound text", [] { return nullptr; }, &longText,
            "definition zero=0 name='Total' kind=3 valueType=10 shortLength=65535 length=70000\n"
            "  unboundkind zero=0 text='Total'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDFieldDefinition* field = c.make();
        ExportFieldDefinitionRecord* record = nullptr;
        ASSERT_EQ(GetFieldDefinitionRecord(record, field, c.unbound, context()), Status::Ok);
        kept(record);
        FieldRecordDump dump;
        dump.add(FieldRecordDump::FieldDefinition, *record);
        std::string expected = c.expected;
        if (field && field->isDatabaseField()) {
            // 16 is the length of {orders.sharedX} with its braces. The real name is known just
            // now, once make has created the column.
            expected.replace(expected.find("{orders.sharedX}"), 16, ToUtf8(field->getFormulaForm().str()));
        }
        if (field && field->isFormulaField())
            expected.replace(expected.find("VT"), 2, std::to_string(ExportValueTypeOf(field->getValueType())));
        if (field && field->isSummaryField()) {
            const std::string text = decoded(dump);
            // Outer summary, inner summary, the summarised number field.
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
            EXPECT_NE(text.find("definition zero=0 name='" + ToUtf8(field->getFormulaForm().str()) + "' kind=2"),
                std::string::npos)
                << text;
            // The inner search finds the first kind=2; starting one character later keeps the
            // outer search from finding it again.
            EXPECT_NE(text.find("kind=2", text.find("kind=2") + 1), std::string::npos) << "the inner summary";
            // Leading spaces in a search also match a deeper indent, so these checks set a least
            // depth, not an exact one.
            EXPECT_NE(text.find("    summarykind"), std::string::npos) << text;
            EXPECT_NE(text.find("      definition zero=0 name='{orders."), std::string::npos) << text;
            EXPECT_NE(text.find("kind=0 valueType=6"), std::string::npos) << text;
            continue;
        }
        EXPECT_EQ(decoded(dump), expected);
    }
}

TEST_F(SharedRecordsTest, TheDecoderReadsFontAndFieldObjectRecords)
{
    RDFieldDefinition* field = column(11);
    field->setValueLength(40);
    RDFieldObject* object = place(field);
    // Too large for 16 bits: left keeps 70000, while left16 holds the low half, 70000 - 65536 =
    // 4464.
    object->setTopLeft(POINT{70000, 200});
    RDFontColour& fontColour = fontColourOf(*object);
    RDFormulaFieldDefinition* colourFormula = nullptr;
    ASSERT_EQ(CreateConditionFormulaField(m_report.fields, CString(u"crRed"), 22, 69, nullptr, colourFormula),
        Status::Ok);
    fontColour.setConditionFormula(colourFormula, 69);
    fieldFormatOf(*object).getCommonFormat().setSuppressIfDuplicated(1);
    dynamic_cast<RDReportObjectFormat*>(object->getDesignObjectFormat())->setVisible(0);
    ExportFieldObjectRecord* record = nullptr;
    ASSERT_EQ(GetFieldObjectRecord(record, object, context()), Status::Ok);
    kept(record);
    FieldRecordDump dump;
    dump.add(FieldRecordDump::FieldObject, *record);
    const LogicalFont* font = fontColour.getFont();
    ASSERT_NE(font, nullptr);
    LOGFONTW logFont{};
    // pitchAndFamily depends on the font in use, so its expected value comes from the structure
    // that same font fills.
    font->getLogFont(logFont, false);
    const std::string definition
        = "definition zero=0 name='" + ToUtf8(field->getFormulaForm().str()) + "' kind=0 valueType=10 shortLength=40 length=40\n";
    EXPECT_EQ(decoded(dump),
        "fieldobject zero=0 left16=" + std::to_string(70000 & 0xFFFF)
            + " width=1440 suppressIfDuplicated=1 shown=0 useSystemDefaults=1 border=0 left=70000\n"
              "  font zero=0 height="
            + std::to_string(font->getHeight()) + " width=0 escapement=0 orientation=0 weight="
            + std::to_string(font->getWeight())
            + " italic=0 underline=0 strikeOut=0 charSet=1 outPrecision=0 clipPrecision=0 quality=2 pitchAndFamily="
            + std::to_string(logFont.lfPitchAndFamily) + " handle=0 colour=128 colourFormula='crRed' size="
            + std::to_string(font->getSize())
            + " face='Liberation Sans'\n"
              "  stringdisplay zero=0 alignment=0 canGrow=0 zero16=0\n  "
            + definition);
}

// A format that neither measures nor draws gets the same font record but
// for the realised cell height, and its record leaves a waiting font
// unrealised: the printer and the font catalogue are not set up for it.
TEST_F(SharedRecordsTest, AFormatWithoutPrinterGetsTheFontUnrealisedAndWithoutItsHeight)
{
    // The font must still be waiting when the first record is made, or the test would show
    // nothing. The values 310, 1 and 700 return below as size, italic and weight.
    LogicalFont* waiting = m_report.definition->getFontManager()->getFontRealizedLater(
        CString(u"Liberation Sans"), 0x20, 2, 310, 1, 0, 0, 700);
    ASSERT_NE(waiting, nullptr);
    ASSERT_TRUE(waiting->isWaitingForRealizing());
    RDFieldDefinition* field = column(11);
    auto* object = new RDFieldObject(m_detail, field, 100, 200, nullptr, waiting, 0x0000FF, true);
    m_detail->addObject(object);

    // This context has to be asked first, because the ordinary one realises the font and the
    // waiting state could no longer be observed. Being separate, it also keeps the second ask from
    // being answered with the first record.
    ExportRecordContext unusedPrinter;
    unusedPrinter.printerUnused = true;
    ExportFontRecord* plain = nullptr;
    ASSERT_EQ(GetObjectFontRecord(plain, object, nullptr, unusedPrinter), Status::Ok);
    EXPECT_TRUE(waiting->isWaitingForRealizing());
    EXPECT_EQ(plain->get(XR_Font_height, 4), 0u);
    const std::vector<uint8_t> unrealised = plain->bytes();
    // Released by hand, since unusedPrinter ends with the test body and kept would release the
    // record later, in TearDown. The bytes were copied before.
    ExportSharedRecord::release(plain);

    ExportFontRecord* measured = kept([&] {
        ExportFontRecord* made = nullptr;
        EXPECT_EQ(GetObjectFontRecord(made, object, nullptr, context()), Status::Ok);
        return made;
    }());
    ASSERT_NE(measured, nullptr);
    EXPECT_FALSE(waiting->isWaitingForRealizing());
    EXPECT_NE(waiting->getHeight(), 0);
    EXPECT_EQ(measured->get(XR_Font_height, 4), static_cast<uint32_t>(waiting->getHeight()));
    std::vector<uint8_t> withoutHeight = measured->bytes();
    ASSERT_EQ(withoutHeight.size(), unrealised.size());
    // Clears the four height bytes, the one place where the two records may differ. The unrealised
    // record already has 0 there, so the rest must match byte for byte.
    std::fill_n(withoutHeight.begin() + XR_Font_height, 4, uint8_t{0});
    EXPECT_EQ(withoutHeight, unrealised);
    EXPECT_EQ(measured->get(XR_Font_weight, 4), 700u);
    EXPECT_EQ(measured->get(XR_Font_italic, 1), 1u);
    EXPECT_EQ(measured->get(XR_Font_sizeTwips, 4), 310u);
}

TEST_F(SharedRecordsTest, ATextObjectIsAnUnboundTextOfItsWholeLength)
{
    auto* text = new RDTextObject(m_detail);
    auto* definition = new RDTextDefinition;
    RDFieldDefinition* field = column(11);
    field->setValueLength(100);
    // A null piece stands for the field. The lengths add up to 5 for "Dear ", 100 for the field
    // and 5 for "Yours", so 110, with nothing added for the paragraph break.
    for (const std::vector<const char16_t*>& pieces :
        std::vector<std::vector<const char16_t*>>{{u"Dear ", nullptr}, {u"Yours"}}) {
        auto* paragraph = new RDParagraph;
        for (const char16_t* piece : pieces) {
            if (piece)
                EXPECT_EQ(paragraph->appendElement(RDOwnedParagraphElement<>(
                              new RDTextElement(CString(piece), font(), 0, 0))),
                    0u);
            else
                EXPECT_EQ(paragraph->appendElement(RDOwnedParagraphElement<>(
                              new RDFieldElement(field, font(), 0))),
                    0u);
        }
        ASSERT_TRUE(definition->insertParagraph(paragraph, definition->getParagraphCount()));
    }
    text->setTextDefinition(definition);
    m_detail->addObject(text);
    ExportFieldObjectRecord* record = nullptr;
    ASSERT_EQ(GetFieldObjectRecord(record, text, context()), Status::Ok);
    kept(record);
    // The record's own member keeps code 11, while the definition record below stores the mapped
    // value, 10.
    EXPECT_EQ(record->valueType, 11);
    const ExportRecord* unbound = record->getRecord(XR_FieldObject_definition);
    ASSERT_NE(unbound, nullptr);
    EXPECT_EQ(unbound->get(XR_FieldDefinition_kind, 2), 3u);
    EXPECT_EQ(unbound->get(XR_FieldDefinition_valueType, 2), 10u);
    EXPECT_EQ(unbound->get(XR_FieldDefinition_length, 4), 5u + 100u + 5u);
    EXPECT_EQ(record->get(XR_FieldObject_useSystemDefaults, 4), 0u);
    // Without an element, the text font of new objects in white.
    ExportFontRecord* textFont = nullptr;
    ASSERT_EQ(GetTextElementFontRecord(textFont, nullptr, text, context()), Status::Ok);
    kept(textFont);
    EXPECT_EQ(textFont->get(XR_Font_colour, 4), 0xFFFFFFu);
    // Compared by pointer: the record must refer to the very font NewObjectFonts returns for this
    // definition, not to an equal one.
    EXPECT_EQ(textFont->font, NewObjectFonts::getFont(m_report.definition, NewObjectFonts::TextKind));
    // Another kind of object has no font or field-object record.
    ExportFontRecord* none = nullptr;
    EXPECT_EQ(GetFieldElementFontRecord(none, nullptr, context()), static_cast<uint32_t>(XR_BAD_ARGUMENT));
    EXPECT_EQ(none, nullptr);
}

// A column of type 8 gets the common and boolean parts in its format and must have no number part,
// which is why one of the searches expects npos. Two asks give one record, held twice.
TEST_F(SharedRecordsTest, AFormatInfoHoldsTheFontTheFormatsAndTheDefinition)
{
    RDFieldObject* object = place(column(8));
    ExportFieldFormatInfoRecord* first = nullptr;
    ExportFieldFormatInfoRecord* second = nullptr;
    ASSERT_EQ(GetFieldFormatInfoRecord(first, object, context()), Status::Ok);
    ASSERT_EQ(GetFieldFormatInfoRecord(second, object, context()), Status::Ok);
    kept(first);
    kept(second);
    EXPECT_EQ(first, second);
    FieldRecordDump dump;
    dump.add(FieldRecordDump::FormatInfo, *first);
    const std::string text = decoded(dump);
    // The line break and indent in the searched text fix the nesting: the font line must come
    // directly after formatinfo.
    EXPECT_NE(text.find("formatinfo zero=0\n  font zero=0"), std::string::npos) << text;
    EXPECT_NE(text.find("  fieldformat zero=0\n    common "), std::string::npos) << text;
    EXPECT_NE(text.find("    boolean zero=0 outputType="), std::string::npos) << text;
    EXPECT_EQ(text.find("    number "), std::string::npos) << text;
    EXPECT_NE(text.find("  definition zero=0 name='{orders."), std::string::npos) << text;
}

TEST_F(SharedRecordsTest, TheSupervisorsFontRecordIsRefilledFromAComputedFormat)
{
    ExportFontRecord* record = nullptr;
    // Made without a context, so no list holds the record and the caller has its single use.
    ASSERT_EQ(CreateSupervisorFontRecord(record), Status::Ok);
    kept(record);
    EXPECT_EQ(record->useCount(), 1u);
    EXPECT_EQ(record->get(XR_Font_colour, 4), 0xFFFFFFu);
    EXPECT_EQ(record->get(XR_Font_sizeTwips, 4), 200u);
    EXPECT_EQ(record->get(XR_Font_weight, 4), 0u);
    RDFontColourInstance computed;
    computed.setFont(font(300));
    computed.setColour(0x00FF00);
    // Overwrites the record in place, so whoever holds the pointer sees the new values: the colour
    // goes from 0xFFFFFF to 0x00FF00, the weight from 0 to 400, and the size from 200 to that of
    // the new font.
    ASSERT_EQ(FillFontRecord(*record, computed), Status::Ok);
    EXPECT_EQ(record->get(XR_Font_colour, 4), 0x00FF00u);
    EXPECT_EQ(record->get(XR_Font_sizeTwips, 4), static_cast<uint32_t>(font(300)->getSize()));
    EXPECT_EQ(record->get(XR_Font_weight, 4), 400u);
}
