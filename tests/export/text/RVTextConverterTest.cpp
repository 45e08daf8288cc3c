// Rich text and HTML held by a string field, as the plain text an export
// shows.
#include "export/text/RVTextConverter.h"

#include "foundation/errors/StatusCodes.h"

#include <gtest/gtest.h>

namespace {

TEST(RVTextConverterTest, RichTextAndHtmlBecomeTheirPlainText)
{
    struct Case {
        const char16_t* text;
        int32_t interpretation;
        uint32_t status;
        std::u16string plain;
    };
    // Paragraph breaks become CR LF between paragraphs, with none after the last. Text without a
    // rich text header is refused under interpretation 1, and interpretation 0 is refused whatever
    // the text.
    const Case cases[] = {
        {u"{\\rtf1\\ansi Hello \\b world\\b0\\par Second line}", 1, 0, u"Hello world\r\nSecond line"},
        {u"<html><body><p>First</p><p>Second <b>bold</b></p></body></html>", 2, 0, u"First\r\nSecond bold"},
        {u"plain words", 1, Status::BadVersion, u""},
        {u"plain words", 0, Status::NotSupported, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.interpretation));
        RVTextConverter converter(nullptr);
        // Filled beforehand so that the two failing cases prove the converter empties its output
        // instead of leaving old text in it.
        std::u16string plain = u"left over";
        EXPECT_EQ(converter.convertToPlainText(CString(c.text), c.interpretation, plain), c.status);
        EXPECT_EQ(plain, c.plain);
    }
}

} // namespace
