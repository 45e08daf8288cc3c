#pragma once
// What the tests of formatted field and text objects share: a report with
// its detail section and font manager, a measuring port of one device unit
// per twip, field objects of fresh database fields, the design formats of
// an object, and a page archive read back record by record.
#include "fields/objects/RDFieldObject.h"
#include "formatting/objects/PFObjectRecordSettings.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/gdi/CDC.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace fieldpagetest {

class FieldPageTest : public fieldobjecttest::FieldObjectTest {
protected:
    void SetUp() override
    {
        fieldobjecttest::FieldObjectTest::SetUp();
        SetDisplayGeometry(1920, 1080, 1440);
        m_measuringDC = std::make_unique<CDC>();
        ASSERT_TRUE(m_measuringDC->CreateIC(u"DISPLAY", nullptr, nullptr, nullptr));
        SetDisplayGeometry(1920, 1080, 96);
        m_measuring = std::make_unique<CSPort>(m_measuringDC.get());
        SetObjectRecordSettings(&settings);
        SetTextualObjectsCanShrink(false);
    }
    void TearDown() override
    {
        SetObjectRecordSettings(nullptr);
        SetTextualObjectsCanShrink(false);
        m_measuring.reset();
        fieldobjecttest::FieldObjectTest::TearDown();
    }

    // A field object of a new database field of `valueType`, `size` twips
    // at (100, 200), its font realised on the measuring port.
    RDFieldObject* fieldObject(int32_t valueType, SIZE size = SIZE{1440, 240})
    {
        static int32_t serial = 0;
        RDFieldDefinition* field = m_report.addDatabaseField(u"orders",
            CString((u"column" + std::u16string(1, static_cast<char16_t>(u'a' + serial++ % 26))).c_str()), valueType);
        RDFieldObject* object = place(field);
        object->setSize(size);
        if (LogicalFont* shown = object->getFieldFont(); shown && shown->getHeight() == 0) {
            EXPECT_TRUE(shown->realize(*m_measuring));
        }
        return object;
    }
    RDReportObjectFormat& objectFormatOf(RDReportObject& object)
    {
        return *dynamic_cast<RDReportObjectFormat*>(
            const_cast<RDReportObjectFormatInterface*>(object.getObjectFormat()));
    }
    RDStringFieldFormat& stringFormatOf(RDFieldObject& object) { return fieldFormatOf(object).getStringFormat(); }
    int32_t lineHeightOf(RDFieldObject& object)
    {
        const LogicalFont* shown = object.getFieldFont();
        return shown ? shown->getHeight() + shown->getExternalLeading() : 0;
    }

    // The records `write` puts into a page archive, read back by `read`.
    void roundTrip(const std::function<uint32_t(CSRecordArchive&)>& write,
        const std::function<void(CSRecordArchive&, size_t bytes)>& read)
    {
        auto* file = new CSMemFile(1 << 12);
        PFEncapsulatedPageArchive writer(file);
        ASSERT_EQ(write(writer), 0u);
        ASSERT_EQ(writer.flush(), 0u);
        const size_t bytes = file->getLength();
        auto* copy = new CSMemFile(1 << 12);
        if (bytes) {
            ASSERT_EQ(copy->write(file->data(), static_cast<uint32_t>(bytes)), 0u);
        }
        ASSERT_EQ(copy->seekToBegin(), 0u);
        PFEncapsulatedPageArchive reader(copy);
        read(reader, bytes);
    }

    // Reads the common header of an object record; its geometry.
    static RECT readCommonPart(CSRecordArchive& reader, uint8_t& flags)
    {
        uint32_t index = 0;
        EXPECT_EQ(reader.readByte(flags), 0u);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(reader.readPackedWord(index), 0u);
        int32_t left = 0, top = 0, width = 0, height = 0;
        if (flags & 0x04) {
            EXPECT_EQ(reader.readPackedLong(left), 0u);
            EXPECT_EQ(reader.readPackedLong(top), 0u);
            EXPECT_EQ(reader.readPackedLong(width), 0u);
            EXPECT_EQ(reader.readPackedLong(height), 0u);
        }
        return RECT{left, top, left + width, top + height};
    }

    PFObjectRecordSettings settings;
    std::unique_ptr<CDC> m_measuringDC;
    std::unique_ptr<CSPort> m_measuring;
    PFPageStartInfo thisPage;
    PFPageStartInfo nextPage;
};

} // namespace fieldpagetest
