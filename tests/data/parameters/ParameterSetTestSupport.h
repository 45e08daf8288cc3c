#pragma once
// What the parameter-set tests share: a main report with subreports, each
// document with a definition and a field manager, parameter fields made
// in use, values, and record archives over memory whose current document
// is the main report.
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSReportParameters.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace paramtest {

using Value = DSPromptingVarValue::Value;
using Bytes = std::vector<uint8_t>;
using Field = RDPromptingVarFieldDefinition;

inline Value number(double amount)
{
    Value value;
    value.isNull = false;
    value.number = amount;
    return value;
}

inline Value text(const char16_t* characters)
{
    Value value;
    value.isNull = false;
    value.text = characters;
    return value;
}

inline RDFieldManager* fieldsOf(RDReportDocument* document)
{
    return dynamic_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
}

// A main report with `subreports` subreport documents.
class Report {
public:
    explicit Report(int subreports = 0)
    {
        main = new RDReportDocument;
        equip(main);
        for (int index = 0; index < subreports; ++index) {
            auto* child = new RDReportDocument(main, 0);
            equip(child);
            subs.push_back(child);
        }
    }
    ~Report() { delete main; }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // A used parameter field of `document` (the main report when none).
    Field* parameter(RDReportDocument* document, const char16_t* name, uint16_t id, int32_t type = 6,
        int32_t kind = Field::DiscreteKind, bool multiple = false)
    {
        RDFieldManager* fields = fieldsOf(document ? document : main);
        auto* made = new Field(fields, name, id, type);
        made->setDiscreteOrRangeKind(kind == Field::DiscreteKind, kind == Field::RangeKind,
            kind == Field::DiscreteAndRangeKind);
        made->setEnableMultipleValues(multiple ? 1 : 0);
        EXPECT_TRUE(fields->addField(made));
        made->addUse();
        return made;
    }

    RDReportDocument* main;
    std::vector<RDReportDocument*> subs;

private:
    static void equip(RDReportDocument* document)
    {
        auto* definition = new RDReportDefinition(document);
        document->setReportDefinition(definition);
        definition->setFieldManager(new RDFieldManager(definition));
    }
};

// Bytes written by `write` in an archive whose current document is
// `document`.
inline Bytes written(RDReportDocument* document, const std::function<uint32_t(CSRecordArchive&)>& write)
{
    auto* file = new CSMemFile(1 << 12);
    CSRecordArchive archive(file, 0x700, 0);
    archive.setDocument(&document->getArchiveState());
    EXPECT_EQ(write(archive), Status::Ok);
    EXPECT_EQ(archive.flush(), Status::Ok);
    return Bytes(file->data(), file->data() + file->getLength());
}

// The status of `read` over `bytes` in an archive of `document`.
inline uint32_t readBack(RDReportDocument* document, const Bytes& bytes,
    const std::function<uint32_t(CSRecordArchive&)>& read)
{
    auto* file = new CSMemFile(1 << 12);
    EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    CSRecordArchive archive(file, 0x700, 0);
    archive.setDocument(&document->getArchiveState());
    return read(archive);
}

// One record written by hand: `body` after the header of `tag` and
// `version` with a length of `lengthSize` bytes.
inline void handRecord(CSRecordArchive& archive, uint16_t tag, uint16_t version, uint16_t lengthSize,
    const std::function<void(CSRecordArchive&)>& body)
{
    EXPECT_EQ(archive.beginRecord(tag, version, lengthSize), Status::Ok);
    body(archive);
    EXPECT_EQ(archive.endRecord(), Status::Ok);
}

// A memory file with a legacy archive of `document` written by `write`,
// read back by `read`.
class LegacyArchiveBytes {
public:
    LegacyArchiveBytes(RDReportDocument* document, const std::function<uint32_t(CSArchive&)>& write)
        : m_document(document)
    {
        CSArchive archive(&m_file, CArchive::store, 4096);
        archive.m_pDocument = document;
        EXPECT_EQ(write(archive), Status::Ok);
        archive.Close();
    }
    uint32_t read(const std::function<uint32_t(CSArchive&)>& read)
    {
        EXPECT_EQ(m_file.seekToBegin(), Status::Ok);
        CSArchive archive(&m_file, CArchive::load, 4096);
        archive.m_pDocument = m_document;
        const uint32_t status = read(archive);
        archive.Abort();
        return status;
    }

private:
    RDReportDocument* m_document;
    CSMemFile m_file;
};

} // namespace paramtest
