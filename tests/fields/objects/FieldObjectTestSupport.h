#pragma once
// What the field object tests share: a report with default area pairs, a
// font manager measuring on a display context, the detail section, field
// objects placed in it, and record round trips of objects through the
// section's reader.
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/fonts/FontTestSupport.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>

namespace fieldobjecttest {

using reporttest::ArchiveKind;
using reporttest::Bytes;

class FieldObjectTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        reporttest::ReportTest::SetUp();
        ASSERT_NE(RDFieldObjectFormatServices::get(), nullptr) << "the formats install the field object services";
        ASSERT_NE(RDReportObjectKinds::makerForRecord(RDFieldObject::RecordTag), nullptr);
        m_report.definition->setFontManager(std::make_unique<FontManager>(&m_printer));
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
    }

    LogicalFont* font(int32_t twips = 200)
    {
        return m_report.definition->getFontManager()->getFont(CString(u"Liberation Sans"), 0x20, 2, twips, 0, 0, 0,
            400);
    }

    // A field object of `field` in `section` (the detail section when
    // none), 1440 by 240 twips at (100, 200).
    RDFieldObject* place(RDFieldDefinition* field, RDSection* section = nullptr)
    {
        RDSection* target = section ? section : m_detail;
        auto* object = new RDFieldObject(target, field, 100, 200, nullptr, font(), 0x000080, true);
        object->setSize(SIZE{1440, 240});
        target->addObject(object);
        return object;
    }

    RDFontColour& fontColourOf(RDFieldObject& object)
    {
        return *dynamic_cast<RDFontColour*>(object.getDesignFontColour());
    }
    RDFieldFormat& fieldFormatOf(RDFieldObject& object)
    {
        return *dynamic_cast<RDFieldFormat*>(object.getDesignFieldFormat());
    }

    // The object as the section writes it, followed by a sentinel.
    Bytes save(RDReportObject& object)
    {
        return reporttest::writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
            uint32_t status = object.store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
    }

    // The object read back into the detail section (not added to it); the
    // reader must stop at the sentinel.
    std::unique_ptr<RDFieldObject> load(const Bytes& bytes, uint32_t expected = 0)
    {
        auto reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, bytes);
        RDReportObject* made = nullptr;
        EXPECT_EQ(createObjectFromRecord(*reader, m_detail, made), expected);
        if (expected == 0)
            reporttest::expectSentinel(*reader);
        auto* object = dynamic_cast<RDFieldObject*>(made);
        EXPECT_EQ(object != nullptr, expected == 0);
        return std::unique_ptr<RDFieldObject>(object);
    }

    // Before the report, whose font manager measures with it.
    fonttest::DisplayPrinter m_printer;
    reporttest::TestReport m_report;
    RDSection* m_detail = nullptr;
};

} // namespace fieldobjecttest
