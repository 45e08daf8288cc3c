// The query file's text as the data interface reads it: UTF-8 only, within
// its size, and a clear status for what is missing or cannot be read.
#include "database/queryfiles/QueryFileReader.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class QueryFileReaderTest : public ::testing::Test {
protected:
    void TearDown() override { ClearCurrentError(); }
    // The stream is a temporary that closes at the end of its statement, so the bytes are on file
    // before the path is returned. Binary mode keeps them as given.
    CString write(const char* name, const std::string& bytes)
    {
        std::ofstream(m_folder.path() / name, std::ios::binary) << bytes;
        return CString(FromUtf8((m_folder.path() / name).string()));
    }

    TestModule m_module;
    TemporaryFolder m_folder;
};

TEST_F(QueryFileReaderTest, ReadsUtf8TextWithoutItsByteOrderMark)
{
    CString text;
    // The three leading bytes are the mark and must not reach the text; C3 A9 is one character and
    // comes back as the single unit 00E9.
    ASSERT_EQ(OpenQueryObject(write("a.qry", "\xEF\xBB\xBF#lumora-query 1\nName: Caf\xC3\xA9\n"), text), Status::Ok);
    EXPECT_EQ(text, CString(u"#lumora-query 1\nName: Caf\u00E9\n"));
}

TEST_F(QueryFileReaderTest, RefusesWhatIsMissingUnreadableTooLargeOrNotText)
{
    std::filesystem::create_directory(m_folder.path() / "folder.qry");
    // "under a file" asks for a path that goes through a regular file as if it were a folder. The
    // byte E9 opens a longer UTF-8 sequence that never continues. The length 3 is given because a
    // plain literal would end at its zero byte. The large file is one byte over the limit.
    const struct {
        const char* why;
        CString path;
        uint32_t status;
    } cases[] = {
        {"missing", CString(FromUtf8((m_folder.path() / "none.qry").string())), Status::FileNotFound},
        {"under a file", write("plain", "x") + u"/a.qry", Status::FileNotFound},
        {"not UTF-8", write("latin.qry", "caf\xE9"), Status::NotSupported},
        {"zero byte", write("zero.qry", std::string("a\0b", 3)), Status::NotSupported},
        {"too large", write("big.qry", std::string(MaximumQueryFileBytes + 1, 'x')), Status::NotSupported},
    };
    for (const auto& bad : cases) {
        // Starts out filled, so the emptiness check proves that a refused read clears it.
        CString text = u"left over";
        EXPECT_EQ(OpenQueryObject(bad.path, text), bad.status) << bad.why;
        EXPECT_TRUE(text.IsEmpty()) << bad.why;
    }
    CString text;
    // Opening a folder must fail, but which status it gives is left open.
    EXPECT_NE(OpenQueryObject(CString(FromUtf8((m_folder.path() / "folder.qry").string())), text), Status::Ok);
}

} // namespace
