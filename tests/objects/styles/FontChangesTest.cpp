// A font change across several objects on the real text and field objects:
// every run of a text takes the new part of its font, a field object its
// font and colour format, and each keeps the rest of its font.
#include "tests/objects/styles/ReportStyleTestSupport.h"

#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDParagraphElement.h"
#include "report/editing/RDFontChange.h"

using namespace styletest;

namespace {

CString faceOf(const LogicalFont* font)
{
    return font && font->getFace() ? font->getFace()->getName() : CString();
}

TEST_F(ReportStyleTest, AFontChangeReachesEveryRunOfATextAndAFieldsFormat)
{
    EditedReport report;
    RDSection* detail = report.detail();
    RDTextObject* text = placeText(detail, RECT{0, 0, 2000, 240}, u"first");
    ASSERT_EQ(text->setPlainText(CString(u"first\r\nsecond")), Status::Ok);
    ASSERT_EQ(text->getParagraphCount(), 2);
    RDFieldObject* field =
        placeField(detail, RECT{2400, 0, 3600, 240}, report.report.addFormula(u"Amount", u"1"));
    ASSERT_NE(field->getTextFont(), nullptr);
    const int32_t fieldSize = field->getTextFont()->getSize();

    ASSERT_EQ(report.definition().changeObjectFonts({text, field}, RDFontChange::face(CString(u"Liberation Serif"))),
        Status::Ok);
    for (int32_t p = 0; p < text->getParagraphCount(); ++p) {
        const RDParagraph* paragraph = text->getParagraph(p);
        for (int32_t e = 0; e < paragraph->getElementCount(); ++e)
            EXPECT_EQ(faceOf(paragraph->getElement(e)->getFontColour().getFont()), CString(u"Liberation Serif"));
    }
    EXPECT_EQ(faceOf(field->getTextFont()), CString(u"Liberation Serif"));
    EXPECT_EQ(field->getTextFont()->getSize(), fieldSize);

    // A size taller than the objects grows them to it.
    ASSERT_EQ(report.definition().changeObjectFonts({text, field}, RDFontChange::size(720)), Status::Ok);
    for (RDReportObject* object : {static_cast<RDReportObject*>(text), static_cast<RDReportObject*>(field)}) {
        EXPECT_EQ(object->getTextFont()->getSize(), 720);
        EXPECT_EQ(faceOf(object->getTextFont()), CString(u"Liberation Serif"));
        EXPECT_GE(object->getHeight(), 720);
    }
}

} // namespace
