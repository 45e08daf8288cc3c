#pragma once
// Text objects in a new report: its printer, font manager and first
// sections come from the report's own set-up, their layouts from the
// complex-script formatter.
#include "formatting/textlayout/TextLayoutInstallation.h"
#include "foundation/printers/Printer.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextObject.h"
#include "report/sections/RDArea.h"
#include "tests/objects/text/TextTestSupport.h"

namespace texttest {

class TextObjectTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        // Text objects lay out through page formatting's formatter.
        InstallFormattingTextLayout();
        ASSERT_EQ(m_report.definition->initNew(nullptr, true, true), Status::Ok);
        m_section = m_report.definition->getSections().section(0);
        ASSERT_NE(m_section, nullptr);
    }
    // A text object of the section with `value`, placed in it.
    RDTextObject* textObject(const char16_t* value, LogicalFont* withFont = nullptr, uint32_t colour = 0)
    {
        RDTextObject* object = nullptr;
        EXPECT_EQ(CreateTextObject(object, m_section, CString(value), withFont ? withFont : font(), colour), 0u);
        if (object) {
            object->setSize(SIZE{2880, 1440});
            m_section->addObject(object);
        }
        return object;
    }
    static std::vector<std::u16string> paragraphTexts(const RDTextObject& object)
    {
        std::vector<std::u16string> result;
        for (int32_t p = 0; p < object.getParagraphCount(); ++p) {
            CString value;
            const RDParagraph* paragraph = object.getParagraph(p);
            for (int32_t e = 0; e < paragraph->getElementCount(); ++e)
                value += paragraph->getElement(e)->getText();
            result.push_back(text(value));
        }
        return result;
    }

    RDSection* m_section = nullptr;
};

} // namespace texttest
