// A value laid out and drawn through a drawing port: a memory canvas at 96
// pixels per inch whose text is measured on a 300-dpi reference.
#include "formatting/values/PortTextSurface.h"

#include "formatting/values/PFFormattedFieldValue.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "tests/formatting/EveryCalendarOffered.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PortTextSurfaceTest : public ::testing::Test {
protected:
    // The reference port is set up and made the parent of the screen port before the font is
    // realized against it, because the tests compare the surface's measurements with this font's
    // own metrics.
    void SetUp() override
    {
        ASSERT_NE(referenceDC, nullptr);
        ASSERT_TRUE(canvas.ready());
        reference.setReference(1);
        screen.setParentPort(&reference);
        font = porttest::realizedFont(face, reference, 240);
        ASSERT_NE(font, nullptr);
        // In transparent mode GDI paints no background behind the glyphs, so text output adds only
        // the glyphs to the canvas.
        SetBkMode(canvas.dc().m_hDC, TRANSPARENT);
    }

    TestModule module;
    // Member order matters: the ports below take pointers to this context and to the canvas, so
    // both must be constructed before the ports and destroyed after them.
    std::unique_ptr<CDC> referenceDC = porttest::displayIC(300);
    TypeFace face{u"DejaVu Sans", FF_SWISS, VARIABLE_PITCH, 0};
    CSPort reference{referenceDC.get()};
    porttest::Canvas canvas{640, 320};
    CSPort screen{&canvas.dc(), 1, 1, 0, 0};
    LogicalFont* font = nullptr;
};

TEST_F(PortTextSurfaceTest, MeasuresFitsAndDrawsInsideTheField)
{
    PortTextSurface surface(screen, font);
    ASSERT_TRUE(surface.selectFont());
    EXPECT_EQ(surface.lineHeight(), font->getHeight() + font->getExternalLeading());
    EXPECT_GT(surface.averageCharWidth(), 0);
    const int32_t two = surface.textWidth(u"ab");
    EXPECT_GT(two, surface.textWidth(u"a"));
    // The width offered is exactly that of "ab", so this also fixes the edge case: a text as wide
    // as the space still fits.
    EXPECT_EQ(surface.fit(u"abcdef", two), 2u);

    RDFieldFormat format;
    ASSERT_TRUE(format.isComplete());
    PFFormattedFieldValue value{DateTextSystem{1033, &offersEveryCalendar}};
    // Type 6 holds hundredths, so -123456 stands for -1234.56.
    const double number = -123456;
    LineBreaking box;
    ASSERT_EQ(value.format(6, 3, 0, &number, format, 1, &surface, box), 0u);
    EXPECT_EQ(value.getText().ToUtf8(), "-1,234.56");
    // A field of 3 by 0.5 inches at the canvas's top left.
    const int32_t rect[4] = {0, 0, 4320, 720};
    int32_t drawn[4] = {};
    value.draw(surface, rect, drawn);
    // Ink is counted in pixels, so the field is mapped to the device first.
    const RECT field = screen.mapRect({rect[0], rect[1], rect[2], rect[3]}, true);
    EXPECT_GT(canvas.inkCount(field), 0);
    // The field sits at the top left, so this strip to its right and the one below it cover the
    // rest of the canvas.
    EXPECT_EQ(canvas.inkCount({field.right, 0, canvas.width(), canvas.height()}), 0);
    EXPECT_EQ(canvas.inkCount({0, field.bottom, canvas.width(), canvas.height()}), 0);
    // Right-aligned: the text ends at the right edge.
    EXPECT_EQ(drawn[2], rect[2]);
    EXPECT_EQ(drawn[0], rect[2] - surface.textWidth(u"-1,234.56"));
}

TEST_F(PortTextSurfaceTest, AStringBreaksIntoLinesThatFit)
{
    PortTextSurface surface(screen, font);
    ASSERT_TRUE(surface.selectFont());
    RDFieldFormat format;
    ASSERT_TRUE(format.isComplete());
    PFFormattedFieldValue value{DateTextSystem{1033, &offersEveryCalendar}};
    LineBreaking breaking;
    breaking.boxWidth = 1440;
    // The box starts one line high. Formatting updates it in place, so the last check reads the
    // grown height: three lines would give three line heights.
    breaking.boxHeight = surface.lineHeight();
    breaking.spaceLeft = 100000;
    const char16_t text[] = u"the quick brown fox jumps over the lazy dog";
    ASSERT_EQ(value.format(11, 1, 1, text, format, 1, &surface, breaking), 0u);
    // Without at least two lines, the width check below would say little about breaking.
    ASSERT_GT(value.getLines().size(), 1u);
    for (const PFFormattedLine& line : value.getLines())
        EXPECT_LE(surface.textWidth(line.text), breaking.boxWidth) << CString(line.text).ToUtf8();
    EXPECT_EQ(breaking.boxHeight, static_cast<int32_t>(value.getLines().size()) * surface.lineHeight());
}

} // namespace
