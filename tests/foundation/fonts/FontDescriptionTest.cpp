// The font description record's helpers, and fonts made from and turned
// into descriptions.
#include "foundation/fonts/CSFontDescription.h"
#include "tests/foundation/fonts/FontTestSupport.h"

using namespace fonttest;

namespace {

using D = CSFontDescription;

// Every property present: Arial (0x22, carried value 5), 200 twips,
// weight 400, no effects.
D full()
{
    // A property counts as present through its mask bit, not through its value. With the full mask
    // and effects 0, italic, underline and strike-out are all present and switched off, which is
    // different from being absent.
    D d;
    d.mask = D::AllProperties;
    d.faceName = u"Arial";
    d.pitchAndFamily = 0x22;
    d.faceValue = 5;
    d.size = 200;
    d.effects = 0;
    d.weight = 400;
    return d;
}

// full() with one property's value changed, its bit kept.
D changed(uint32_t property)
{
    // Starting from full() keeps the whole mask, so only a value can differ. The effect cases set
    // one bit in a field that starts at 0, so each gives exactly one effect. A property outside
    // the switch would return full() unchanged.
    D d = full();
    switch (property) {
    case D::Face:
        d.faceName = u"Times";
        break;
    case D::Size:
        d.size = 240;
        break;
    case D::Weight:
        d.weight = 700;
        break;
    case D::Italic:
        d.effects |= D::EffectItalic;
        break;
    case D::Underline:
        d.effects |= D::EffectUnderline;
        break;
    case D::StrikeOut:
        d.effects |= D::EffectStrikeOut;
        break;
    }
    return d;
}

// Takes the description by value and clears only the mask bit; the value stays behind. So
// without(changed(D::Size), D::Size) still holds size 240, which lets the tests show that a value
// without its bit is ignored.
D without(D d, uint32_t property)
{
    d.mask &= ~property;
    return d;
}

TEST(CSFontDescriptionTest, DiffersLooksAtOneProperty)
{
    // Pairs each changed property with each property asked about; only the matching pair may
    // report a difference. With the size changed to 240, asking about D::Size gives true and
    // asking about D::Weight gives false.
    for (uint32_t property : D::WalkOrder) {
        const D other = changed(property);
        for (uint32_t asked : D::WalkOrder)
            EXPECT_EQ(D::differs(full(), asked, other), asked == property) << std::hex << property << " " << asked;
    }
    // Each part of the face counts.
    D pitch = full();
    // The name stays Arial in both variants, so a comparison of names alone would miss these
    // differences. The face is the name, the pitch-and-family byte and the carried value together.
    pitch.pitchAndFamily = 0x12;
    D carried = full();
    carried.faceValue = 6;
    EXPECT_TRUE(D::differs(full(), D::Face, pitch));
    EXPECT_TRUE(D::differs(full(), D::Face, carried));
    // The effects of other properties do not.
    D italic = full();
    // The three effects share one field, so the comparison has to pick out the bit of the property
    // asked about. Comparing the raw fields, 0 against the italic bit, would wrongly report
    // underline as different.
    italic.effects = D::EffectItalic;
    EXPECT_FALSE(D::differs(full(), D::Underline, italic));
    // 0x40 is none of the six property bits, so the answer is false even though the two sizes are
    // 200 and 240.
    EXPECT_FALSE(D::differs(full(), 0x40, changed(D::Size)));
}

TEST(CSFontDescriptionTest, DiffersWhereBothSetAndAnyDiffers)
{
    struct Case {
        const char* name;
        D a;
        D b;
        uint32_t property;
        bool expected;
        bool anyExpected;
    };
    // The mask of b decides whether a property is looked at. When b lacks it the answer is false,
    // even with sizes 200 and 240 stored. When only a lacks it the answer is true, even though
    // both store weight 400: a property missing from a counts as different from one present in b.
    const Case cases[] = {
        {"same", full(), full(), D::Size, false, false},
        {"value differs", full(), changed(D::Size), D::Size, true, true},
        {"b lacks it", full(), without(changed(D::Size), D::Size), D::Size, false, false},
        {"only a lacks it", without(full(), D::Weight), full(), D::Weight, true, true},
        {"both lack it", without(full(), D::Weight), without(changed(D::Weight), D::Weight), D::Weight, false, false},
        {"effect differs", full(), changed(D::StrikeOut), D::StrikeOut, true, true},
        {"b empty", full(), D{}, D::Face, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(D::differsWhereBothSet(c.a, c.property, c.b), c.expected) << c.name;
        EXPECT_EQ(D::anyDiffers(c.a, c.b), c.anyExpected) << c.name;
    }
}

TEST(CSFontDescriptionTest, MergeCopiesWhatTheSourceHas)
{
    D target;
    // The underline effect is set here without its mask bit, so the merge has an old bit to clear.
    // The weight is left at its initial 0.
    target.mask = D::Size | D::Italic;
    target.size = 100;
    target.effects = D::EffectItalic | D::EffectUnderline;

    D source;
    source.mask = D::Face | D::Underline | D::StrikeOut;
    source.faceName = u"Courier";
    source.pitchAndFamily = 0x31;
    source.faceValue = 9;
    // Size and weight hold 999 and the italic effect is set, but none of the three is in the
    // source's mask. Any of them reaching the target would show that the merge copied by value
    // instead of by mask.
    source.size = 999;
    source.weight = 999;
    source.effects = D::EffectStrikeOut | D::EffectItalic;

    D::merge(target, source);
    // The merged mask is the union of both masks: nothing the target had is dropped.
    EXPECT_EQ(target.mask, D::Size | D::Italic | D::Face | D::Underline | D::StrikeOut);
    EXPECT_EQ(target.faceName, CString(u"Courier"));
    EXPECT_EQ(target.pitchAndFamily, 0x31u);
    EXPECT_EQ(target.faceValue, 9u);
    EXPECT_EQ(target.size, 100);
    EXPECT_EQ(target.weight, 0);
    // Italic is not in the source's mask: its bit stays; underline is, and
    // is cleared; strike-out is set.
    EXPECT_EQ(target.effects, D::EffectItalic | D::EffectStrikeOut);
}

TEST(CSFontDescriptionTest, EqualsComparesEveryField)
{
    EXPECT_TRUE(D::equals(full(), full()));
    for (uint32_t property : D::WalkOrder) {
        EXPECT_FALSE(D::equals(full(), changed(property))) << std::hex << property;
        // Here the values are equal and only the mask differs, which is already enough to make two
        // descriptions unequal.
        EXPECT_FALSE(D::equals(full(), without(full(), property))) << std::hex << property;
    }
    D lower = full();
    // Face names are compared with their case, so "arial" is not "Arial".
    lower.faceName = u"arial";
    EXPECT_FALSE(D::equals(full(), lower));
}

TEST(CSFontDescriptionTest, ClearDifferingKeepsOnlyWhatBothShare)
{
    D a = full();
    // The two descriptions disagree in three ways: size 200 against 240, underline on against off,
    // and weight present only in a, although both store 400.
    a.effects = D::EffectItalic | D::EffectUnderline;
    D b = changed(D::Size);
    b.effects = D::EffectItalic;
    b.mask &= ~D::Weight;

    D::clearDiffering(a, b);
    // Only the first argument is changed. Size, underline and weight leave its mask and their
    // values go back to zero; strike-out stays, because both have it present and off.
    EXPECT_EQ(a.mask, D::Face | D::Italic | D::StrikeOut);
    EXPECT_EQ(a.faceName, CString(u"Arial"));
    EXPECT_EQ(a.size, 0);
    EXPECT_EQ(a.weight, 0);
    EXPECT_EQ(a.effects, D::EffectItalic);

    D face = full();
    D::clearDiffering(face, changed(D::Face));
    EXPECT_FALSE(face.has(D::Face));
    // Dropping the face resets all three of its parts, so no old pitch or carried value remains
    // beside an empty name.
    EXPECT_TRUE(face.faceName.IsEmpty());
    EXPECT_EQ(face.pitchAndFamily, 0u);
    EXPECT_EQ(face.faceValue, 0u);
    EXPECT_EQ(face.mask, D::AllProperties & ~D::Face);
}

TEST_F(FontManagerTest, CreateFontFromDescriptionNeedsAllSixProperties)
{
    DisplayPrinter printer;
    FontManager manager(&printer);
    for (uint32_t property : D::WalkOrder)
        EXPECT_EQ(manager.CreateFontFromDescription(without(full(), property)), nullptr) << std::hex << property;
    // An incomplete description is refused before any face is made, so failed calls leave the
    // manager empty.
    EXPECT_EQ(manager.getFaces().getSize(), 0);

    D description = full();
    description.effects = D::EffectItalic | D::EffectStrikeOut;
    description.weight = 700;
    LogicalFont* font = manager.CreateFontFromDescription(description);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->matches(200, 1, 0, 1, 700));
    // The single byte 0x22 is split for the face: the high half 0x20 is the family, the low half
    // 0x02 the pitch.
    EXPECT_EQ(font->getFace()->getFamily(), 0x20u);
    EXPECT_EQ(font->getFace()->getPitch(), 0x02u);

    // And back.
    D back;
    ASSERT_TRUE(font->getFontDescription(back));
    // Six bits are set, one for each property: a font knows all of its properties, so the
    // description it gives is complete and can make a font again.
    EXPECT_EQ(back.mask, 0xA000000Fu);
    EXPECT_EQ(back.faceName, CString(u"Arial"));
    EXPECT_EQ(back.pitchAndFamily, 0x22u);
    EXPECT_EQ(back.size, 200);
    EXPECT_EQ(back.effects, D::EffectItalic | D::EffectStrikeOut);
    EXPECT_EQ(back.weight, 700);
    // The round trip ends at the same pointer, because the manager finds the shared font instead
    // of making a second one.
    EXPECT_EQ(manager.CreateFontFromDescription(back), font);
}

TEST_F(FontManagerTest, OverridesReplaceOnlyThePropertiesPresent)
{
    DisplayPrinter printer;
    FontManager manager(&printer);
    LogicalFont* base = manager.getFont(u"Liberation Sans", 0x20, 2, 200, 1, 0, 1, 700);
    ASSERT_NE(base, nullptr);

    struct Case {
        const char* name;
        uint32_t mask;
        D values;
        const char16_t* face;
        uint32_t pitchAndFamily;
        int32_t size;
        uint16_t italic, underline, strikeOut, weight;
    };
    // One set of values serves all rows; only the mask differs. Its effects hold underline alone,
    // so a mask with italic or strike-out turns that effect off, while a mask with underline turns
    // it on.
    D values;
    values.faceName = u"DejaVu Serif";
    values.pitchAndFamily = 0x11;
    values.size = 300;
    values.weight = 400;
    values.effects = D::EffectUnderline;
    const Case cases[] = {
        {"nothing", 0, values, u"Liberation Sans", 0x22, 200, 1, 0, 1, 700},
        {"italic without its effect", D::Italic, values, u"Liberation Sans", 0x22, 200, 0, 0, 1, 700},
        {"underline with its effect", D::Underline, values, u"Liberation Sans", 0x22, 200, 1, 1, 1, 700},
        {"strike-out without its effect", D::StrikeOut, values, u"Liberation Sans", 0x22, 200, 1, 0, 0, 700},
        {"face", D::Face, values, u"DejaVu Serif", 0x11, 200, 1, 0, 1, 700},
        {"size", D::Size, values, u"Liberation Sans", 0x22, 300, 1, 0, 1, 700},
        {"weight", D::Weight, values, u"Liberation Sans", 0x22, 200, 1, 0, 1, 400},
        {"all", D::AllProperties, values, u"DejaVu Serif", 0x11, 300, 0, 1, 0, 400},
    };
    // The row is copied because its mask is written into the values before the call.
    for (Case c : cases) {
        c.values.mask = c.mask;
        LogicalFont* font = manager.getFontWithOverrides(c.values, *base);
        ASSERT_NE(font, nullptr) << c.name;
        EXPECT_EQ(font->getFace()->getName(), CString(c.face)) << c.name;
        EXPECT_EQ(font->getFace()->getPitchAndFamily(), c.pitchAndFamily) << c.name;
        EXPECT_TRUE(font->matches(c.size, c.italic, c.underline, c.strikeOut, c.weight)) << c.name;
        if (c.mask == 0) {
            // With nothing overridden the lookup has the base font's own properties, so sharing
            // gives back the base itself.
            EXPECT_EQ(font, base);
        }
    }
}

TEST_F(FontManagerTest, AFontOfANamelessFaceHasNoDescription)
{
    Printer noDevice;
    FontManager manager(&noDevice);
    LogicalFont* nameless = manager.getFont(u"", 0, 0, 200, 0, 0, 0, 400);
    ASSERT_NE(nameless, nullptr);
    // Filled with values other than the defaults, so that a failing call that wrote or cleared
    // anything would be noticed below.
    D untouched = changed(D::Size);
    EXPECT_FALSE(nameless->getFontDescription(untouched));
    EXPECT_TRUE(D::equals(untouched, changed(D::Size)));
    // Never realised: no device font to describe.
    EXPECT_FALSE(nameless->getRealizedFontDescription(untouched));
    EXPECT_TRUE(D::equals(untouched, changed(D::Size)));
}

} // namespace
