#pragma once
// Report objects with the answers a test needs: a kind, a baseline and a
// border that widens the outer bounds. They are saved in the form of the
// box kind of the test doubles (ObjectFormatsDouble.h) and read back as it.
#include "fields/definitions/RDFieldDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/sections/RDSection.h"
#include "foundation/records/CSRecordArchive.h"

namespace reporttest {

class TestObject : public RDReportObject {
public:
    enum class Kind { plain, field, text, line, box, fieldHeading };

    TestObject(RDSection* section, const RECT& bounds, Kind kind = Kind::plain,
        int32_t baseline = RDReportObject::NoPosition)
        : RDReportObject(section), m_kind(kind), m_baseline(baseline)
    {
        setBounds(bounds);
    }

    bool isFieldObject() const override { return m_kind == Kind::field; }
    bool isTextObject() const override { return m_kind == Kind::text; }
    bool isLineObject() const override { return m_kind == Kind::line; }
    bool isBoxObject() const override { return m_kind == Kind::box; }
    bool isFieldHeadingObject() const override { return m_kind == Kind::fieldHeading; }
    bool extendsToBottomOfSection() const override { return m_extendToBottom; }
    bool getPlainText(CString& text) const override
    {
        text = m_text;
        return isTextObject();
    }
    void setText(const CString& text) { m_text = text; }
    // Field and text objects show their text in a font they keep (not
    // counted, not saved).
    LogicalFont* getTextFont() const override { return m_font; }
    uint32_t changeTextFont(LogicalFont* font) override
    {
        if (!isFieldObject() && !isTextObject())
            return RDReportObject::changeTextFont(font);
        m_font = font;
        return 0;
    }
    void fontChanged() override { ++fontNotices; }
    void setExtendToBottomOfSection(bool extend) override { m_extendToBottom = isDrawingObject() && extend; }
    RDFieldDefinition* getFieldDefinition() const override { return m_field; }
    bool getBaseline(int32_t& offset) const override
    {
        offset = m_baseline;
        return m_baseline != RDReportObject::NoPosition;
    }
    RECT getOuterBounds() const override
    {
        RECT bounds = getBounds();
        return RECT{bounds.left - m_border, bounds.top - m_border, bounds.right + m_border, bounds.bottom + m_border};
    }

    uint16_t getRecordTag() const override { return RDReportObjectKinds::BoxRecord; }
    uint32_t storeRecord(CSRecordArchive& archive) override
    {
        if (uint32_t status = archive.beginRecord(RDReportObjectKinds::BoxRecord, 0x700, 4))
            return status;
        if (uint32_t status = RDReportObject::storeRecord(archive))
            return status;
        return archive.endRecord();
    }

    RDSection* getEndSection() const override { return isDrawingObject() ? m_endSection : nullptr; }
    void setEndSection(RDSection* section) override { m_endSection = section; }
    void objectMoved() override { ++movedNotices; }

    void setBorder(int32_t border) { m_border = border; }
    void setField(RDFieldDefinition* field) { m_field = field; }
    // How often the object heard it was moved, respectively that its font
    // changed.
    int32_t movedNotices = 0;
    int32_t fontNotices = 0;

private:
    Kind m_kind;
    int32_t m_baseline;
    bool m_extendToBottom = false;
    CString m_text;
    int32_t m_border = 0;
    RDFieldDefinition* m_field = nullptr;
    RDSection* m_endSection = nullptr;
    LogicalFont* m_font = nullptr;
};

// Places a new object in the section, which owns it.
inline TestObject* place(RDSection* section, const RECT& bounds, TestObject::Kind kind = TestObject::Kind::plain,
    int32_t baseline = RDReportObject::NoPosition)
{
    auto* object = new TestObject(section, bounds, kind, baseline);
    section->addObject(object);
    return object;
}

} // namespace reporttest
