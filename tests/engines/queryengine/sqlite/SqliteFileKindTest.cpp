// A database or query file that is no regular file is refused at once with
// its kind: before, SQLite's open of a FIFO, or the query file's, waited for
// a writer for ever, and a device was read as a file.
#include "engines/queryengine/sqlite/SqliteDatabase.h"
#include "engines/queryengine/sqlite/SqliteQueryFile.h"

#include "engines/queryengine/QueryEngineResults.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace sqlitetest;

namespace {

// Runs `open` on a thread of its own; a wait longer than seconds fails the
// test, and a writer opening the FIFO then lets the waiting open go on.
HRESULT withinSeconds(const std::string& fifo, const std::function<HRESULT()>& open)
{
    std::future<HRESULT> result = std::async(std::launch::async, open);
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the open waited";
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        const HRESULT late = result.get();
        if (writer >= 0)
            ::close(writer);
        return late;
    }
    return result.get();
}

TEST(SqliteFileKindTest, AFifoADeviceOrAFolderIsRefusedWithoutWaiting)
{
    TemporaryFolder folder;
    const std::string fifo = (folder.path() / "sales.db").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* kind;
    } files[] = {
        {fifo, "a FIFO"},
        {"/dev/zero", "a device"},
        {folder.path().string(), "a folder"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.path);
        const std::u16string path = FromUtf8(file.path);
        const std::u16string told = u"not a regular file but " + FromUtf8(file.kind) + u".";
        for (const bool writable : {false, true}) {
            std::shared_ptr<SqliteDatabase> database;
            std::u16string failure;
            EXPECT_EQ(withinSeconds(fifo, [&] { return SqliteDatabase::open(path, writable, database, failure); }),
                QE_E_LOGON_REQUIRED);
            EXPECT_FALSE(database);
            EXPECT_EQ(failure, path + u" is " + FromUtf8(file.kind) + u", not a database file.");
        }
        std::u16string text;
        std::u16string failure;
        EXPECT_EQ(withinSeconds(fifo, [&] { return ReadSqliteQueryFileText(path, text, failure); }), E_ACCESSDENIED);
        EXPECT_EQ(failure, u"The file " + path + u" is " + told);
        EXPECT_TRUE(text.empty());
    }
}

} // namespace
