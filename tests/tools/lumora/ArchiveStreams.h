#pragma once
// Archive streams written by the engine's own record archive, for the tests
// that read them back with the record tree printer or `lumora records`.
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/RDReportFileArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

inline constexpr uint16_t PlainVersion = 0x300;

// The bytes written to `file` once `archive` is flushed.
inline std::vector<uint8_t> archiveBytes(CSRecordArchive& archive, CSMemFile* file)
{
    EXPECT_EQ(archive.flush(), Status::Ok);
    const BYTE* data = file->data();
    return data ? std::vector<uint8_t>(data, data + file->getLength()) : std::vector<uint8_t>();
}

// The stream of a plain archive filled by `write`.
template <typename Write>
std::vector<uint8_t> plainArchive(Write write, bool scramble = false)
{
    auto* file = new CSMemFile(1 << 16);
    CSRecordArchive archive(file, PlainVersion, 0);
    archive.setScramble(scramble);
    write(archive);
    return archiveBytes(archive, file);
}

// The stream of a report file archive, its body filled by `write`.
template <typename Write>
std::vector<uint8_t> compressedArchive(Write write)
{
    auto* file = new CSMemFile(1 << 16);
    RDReportFileArchive archive(file);
    CSRecordArchiveDocument document;
    archive.setDocument(&document);
    EXPECT_EQ(archive.writeHeader(), Status::Ok);
    write(archive);
    EXPECT_EQ(archive.finishCompressedWrite(), Status::Ok);
    return archiveBytes(archive, file);
}
