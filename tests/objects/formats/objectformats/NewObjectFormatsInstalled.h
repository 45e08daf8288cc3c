/*
 * Fills one object format and one border, then answers lookups with them for as long as the object
 * lives. The constructor publishes the object through a static pointer and puts a static pair of
 * lookup functions in as the source; those functions get nothing but a value type, so the pointer
 * is how they find the values. The destructor puts the former source back before it clears the
 * pointer. There is one pointer for the class, so one object at a time is the rule.
 * expectFormatsOf is the checking half and compares an object with either these values or freshly
 * built formats.
 */
#pragma once
// Formats a test gives new field objects of one value type (currency unless
// told), installed as the new object formats for the test's life; other
// value types get none, so their
// objects keep the formats they are made with. Each value differs from what
// a format is made with.
#include "objects/formats/objectformats/NewObjectFormats.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"

#include <gtest/gtest.h>

class NewObjectFormatsInstalled {
public:
    explicit NewObjectFormatsInstalled(int32_t valueType = RDFieldDefinitionInterface::CurrencyType)
        : m_valueType(valueType)
    {
        m_objectFormat.setKeepObjectTogether(0);
        m_objectFormat.setCanGrowFlag(1);
        m_objectFormat.setCloseAtPageBreak(1);
        // Left and bottom only: the top keeps its default, so the check can tell that sides are
        // taken one by one.
        m_border.setLineStyle(RDAdornmentTypeInterface::Left, RDAdornmentTypeInterface::DoubleLine);
        m_border.setLineStyle(RDAdornmentTypeInterface::Bottom, RDAdornmentTypeInterface::DoubleLine);
        m_border.setDropShadow(true);
        m_border.setBorderLineColour(0xFFu);
        m_border.setBackgroundColour(0xFF00u);
        // The pointer is set before the source goes in, so a lookup through the source already
        // finds its object.
        s_installed = this;
        m_previous = NewObjectFormats::installSource(&s_source);
    }
    ~NewObjectFormatsInstalled()
    {
        (void)NewObjectFormats::installSource(m_previous);
        s_installed = nullptr;
    }
    // A copy's destructor would clear the pointer and put the former source back a second time.
    NewObjectFormatsInstalled(const NewObjectFormatsInstalled&) = delete;
    NewObjectFormatsInstalled& operator=(const NewObjectFormatsInstalled&) = delete;

    // `object` shows the installed formats (`taken`) or a new format's values.
    static void expectFormatsOf(const RDReportObject& object, bool taken)
    {
        const auto* format = dynamic_cast<const RDReportObjectFormat*>(object.getDesignObjectFormat());
        const RDAdornmentTypeInterface* border = object.getDesignAdornmentType();
        // A failed assertion leaves this helper only; the calling test goes on.
        ASSERT_NE(format, nullptr);
        ASSERT_NE(border, nullptr);
        const RDReportObjectFormat plain;
        const RDAdornmentType plainBorder;
        EXPECT_EQ(format->getKeepObjectTogether(), taken ? 0 : plain.getKeepObjectTogether());
        EXPECT_EQ(format->getCanGrow(), taken ? 1 : plain.getCanGrow());
        EXPECT_EQ(format->getCloseAtPageBreak(), taken ? 1 : plain.getCloseAtPageBreak());
        for (auto side : {RDAdornmentTypeInterface::Left, RDAdornmentTypeInterface::Bottom})
            EXPECT_EQ(border->getLineStyle(side),
                taken ? RDAdornmentTypeInterface::DoubleLine : plainBorder.getLineStyle(side));
        EXPECT_EQ(border->getLineStyle(RDAdornmentTypeInterface::Top),
            plainBorder.getLineStyle(RDAdornmentTypeInterface::Top));
        EXPECT_EQ(border->hasDropShadow(), taken || plainBorder.hasDropShadow());
        EXPECT_EQ(border->getBorderLineColour(), taken ? 0xFFu : plainBorder.getBorderLineColour());
        EXPECT_EQ(border->getBackgroundColour(), taken ? 0xFF00u : plainBorder.getBackgroundColour());
    }

private:
    static const RDReportObjectFormatInterface* objectFormatOf(int32_t valueType)
    {
        // The address is that of a member, so it holds no longer than this object; nullptr means
        // no format for the value type.
        return s_installed && valueType == s_installed->m_valueType ? &s_installed->m_objectFormat : nullptr;
    }
    static const RDAdornmentTypeInterface* borderOf(int32_t valueType)
    {
        return s_installed && valueType == s_installed->m_valueType ? &s_installed->m_border : nullptr;
    }

    int32_t m_valueType;
    RDReportObjectFormat m_objectFormat;
    RDAdornmentType m_border;
    const NewObjectFormats::Source* m_previous = nullptr;
    static inline NewObjectFormatsInstalled* s_installed = nullptr;
    static inline const NewObjectFormats::Source s_source{objectFormatOf, borderOf};
};
