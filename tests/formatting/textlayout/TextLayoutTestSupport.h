/*
 * Gives the text layout tests a fixture that turns strings into laid-out lines. A test first adds
 * paragraphs to the shared definition, then has it laid out at a width in twips, and reads lines
 * and runs from the result. The fixture holds one layout at a time: laying out again releases the
 * one before, so references into it must not be used after that. Fonts are created on first use
 * and realised on the measuring port, which is why the port has to exist before any paragraph is
 * built.
 */
#pragma once
// A measuring port at 1440 dots per inch (one device unit per twip), fonts
// of the installed faces realised on it, and text definitions of paragraphs
// built from (text, font) pieces, laid out by the complex-script formatter.
#include "formatting/textlayout/RDUniscribeFormatter.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/gdi/CDC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace layouttest {

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The high resolution is set only while the information context is created, then put back
        // to 96 so that canvases made later have ordinary screen resolution. With 1440 units and
        // 1440 twips to the inch, measured widths can be compared with twips directly.
        SetDisplayGeometry(1920, 1080, 1440);
        m_dc = std::make_unique<CDC>();
        ASSERT_TRUE(m_dc->CreateIC(u"DISPLAY", nullptr, nullptr, nullptr));
        SetDisplayGeometry(1920, 1080, 96);
        m_port = std::make_unique<CSPort>(m_dc.get());
        m_definition = new RDTextDefinition;
        m_definition->addUse();
    }
    void TearDown() override
    {
        // The order matters: the layout points to paragraphs of the definition, whose elements
        // were given fonts of the manager, and the port draws on m_dc. Each goes before what it
        // refers to.
        if (m_layout)
            m_layout->release();
        m_definition->release();
        m_port.reset();
        m_fonts.reset();
    }

    LogicalFont* font(const char16_t* face = u"DejaVu Sans", int32_t twips = 240)
    {
        if (!m_fonts)
            m_fonts = std::make_unique<FontManager>();
        LogicalFont* made = m_fonts->getFont(CString(face), 0x20, 2, twips, 0, 0, 0, 400);
        // A height of 0 marks a font that has not been realised yet. One that the manager hands
        // out again already has its height and is left alone.
        if (made && made->getHeight() == 0) {
            EXPECT_TRUE(made->realize(*m_port));
        }
        return made;
    }

    // A null font stands for the default one, DejaVu Sans at 240 twips (12 points). Spacing is the
    // extra width after each cluster, in twips.
    struct Piece {
        std::u16string text;
        LogicalFont* font = nullptr;
        int32_t spacing = 0;
    };

    // A new paragraph at the end of the definition.
    RDParagraph& paragraph(const std::vector<Piece>& pieces)
    {
        auto* made = new RDParagraph;
        // Each piece becomes an element of its own, so a test places an element boundary by
        // starting a new piece.
        for (const Piece& piece : pieces)
            EXPECT_EQ(made->appendElement(RDOwnedParagraphElement<>(new RDTextElement(
                          CString(piece.text.c_str()), piece.font ? piece.font : font(), 0, piece.spacing))),
                0u);
        EXPECT_TRUE(m_definition->insertParagraph(made, m_definition->getParagraphCount()));
        return *made;
    }
    RDParagraph& paragraph(const std::u16string& text) { return paragraph(std::vector<Piece>{{text, nullptr, 0}}); }

    // Lays the definition out; the layout is kept by the fixture.
    RDUniscribeTextLayout& layOut(int32_t width, bool characterWrap = false, bool glyphShaping = true)
    {
        RDUniscribeFormatter formatter(m_definition, 0, characterWrap ? 1 : 0, glyphShaping ? 1 : 0);
        EXPECT_EQ(formatter.format(*m_port, width), 0u);
        // The former layout is let go only after the new formatting is done. takeLayout moves the
        // result out of the local formatter, which ends with this function.
        if (m_layout)
            m_layout->release();
        m_layout = static_cast<RDUniscribeTextLayout*>(formatter.takeLayout());
        return *m_layout;
    }

    // The characters of each line of paragraph p.
    static std::vector<std::u16string> lineTexts(const RDUniscribeTextLayout& layout, size_t p)
    {
        std::vector<std::u16string> texts;
        const RDUniscribeParagraphLayout& paragraph = *layout.paragraphs[p];
        for (const auto& line : paragraph.lines) {
            std::u16string text;
            // lastRun is inclusive: a line with a single run has firstRun equal to lastRun.
            for (size_t r = line->firstRun; r <= line->lastRun; ++r) {
                const RDUniscribeRunInfo& run = *paragraph.runs[r];
                // The text is held in a named variable because the pointer taken from it on the
                // next line has to stay valid during the append.
                const CString element = paragraph.paragraph->getElement(run.element)->getText();
                text.append(element.GetString() + run.offset, static_cast<size_t>(run.length));
            }
            texts.push_back(text);
        }
        return texts;
    }

    // The width in twips of a text in the default font, as one line.
    int32_t widthOf(const std::u16string& text)
    {
        // paragraph() writes to m_definition, so a temporary definition is swapped in and the
        // test's own comes back at the end. The layout kept by the fixture is not touched.
        RDTextDefinition* saved = m_definition;
        m_definition = new RDTextDefinition;
        m_definition->addUse();
        paragraph(text);
        RDUniscribeFormatter formatter(m_definition, 0, 0, 1);
        EXPECT_EQ(formatter.format(*m_port, 1000000), 0u);
        const RDUniscribeLineInfo& line = *formatter.getLayout()->paragraphs[0]->lines[0];
        // Only the first tab unit is measured, so the text should have no tab. The number is
        // copied out before the definition is released.
        const int32_t width = line.tabUnits.empty() ? 0 : line.tabUnits[0]->visibleWidth;
        m_definition->release();
        m_definition = saved;
        return width;
    }

    std::unique_ptr<CDC> m_dc;
    std::unique_ptr<CSPort> m_port;
    std::unique_ptr<FontManager> m_fonts;
    RDTextDefinition* m_definition = nullptr;
    RDUniscribeTextLayout* m_layout = nullptr;
};

} // namespace layouttest
