#pragma once
// What the tests of the rich-text editing share: a report with a font
// manager (fonts made, never realised) and formula fields to embed, text
// definitions built of runs and fields, and a parent window over which an
// editor is driven by keys and clicks as a person would.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/InputDriver.h"
#include "platform/user/Messages.h"
#include "platform/user/Windows.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace richtexttest {

inline std::u16string text(const CString& value)
{
    return std::u16string(value.GetString());
}

class RichTextTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        reporttest::ReportTest::SetUp();
        m_report.definition->setFontManager(std::make_unique<FontManager>());
        m_total = m_report.addFormula(CString(u"Total"), CString(u"1"));
        m_name = m_report.addFormula(CString(u"Name"), CString(u"\"x\""));
    }
    LogicalFont* font(const char16_t* face = u"Liberation Sans", int32_t twips = 200, uint16_t weight = 400)
    {
        return m_report.definition->getFontManager()->getFont(CString(face), 0, 0, twips, 0, 0, 0, weight);
    }
    // A paragraph of the report appended to `definition`.
    RDParagraph& addParagraph(RDTextDefinition& definition)
    {
        auto* paragraph = new RDParagraph(m_report.definition);
        EXPECT_TRUE(definition.insertParagraph(paragraph, -1));
        return *paragraph;
    }
    static void addText(RDParagraph& paragraph, const char16_t* value, LogicalFont* font, uint32_t colour,
        int32_t spacing = 0)
    {
        EXPECT_EQ(paragraph.appendElement(RDOwnedParagraphElement<>(
                      new RDTextElement(CString(value), font, colour, spacing))),
            0u);
    }
    void addField(RDParagraph& paragraph, RDFieldDefinition* field, LogicalFont* font, uint32_t colour)
    {
        RDOwnedParagraphElement<RDFieldElement> element(
            new RDFieldElement(field, RDFontColour(font, colour, false), RDFieldFormat()));
        element->addReference();
        EXPECT_EQ(paragraph.appendElement(std::move(element)), 0u);
    }

    reporttest::TestReport m_report;
    RDFormulaFieldDefinition* m_total = nullptr;
    RDFormulaFieldDefinition* m_name = nullptr;
};

// A shown top-level window for editors to sit in, and the driver that
// sends it keys and clicks.
class RichTextWindow {
public:
    RichTextWindow()
    {
        m_previousSource = SetEventSource(&driver);
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = u"LumoraRichTextTestParent";
        RegisterClassExW(&windowClass);
        window = CreateWindowExW(0, u"LumoraRichTextTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300, nullptr,
            nullptr, nullptr, nullptr);
    }
    ~RichTextWindow()
    {
        SetEventSource(m_previousSource);
        DestroyWindow(window);
        CWnd::DeleteTempMap();
    }
    RichTextWindow(const RichTextWindow&) = delete;
    RichTextWindow& operator=(const RichTextWindow&) = delete;

    // Handles what waits, offering each message to the window objects first.
    void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CWnd::WalkPreTranslateTree(msg))
                DispatchMessageW(&msg);
    }
    void key(int virtualKey, bool shift = false, bool control = false)
    {
        driver.key(virtualKey, shift, control);
        pump();
    }
    void type(const std::u16string& value)
    {
        driver.type(value);
        pump();
    }
    void clickAt(POINT point)
    {
        driver.clickAt(point);
        pump();
    }

    InputDriver driver;
    HWND window = nullptr;

private:
    EventSource* m_previousSource = nullptr;
};

} // namespace richtexttest
