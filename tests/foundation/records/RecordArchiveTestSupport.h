#pragma once
// Shared by the record archive tests: archives of each kind over memory
// files, the bytes they wrote, and a private temporary folder and registry
// so the compressed body and the document key never touch the machine.
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/DSDataSourceArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "foundation/records/RDReportFileArchive.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace recordtest {

using Bytes = std::vector<uint8_t>;

enum class Kind { plain, reportFile, dataSource, page };

constexpr uint16_t PlainVersion = 0x300;

inline std::unique_ptr<CSRecordArchive> makeArchive(Kind kind, CSFileBase* file)
{
    switch (kind) {
    case Kind::reportFile:
        return std::make_unique<RDReportFileArchive>(file);
    case Kind::dataSource:
        return std::make_unique<DSDataSourceArchive>(file, PlainVersion, 0x1001);
    case Kind::page:
        return std::make_unique<PFEncapsulatedPageArchive>(file);
    case Kind::plain:
        break;
    }
    return std::make_unique<CSRecordArchive>(file, PlainVersion, 0);
}

// An archive writing into a memory file that the archive owns.
struct Writer {
    explicit Writer(Kind kind) : file(new CSMemFile(1 << 16)), archive(makeArchive(kind, file)) {}

    Bytes bytes()
    {
        EXPECT_EQ(archive->flush(), Status::Ok);
        const BYTE* data = file->data();
        return data ? Bytes(data, data + file->getLength()) : Bytes();
    }

    CSMemFile* file;
    std::unique_ptr<CSRecordArchive> archive;
};

// An archive reading `bytes` from a memory file it owns.
inline std::unique_ptr<CSRecordArchive> reader(Kind kind, const Bytes& bytes)
{
    auto* file = new CSMemFile(1 << 16);
    if (!bytes.empty()) {
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    }
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    return makeArchive(kind, file);
}

inline uint32_t currentErrorCode()
{
    return GetCurrentError().getCode();
}

class RecordArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_tmpdir{"TMPDIR", m_folder.path().c_str()};
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", m_folder.path().c_str()};
};

} // namespace recordtest
