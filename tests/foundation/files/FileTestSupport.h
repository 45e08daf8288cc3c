#pragma once
// What the file tests share: a module (for the current error and the string
// table), a fresh folder that is also the engine's temporary folder, and
// file objects that fail on purpose.
#include "foundation/files/CSMemFile.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace filetest {

// The code at the head of the current error, 0 when there is none.
inline uint32_t currentErrorCode()
{
    return GetCurrentError().getCode();
}

inline CString pathText(const std::filesystem::path& path)
{
    return CString::FromUtf8(path.string());
}

inline std::vector<uint8_t> readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Bytes 0, 1, 2 ... 250, 0, 1 ...: a pattern whose period does not divide
// the window size, so a byte from the wrong offset shows.
inline std::vector<uint8_t> patternBytes(size_t count, uint8_t seed = 0)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>((i + seed) % 251);
    return bytes;
}

inline std::vector<std::string> folderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A memory file whose n-th write (counting from 1) fails with a disk-full
// status, and every write after it when `failAfter` is set; 0 never fails.
class FailingMemFile : public CSMemFile {
public:
    explicit FailingMemFile(uint32_t failingWrite, bool failAfter = false)
        : m_failingWrite(failingWrite), m_failAfter(failAfter)
    {
    }

    uint32_t write(const void* buffer, uint32_t count) override
    {
        ++m_writes;
        const bool fails = m_failingWrite != 0 &&
                           (m_writes == m_failingWrite || (m_failAfter && m_writes > m_failingWrite));
        if (fails)
            return ReportError(Status::DiskFull);
        return CSMemFile::write(buffer, count);
    }

    uint32_t writes() const { return m_writes; }

private:
    uint32_t m_failingWrite;
    bool m_failAfter;
    uint32_t m_writes = 0;
};

// A test with the module attached, a clean current error and a fresh folder
// that TMPDIR names for the test's duration.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    const std::filesystem::path& folder() const { return m_folder.path(); }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_tmpdir{"TMPDIR", m_folder.path().c_str()};
};

} // namespace filetest
