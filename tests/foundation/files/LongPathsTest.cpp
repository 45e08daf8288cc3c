/*
 * Checks path expansion on a real file in a temporary folder, through a caller's buffer and
 * through a CString changed in place. A return value tells success, a short buffer and failure
 * apart, and the last two leave the buffer as it was.
 */
#include "foundation/files/LongPaths.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class LongPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_file = m_folder.path() / "Quarterly Report.rpt";
        std::ofstream(m_file) << "x";
        m_path = CString::FromUtf8(m_file.string());
    }

    TemporaryFolder m_folder;
    std::filesystem::path m_file;
    CString m_path;
};

TEST_F(LongPathsTest, AnExistingPathIsItsOwnLongForm)
{
    // On success the result leaves out the terminating zero, though the buffer must have room for
    // it, hence length + 1.
    uint32_t length = static_cast<uint32_t>(m_path.GetLength());
    std::u16string buffer(length + 1, u'#');
    EXPECT_EQ(GetLongPath(m_path, buffer.data(), length + 1), length);
    EXPECT_EQ(std::u16string(buffer.c_str()), m_path.str());

    CString text = m_path;
    GetLongPathText(text);
    EXPECT_EQ(text, m_path);

    CString folder = CString::FromUtf8(m_folder.path().string());
    GetLongPathText(folder);
    EXPECT_EQ(folder.ToUtf8(), m_folder.path().string());
}

TEST_F(LongPathsTest, AShortBufferGetsNothingAndTheSizeNeeded)
{
    uint32_t length = static_cast<uint32_t>(m_path.GetLength());
    // The largest size tried, length, lacks room for just the terminator. The answer is then
    // length + 1, one more than a successful call gives, so a caller can tell the two apart.
    for (uint32_t size : {0u, 1u, length}) {
        SCOPED_TRACE(size);
        std::u16string buffer(length + 1, u'#');
        EXPECT_EQ(GetLongPath(m_path, size ? buffer.data() : nullptr, size), length + 1);
        EXPECT_EQ(buffer, std::u16string(length + 1, u'#'));
    }
}

TEST_F(LongPathsTest, AMissingPathFailsAndTheTextIsKept)
{
    CString missing = CString::FromUtf8((m_folder.path() / "gone.rpt").string());
    char16_t buffer[512] = {u'#'};
    EXPECT_EQ(GetLongPath(missing, buffer, 512), 0u);
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(GetLongPath(nullptr, buffer, 512), 0u);
    EXPECT_EQ(GetLongPath(u"", buffer, 512), 0u);

    CString text = missing;
    GetLongPathText(text);
    EXPECT_EQ(text, missing);
}

} // namespace
