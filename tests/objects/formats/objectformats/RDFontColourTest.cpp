/*
 * Checks a format that pairs a font with a colour and lets condition and highlighting formulas
 * change both for output. The fixture supplies the report's font manager and a fixed answer to
 * which faces are installed; the tests script formula results by formula text, attach formulas by
 * numeric id, and compare the computed instance with the untouched design. Other tests send the
 * values through records, legacy archives, option values and the external object model, and read
 * them back. The last ones fix the order in which formulas are visited and bound. Fonts are shared
 * and use-counted, so several checks compare pointers or counts rather than contents.
 */
#include "objects/formats/objectformats/RDFontColour.h"

#include "fields/objects/HighlightingValue.h"

#include "foundation/fonts/CSFontDescription.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/objects/ExternalObjectModel.h"
#include "tests/objects/formats/FormatTestSupport.h"
#include "tests/report/ExternalModelDouble.h"

#include <functional>
#include <map>
#include <memory>

using namespace objectstest;

namespace {

class FontColourTest : public FormatTest {
protected:
    // The report's fonts, on no printer: they are made but never realised.
    FontManager& fonts()
    {
        // The manager is made on the first call and owned by the report definition, so every font
        // of one test comes from the same manager. Pointer comparisons between fonts depend on
        // that.
        if (!m_report.definition->getFontManager())
            m_report.definition->setFontManager(std::make_unique<FontManager>());
        return *m_report.definition->getFontManager();
    }
    // Sizes are in twips, 20 to the point, so 200 is a 10 point font and 240 a 12 point one. A
    // weight of 400 is regular and 700 is bold.
    LogicalFont* font(const char16_t* face, int32_t twips, uint16_t weight = 400, uint16_t italic = 0)
    {
        // The weight goes last here, although the helper takes it before the italic flag.
        return fonts().getFont(CString(face), 0x20, 2, twips, italic, 0, 0, weight);
    }
    // Gives the computation its fonts and a fixed list of installed faces, so results do not
    // depend on the machine running the test.
    RDFontColour::ReportFonts reportFonts()
    {
        RDFontColour::ReportFonts report;
        // A borrowed pointer: the definition keeps the manager, which therefore has to outlive the
        // returned value.
        report.manager = &fonts();
        // Courier is the one face reported as installed. The pitch is written before the answer is
        // known, so it is also set for a face that is not found.
        report.findInstalledFace = [](const CString& face, uint32_t& pitchAndFamily) {
            pitchAndFamily = 0x22;
            return face == CString(u"Courier");
        };
        return report;
    }
    // The highlighting formulas of one item above 1 with the colour word
    // and font style kind.
    void highlight(RDFontColour& format, uint32_t colour, int32_t styleKind)
    {
        std::vector<FontHighlightingItem> items(1);
        items[0].condition = above(1);
        items[0].fontColour = colour;
        items[0].fontStyleKind = styleKind;
        format.buildHighlightFormulas(m_report.fields, items, nullptr);
    }
    // Builds the condition text for amounts over a limit: above(100) gives "{@Amount} > 100".
    // Operator 4 is the one that yields the > sign.
    static CString above(double value)
    {
        // The limit is held just long enough for its formula text to be used in the condition, and
        // freed on return.
        const std::unique_ptr<HighlightingValue> limit(MakeHighlightingNumber(value));
        return BuildHighlightingConditionText(4, CString(u"{@Amount}"), nullptr, limit->getFormulaText(), CString());
    }
};

TEST_F(FontColourTest, NewFormatsCarryTheSixFormulaBitsAndNoFont)
{
    RDFontColour format;
    // Bits 16 to 21, one for each of the six condition formula ids 69 and 81 to 85.
    EXPECT_EQ(format.getSetMask(), 0x3F0000u);
    EXPECT_EQ(format.getFont(), nullptr);
    EXPECT_EQ(format.getColour(), 0u);
    EXPECT_FALSE(format.deletesWhenUnused());
    // Without a font the size formula has no default to fall back to.
    m_services.yieldsNothing(u"none");
    format.setConditionFormula(conditionFormula(u"DefaultAttribute", 81), 81);
    RDFontColourInstance* out = nullptr;
    // A size formula on a format without a font is no error: the call succeeds, the font stays
    // null and no change bit is set.
    ASSERT_EQ(format.computeEffectiveFontColour(&m_context, out, 0, 0, reportFonts()), Status::Ok);
    EXPECT_EQ(out->getFont(), nullptr);
    EXPECT_EQ(out->getChangedByFormulas(), 0u);
    DropUnusedFormat(out);
}

TEST_F(FontColourTest, TheFontIsCountedByEveryFormatHoldingIt)
{
    LogicalFont* arial = font(u"Arial", 200);
    ASSERT_NE(arial, nullptr);
    // The count is taken after the font is made, so the checks below are relative and hold
    // whatever uses exist already.
    const uint16_t uses = arial->getUseCount();
    {
        RDFontColour format(arial, 0xFF, false);
        RDFontColourInstance copy(format);
        // One use for the format and one for the instance copied from it.
        EXPECT_EQ(arial->getUseCount(), uses + 2);
        // Setting the font already held has to leave the count balanced. Adding a use without
        // releasing the old one would give three here.
        copy.setFont(arial);
        EXPECT_EQ(arial->getUseCount(), uses + 2) << "the same font is not counted twice";
    }
    // Both holders are gone, and each has given back its use.
    EXPECT_EQ(arial->getUseCount(), uses);
}

TEST_F(FontColourTest, EffectiveFontsFollowTheFormulasWithinTheSizeLimits)
{
    // One formula on a 10 point regular Arial, and the font expected from it. Sizes are in twips;
    // in the change mask 0x1 stands for the colour and 0x2 for the font.
    struct Case {
        const char* name;
        int32_t id;
        double result; // as the formula gives it (x 100), or a flag
        // When set, the formula yields this text and the number in the result field is ignored.
        const char16_t* nameResult;
        int32_t size;
        uint16_t weight;
        uint16_t italic;
        const char16_t* face;
        uint32_t changed;
    };
    // Number results are a hundred times the value: 1200 is 12 points, or 240 twips. 50 is half a
    // point, 10 twips, raised to the lower limit of 20; 200000 is 2000 points, 40000 twips, cut to
    // the upper limit of 32760. An unknown style or face keeps the design font and sets no bit.
    const Case cases[] = {
        {"12 points", 81, 1200, nullptr, 240, 400, 0, u"Arial", 0x2},
        {"half a point is raised", 81, 50, nullptr, 20, 400, 0, u"Arial", 0x2},
        {"2000 points are lowered", 81, 200000, nullptr, 32760, 400, 0, u"Arial", 0x2},
        {"style 4 is no style", 84, 400, nullptr, 200, 400, 0, u"Arial", 0},
        {"bold italic", 84, 300, nullptr, 200, 700, 1, u"Arial", 0x2},
        {"a face not installed", 85, 0, u"Nowhere", 200, 400, 0, u"Arial", 0},
        {"the default face", 85, 0, u"DefaultFont", 200, 400, 0, u"Arial", 0},
        {"an installed face", 85, 0, u"Courier", 200, 400, 0, u"Courier", 0x2},
        {"strike-out on", 82, 1, nullptr, 200, 400, 0, u"Arial", 0x2},
        {"a colour", 69, 25500, nullptr, 200, 400, 0, u"Arial", 0x1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new format for each case, so that no formula of an earlier case takes part.
        RDFontColour format(font(u"Arial", 200), 0, false);
        // The name is tested first because the name cases carry a zero number that must not be
        // used. Strike-out, id 82, takes a flag that is not scaled by 100.
        if (c.nameResult)
            m_services.yieldsText(u"f", c.nameResult);
        else if (c.id == 82)
            m_services.yieldsFlag(u"f", static_cast<uint16_t>(c.result));
        else
            m_services.yieldsNumber(u"f", c.result);
        // Type 23 goes with a text result and 3 with the others.
        format.setConditionFormula(conditionFormula(u"f", c.id, c.nameResult ? 23 : 3), c.id);
        RDFontColourInstance* out = nullptr;
        ASSERT_EQ(format.computeEffectiveFontColour(&m_context, out, 0, 0, reportFonts()), Status::Ok);
        // With a context and a formula the result is a separate object, even in the cases where
        // nothing changed.
        ASSERT_NE(out, &format);
        ASSERT_NE(out->getFont(), nullptr);
        EXPECT_EQ(out->getFont()->getSize(), c.size);
        EXPECT_EQ(out->getFont()->getWeight(), c.weight);
        EXPECT_EQ(out->getFont()->getItalic(), c.italic);
        EXPECT_EQ(text(out->getFont()->getFace()->getName()), c.face);
        EXPECT_EQ(out->getChangedByFormulas(), c.changed);
        // The computation must work on its own copy, since the same design is evaluated again for
        // other values.
        EXPECT_EQ(format.getFont()->getSize(), 200) << "the design keeps its font";
        EXPECT_EQ(format.getColour(), 0u);
        DropUnusedFormat(out);
        releaseCreationUses();
    }
}

TEST_F(FontColourTest, AColourOrStyleThatIsNoWholeNumberFailsWithoutAResult)
{
    // 150 stands for 1.5, which can be neither a colour nor a style, so both formulas have to
    // fail.
    for (int32_t id : {69, 84}) {
        RDFontColour format(font(u"Arial", 200), 0, false);
        m_services.yieldsNumber(u"bad", 150);
        format.setConditionFormula(conditionFormula(u"bad", id, 3), id);
        // The out pointer starts non-null to prove that a failure resets it; a caller cannot
        // mistake an old pointer for a result.
        RDFontColourInstance* out = &format;
        EXPECT_EQ(format.computeEffectiveFontColour(&m_context, out, 0, 0, reportFonts()), 28931u) << id;
        EXPECT_EQ(out, nullptr);
        RDFontColourInstance* same = nullptr;
        // Without a context no formula is evaluated, so the one that just failed does no harm and
        // the format itself comes back. It is a local object, so it is not passed to
        // DropUnusedFormat.
        EXPECT_EQ(format.computeEffectiveFontColour(nullptr, same, 0, 0, reportFonts()), Status::Ok);
        EXPECT_EQ(same, &format);
        releaseCreationUses();
    }
}

TEST_F(FontColourTest, RecordsRoundTripTheColourFormulasAndFont)
{
    RDFontColour format(font(u"Arial", 240, 700), 0x00FF00, false);
    format.setConditionFormula(conditionFormula(u"colour", 69, 3), 69);
    format.setConditionFormula(conditionFormula(u"name", 85, 23), 85);
    RDFontColour read;
    // The first function writes the record and the second reads it into an empty format.
    roundTrip(ArchiveKind::reportFile, [&](CSRecordArchive& archive) { return format.store(archive); },
        [&](CSRecordArchive& archive) { return read.readFontColour(archive); });
    EXPECT_EQ(read.getColour(), 0x00FF00u);
    // Pointers are compared: the record holds references, and reading finds the same formula
    // objects again instead of making copies.
    EXPECT_EQ(read.getConditionFormula(69), format.getConditionFormula(69));
    EXPECT_EQ(read.getConditionFormula(85), format.getConditionFormula(85));
    // The name comes from the slot, not from the formula, whose text is "colour".
    EXPECT_EQ(read.getConditionFormula(69)->getName(), CString(u"Font_Color"));
    // A slot that was empty when stored is empty again after reading.
    EXPECT_EQ(read.getConditionFormula(81), nullptr);
    ASSERT_NE(read.getFont(), nullptr);
    EXPECT_EQ(read.getFont()->getSize(), 240);
    EXPECT_EQ(read.getFont()->getWeight(), 700);
    EXPECT_TRUE(read.hasSameValues(format));
}

TEST_F(FontColourTest, AnOlderRecordWithOnlyTheColourFormulaLoads)
{
    RDFormulaFieldDefinition* colour = conditionFormula(u"colour", 69, 3);
    RDFontColour* read = nullptr;
    // Writes the older layout by hand: the values and a single formula reference in one record,
    // then an empty closing record. The reader has to notice that the record ends early and leave
    // the other five slots empty.
    roundTrip(
        ArchiveKind::reportFile,
        [&](CSRecordArchive& archive) {
            RDFontColourInstance values(nullptr, 0x123);
            // Each step runs only while the status is zero, so the first error is the one
            // returned.
            uint32_t status = archive.beginRecord(RDFontColour::RecordTag, 0x700, 1);
            status = status ? status : values.storeInstanceRecord(archive);
            status = status ? status : StoreFormulaReference(archive, colour);
            status = status ? status : archive.endRecord();
            status = status ? status : archive.beginRecord(RDFontColour::ClosingRecordTag, 0x700, 0);
            return status ? status : archive.endRecord();
        },
        [&](CSRecordArchive& archive) { return loadFontColour(archive, read); });
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getColour(), 0x123u);
    EXPECT_EQ(read->getConditionFormula(69), colour);
    for (int32_t id : {81, 82, 83, 84, 85})
        EXPECT_EQ(read->getConditionFormula(id), nullptr) << id;
    // The loader made this object, and the test has to delete it.
    delete read;
}

TEST_F(FontColourTest, HighlightingTextsAreBuiltBranchByBranch)
{
    // The second item sets neither a style (kind 0) nor a colour (word 0x2000000), so it adds no
    // branch to either text. Each text ends with DefaultAttribute, which keeps the current value
    // when no condition holds.
    std::vector<FontHighlightingItem> items(2);
    items[0].condition = above(100);
    items[0].fontStyleKind = 3;
    items[0].fontColour = 255;
    items[1].condition = above(5);
    items[1].fontStyleKind = 0;
    items[1].fontColour = 0x2000000;
    CString colourText;
    CString styleText;
    BuildHighlightFormulaTexts(items, colourText, styleText);
    EXPECT_EQ(text(styleText), u"if {@Amount} > 100 then lmBold else\nDefaultAttribute;");
    EXPECT_EQ(text(colourText), u"if {@Amount} > 100 then 255 else\nDefaultAttribute;");
    // Now the second item counts in both texts. The colour word 0x4000000 becomes NoColor instead
    // of a number.
    items[1].fontStyleKind = 4;
    items[1].fontColour = 0x4000000;
    BuildHighlightFormulaTexts(items, colourText, styleText);
    EXPECT_EQ(text(styleText),
        u"if {@Amount} > 100 then lmBold else\nif {@Amount} > 5 then lmBoldItalic else\nDefaultAttribute;");
    EXPECT_EQ(text(colourText),
        u"if {@Amount} > 100 then 255 else\nif {@Amount} > 5 then NoColor else\nDefaultAttribute;");
    // Kinds 1 to 4 have names; 0 and 5 lie just outside and give null.
    const std::pair<int32_t, const char16_t*> names[] = {
        {0, nullptr}, {1, u"lmRegular"}, {2, u"lmItalic"}, {3, u"lmBold"}, {4, u"lmBoldItalic"}, {5, nullptr}};
    for (const auto& [kind, name] : names) {
        const char16_t* given = GetHighlightFontStyleName(kind);
        // Null is turned into a marker text, because a string must not be built from a null
        // pointer.
        EXPECT_EQ(given ? std::u16string(given) : std::u16string(u"(none)"), name ? name : u"(none)") << kind;
    }
    // No items give empty texts, not a lone DefaultAttribute, and the texts left from the previous
    // call are overwritten.
    items.clear();
    BuildHighlightFormulaTexts(items, colourText, styleText);
    EXPECT_EQ(text(colourText), u"");
    EXPECT_EQ(text(styleText), u"");
}

TEST_F(FontColourTest, HighlightingFormulasAreMadeFromTheItemsAndNeverCopied)
{
    RDFontColour format(font(u"Arial", 200), 0, false);
    // The colour of the item is left at its initial value, which means default. A kind of formula
    // that no item needs is not made at all, so callers must expect null.
    std::vector<FontHighlightingItem> items(1);
    items[0].condition = above(1);
    items[0].fontStyleKind = 2;
    format.buildHighlightFormulas(m_report.fields, items, nullptr);
    EXPECT_EQ(format.getHighlightColourFormula(), nullptr) << "the colour word says default";
    ASSERT_NE(format.getHighlightStyleFormula(), nullptr);
    EXPECT_EQ(text(format.getHighlightStyleFormula()->getFormulaText()),
        u"if {@Amount} > 1 then lmItalic else\nDefaultAttribute;");
    // The copy comes without the highlighting formula, so it has to be built again from the items
    // where a copy needs it.
    RDFontColour copy(format, false);
    EXPECT_EQ(copy.getHighlightStyleFormula(), nullptr);
    format.clearHighlightFormulas();
    EXPECT_EQ(format.getHighlightStyleFormula(), nullptr);
}

TEST_F(FontColourTest, HighlightingFormulasStartFromTheWorkingValues)
{
    // Three different colours show which one wins: 0x10 in the design, 0x20 in the highlighting
    // item and 0x30 from the condition formula.
    RDFontColour format(font(u"Arial", 200), 0x10, false);
    highlight(format, 0x20, 3);
    ASSERT_NE(format.getHighlightColourFormula(), nullptr);
    ASSERT_NE(format.getHighlightStyleFormula(), nullptr);
    // The colour formula changes the colour first; the highlighting colour
    // formula answers its default, which is that working colour.
    m_services.yieldsNumber(u"colour", 0x30 * 100);
    format.setConditionFormula(conditionFormula(u"colour", 69, 3), 69);
    // The generated text is replaced, so the formula answers its default. Starting from the design
    // instead of the working value would give 0x10.
    format.getHighlightColourFormula()->setFormulaText(CString(u"DefaultAttribute"), 0);
    // Results are looked up by formula text, so the generated text serves as the key. 100 means
    // style 1, which is bold here; the highlighting items count differently, with 3 for bold.
    m_services.yieldsNumber(std::u16string(text(format.getHighlightStyleFormula()->getFormulaText())), 100);
    RDFontColourInstance* out = nullptr;
    ASSERT_EQ(format.computeEffectiveFontColour(&m_context, out, 0, 0, reportFonts()), Status::Ok);
    EXPECT_EQ(out->getColour(), 0x30u);
    EXPECT_EQ(out->getFont()->getWeight(), 700) << "the highlighting style is bold";
    // 0x1 for the colour and 0x2 for the font: the two formulas' changes are added up.
    EXPECT_EQ(out->getChangedByFormulas(), 0x3u);
    DropUnusedFormat(out);
}

TEST_F(FontColourTest, ThePageRecordMarksVerticalFaces)
{
    // A face name starting with @ is the vertical variant of a font, and the record marks it with
    // a byte of its own.
    for (const char16_t* face : {u"@Gothic", u"Arial"}) {
        RDFontColourInstance format(font(face, 200), 0x10);
        roundTrip(ArchiveKind::plain, [&](CSRecordArchive& archive) { return format.writePageRecord(archive); },
            [&](CSRecordArchive& archive) {
                // Everything except the version starts at zero, so a read that stops early shows
                // up as wrong values below as well as in the status.
                uint16_t version = 0x550;
                uint32_t length = 0;
                uint32_t mask = 0;
                CString name;
                CString empty;
                uint8_t one = 0;
                uint8_t pitch = 0;
                uint32_t value = 0;
                int32_t height = 0;
                int32_t textHeight = 0;
                uint32_t effects = 0;
                uint32_t weight = 0;
                uint32_t colour = 0;
                uint8_t vertical = 0;
                uint32_t changed = 0;
                // The fields have no tags of their own, so they must be read in exactly the order
                // they were written, including those that are not checked.
                uint32_t status = archive.findRecord(RDFontColourInstance::PageRecordTag, version, 0xFFFE, length);
                status = status ? status : archive.readDword(mask);
                status = status ? status : archive.readString(name);
                status = status ? status : archive.readString(empty);
                status = status ? status : archive.readByte(one);
                status = status ? status : archive.readByte(pitch);
                status = status ? status : archive.readDword(value);
                status = status ? status : archive.readPackedLong(height);
                status = status ? status : archive.readPackedLong(textHeight);
                status = status ? status : archive.readDword(effects);
                status = status ? status : archive.readDword(weight);
                status = status ? status : archive.readDword(colour);
                status = status ? status : archive.readByte(vertical);
                status = status ? status : archive.readDword(changed);
                EXPECT_EQ(mask, 0xA800000Fu);
                EXPECT_EQ(text(name), face);
                EXPECT_EQ(one, 1);
                EXPECT_EQ(height, 200);
                EXPECT_EQ(weight, 400u);
                EXPECT_EQ(colour, 0x10u);
                EXPECT_EQ(vertical, face[0] == u'@' ? 1 : 0);
                return status ? status : archive.endRecordRead();
            });
    }
}

TEST_F(FontColourTest, TheLegacyFormMakesTheFontFromItsDescription)
{
    // One legacy stream and what reading it should give. A weight of 0 means that no font is
    // expected, and a status other than 0 that the read is refused.
    struct Case {
        uint16_t version;
        uint32_t mask;
        uint32_t effects;
        uint16_t weight;
        uint32_t status;
    };
    // Version 0x500 has no weight of its own: bit 0x1 of the effects gives 700, otherwise 400.
    // Version 0x501 stores the weight, here 600. The fourth row lacks the low four mask bits, and
    // version 0x502 is not accepted.
    const Case cases[] = {
        {0x500, 0xA000000F, 0x0, 400, 0},
        {0x500, 0xA000000F, 0x1, 700, 0},
        {0x501, 0xA000000F, 0x0, 600, 0},
        {0x500, 0xA0000000, 0x0, 0, 0}, // no font without the whole description
        {0x502, 0xA000000F, 0x0, 0, 14598},
    };
    // Makes the font manager in advance, since nothing else in this test asks for it and the reads
    // below are to create fonts.
    fonts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        SCOPED_TRACE(c.effects);
        reporttest::LegacyBytes bytes([&](CSArchive& archive) {
            uint32_t status = archive.writeWordSafe(uint16_t(0x500));
            // The font description has its own version, separate from the one of the format
            // written before it.
            status = status ? status : archive.writeWordSafe(c.version);
            status = status ? status : archive.writeStringSafe(CString(u"Arial"));
            status = status ? status : archive.writeStringSafe(CString());
            status = status ? status : archive.writeByteSafe(1);
            status = status ? status : archive.writeByteSafe(0x22);
            status = status ? status : archive.writeDwordSafe(0);
            status = status ? status : archive.writeLongSafe(180);
            status = status ? status : archive.writeDwordSafe(c.mask);
            status = status ? status : archive.writeDwordSafe(c.effects);
            // The extra word belongs to version 0x501 alone. In a 0x500 stream the reader would
            // take 600 for the colour and everything after it would be shifted.
            if (c.version == 0x501)
                status = status ? status : archive.writeDwordSafe(600);
            status = status ? status : archive.writeDwordSafe(0xABCDEF);
            status = status ? status : archive.writeWordSafe(uint16_t(0x500));
            return status ? status : archive.writeObjectSafe(nullptr);
        });
        RDFontColour read;
        EXPECT_EQ(
            bytes.read([&](CSArchive& archive) { return read.serialize(archive); }, m_report.document), c.status);
        if (c.status)
            continue;
        // Checked before the font, because the colour has to arrive even when the description is
        // too incomplete to make one.
        EXPECT_EQ(read.getColour(), 0xABCDEFu);
        if (c.weight == 0) {
            EXPECT_EQ(read.getFont(), nullptr);
            continue;
        }
        ASSERT_NE(read.getFont(), nullptr);
        EXPECT_EQ(read.getFont()->getWeight(), c.weight);
        EXPECT_EQ(read.getFont()->getSize(), 180);
    }
}

TEST_F(FontColourTest, OptionValuesCarryTheFontColourAndFormulas)
{
    RDFontColour format(font(u"Arial", 300, 700, 1), 0x77, false);
    format.setConditionFormula(conditionFormula(u"size", 81, 3), 81);
    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return format.writeOptionValues(archive); });
    RDFontColour restored;
    // This formula has no counterpart in the stored values. Reading must remove it, so the result
    // matches the source instead of mixing both.
    restored.setConditionFormula(conditionFormula(u"colour", 69, 3), 69);
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return restored.readOptionValues(archive, m_report.fields); }),
        Status::Ok);
    EXPECT_EQ(restored.getColour(), 0x77u);
    EXPECT_EQ(restored.getFont(), format.getFont()) << "the manager shares the one font";
    EXPECT_EQ(restored.getConditionFormula(69), nullptr);
    ASSERT_NE(restored.getConditionFormula(81), nullptr);
    // Compared by text, since this path is not required to bring back the same formula object,
    // unlike the records.
    EXPECT_EQ(text(restored.getConditionFormula(81)->getFormulaText()), u"size");
}

TEST_F(FontColourTest, TheFormatModelCarriesTheFontAndColour)
{
    modeltest::ModelDouble model;
    RDFontColour format(font(u"Arial", 240, 700, 1), 0x336699, false);
    modeltest::ModelObjectDouble* object = model.external();
    EXPECT_EQ(format.exportToFormatModel(object), S_OK);
    EXPECT_EQ(model.made.size(), 2u) << "the object handed in and one font";
    modeltest::ModelObjectDouble* fontObject = object->objectAt(3);
    ASSERT_NE(fontObject, nullptr);
    EXPECT_EQ(text(fontObject->properties[3].text), u"Arial");
    // 240 twips are 12 points, and currency values are scaled by 10000, which gives 120000.
    EXPECT_EQ(fontObject->properties[4].number, 12 * 10000) << "12 points as currency";
    EXPECT_EQ(fontObject->properties[9].number, 700);
    EXPECT_EQ(fontObject->properties[10].number, 1);
    // A third reference would mean that the export kept the one it used while filling the object.
    EXPECT_EQ(fontObject->references, 2) << "the model's and the holder's: the export released its own";

    // Edits the exported object as a client could: 10 points, italic off and underline on, where
    // -1 is the automation value for true. The import has to turn these into 200 twips, 0 and 1.
    fontObject->properties[4].number = 10 * 10000;
    fontObject->properties[6].number = 0;
    fontObject->properties[7].number = -1;
    RDFontColour imported;
    EXPECT_EQ(imported.importFromFormatModel(object, m_report.definition, 0, false), S_OK);
    ASSERT_NE(imported.getFont(), nullptr);
    EXPECT_EQ(imported.getFont()->getSize(), 200);
    EXPECT_EQ(imported.getFont()->getItalic(), 0);
    EXPECT_EQ(imported.getFont()->getUnderline(), 1);
    EXPECT_EQ(imported.getColour(), 0x336699u);
    // Kept fields come from the format's own font, and so may the colour.
    RDFontColour keeping(font(u"Arial", 400), 5, false);
    // With the size flag and the colour kept, the format stays at 400 twips and colour 5, although
    // the model offers 200 and 0x336699.
    EXPECT_EQ(keeping.importFromFormatModel(object, m_report.definition, CSFontDescription::Size, true), S_OK);
    EXPECT_EQ(keeping.getFont()->getSize(), 400);
    EXPECT_EQ(keeping.getColour(), 5u);
    // A missing target object or report definition is reported as an invalid argument.
    EXPECT_EQ(format.exportToFormatModel(nullptr), E_INVALIDARG);
    EXPECT_EQ(imported.importFromFormatModel(object, nullptr, 0, false), E_INVALIDARG);
}

// Records the visited fields in order, without owning them, so that a whole traversal can be
// compared at once.
class FontFormulaCollector : public RDFieldReferenceVisitor {
public:
    void visitField(RDFieldDefinitionInterface* field) override { seen.push_back(field); }
    std::vector<RDFieldDefinitionInterface*> seen;
};

TEST_F(FontColourTest, TheTraversalPutsEachHighlightingFormulaAfterItsKind)
{
    RDFontColour format(font(u"Arial", 200), 0, false);
    highlight(format, 0x20, 3);
    RDFormulaFieldDefinition* name = conditionFormula(u"name", 85);
    RDFormulaFieldDefinition* size = conditionFormula(u"size", 81);
    RDFormulaFieldDefinition* colour = conditionFormula(u"colour", 69);
    // Set in the reverse of the expected order, to show that the traversal follows its own order
    // and not that of the calls.
    format.setConditionFormula(name, 85);
    format.setConditionFormula(size, 81);
    format.setConditionFormula(colour, 69);
    FontFormulaCollector collector;
    format.visitConditionFormulas(collector, false, false, true);
    // The highlighting colour follows the colour formula, and the highlighting style comes last,
    // after the name. The empty slots 82 to 84 are skipped and do not appear as null.
    const std::vector<RDFieldDefinitionInterface*> expected = {
        colour, format.getHighlightColourFormula(), size, name, format.getHighlightStyleFormula()};
    EXPECT_EQ(collector.seen, expected);
}

TEST_F(FontColourTest, BindingGoesSizeToNameThenColourAndStopsAtTheFirstFailure)
{
    // The style formula fails first; the name formula would fail too.
    m_services.failsToCompile(u"failing style", 701);
    // Different codes tell which failure was returned: 701 proves that the style came before the
    // name and that binding did not go on to overwrite it.
    m_services.failsToCompile(u"failing name", 702);
    RDFieldDefinition* field = conditionFormula(u"a field", 2);
    using Bind = std::function<uint32_t(RDFontColour&)>;
    // Both ways of binding have to keep the same order and stop in the same way, so they share one
    // check.
    const std::pair<const char*, Bind> bindings[] = {
        {"to the owner", [](RDFontColour& format) { return format.bindConditionFormulasToOwner(nullptr); }},
        {"to the field", [&](RDFontColour& format) { return format.setConditionFormulaCurrentField(field); }},
    };
    for (const auto& [name, bind] : bindings) {
        SCOPED_TRACE(name);
        // A new format and new formulas for each way, since formulas compiled in the first round
        // would hide what the second one does.
        RDFontColour format;
        format.setConditionFormula(conditionFormula(u"colour", 69), 69);
        format.setConditionFormula(conditionFormula(u"size", 81), 81);
        format.setConditionFormula(conditionFormula(u"strike-out", 82), 82);
        format.setConditionFormula(conditionFormula(u"underline", 83), 83);
        format.setConditionFormula(conditionFormula(u"failing style", 84), 84);
        format.setConditionFormula(conditionFormula(u"failing name", 85), 85);
        EXPECT_EQ(bind(format), 701u);
        // Slot 0 is the colour, followed by size, strike-out, underline, style and name. The
        // colour is bound last despite its slot, so the failure in slot 4 leaves it uncompiled
        // along with the name, while slots 1 to 3 are already done.
        const bool compiled[RDFontColour::FormulaCount] = {false, true, true, true, false, false};
        for (int32_t slot = 0; slot < RDFontColour::FormulaCount; ++slot)
            EXPECT_EQ(format.getSlotFormula(slot)->isCompiled(), compiled[slot]) << "slot " << slot;
    }
}

} // namespace
