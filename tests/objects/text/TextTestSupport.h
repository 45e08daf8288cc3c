#pragma once
// What the text tests share: a report with a font manager on no printer
// (fonts are made but never realised), and a few fonts of it.
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextElement.h"
#include "tests/objects/formats/FormatTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace texttest {

using objectstest::text;

class TextTest : public objectstest::FormatTest {
protected:
    FontManager& fonts()
    {
        if (!m_report.definition->getFontManager())
            m_report.definition->setFontManager(std::make_unique<FontManager>());
        return *m_report.definition->getFontManager();
    }
    LogicalFont* font(const char16_t* face = u"Liberation Sans", int32_t twips = 200, uint16_t weight = 400)
    {
        return fonts().getFont(CString(face), 0x20, 2, twips, 0, 0, 0, weight);
    }
    RDOwnedParagraphElement<> textElement(const char16_t* value, LogicalFont* font = nullptr, uint32_t colour = 0,
        int32_t spacing = 0)
    {
        return RDOwnedParagraphElement<>(new RDTextElement(CString(value), font, colour, spacing));
    }
    // The texts of the paragraph's elements, in order.
    static std::vector<std::u16string> texts(const RDParagraph& paragraph)
    {
        std::vector<std::u16string> result;
        for (int32_t i = 0; i < paragraph.getElementCount(); ++i)
            result.push_back(text(paragraph.getElement(i)->getText()));
        return result;
    }
};

} // namespace texttest
