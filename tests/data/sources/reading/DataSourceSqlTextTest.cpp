// The SQL a data source's query would send, as one text: each statement
// followed by an empty line; a reading's failure passes through with the
// text left empty.
#include "data/sources/source/DSDataSource.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/data/sources/source/DataSourceTestDoubles.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A reading whose query has the statements it is given.
class SqlTextReading : public TestReading {
public:
    // Appends to the list and does not clear it, so what the caller already had stays in front.
    // With `failure` set nothing is appended, even when statements are present.
    [[nodiscard]] uint32_t getSqlStatements(std::vector<CString>& out) override
    {
        if (failure)
            return ReportError(failure);
        out.insert(out.end(), statements.begin(), statements.end());
        return Status::Ok;
    }
    std::vector<CString> statements;
    uint32_t failure = 0;
};

class DataSourceSqlTextTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    TestModule m_module;
};

TEST_F(DataSourceSqlTextTest, EachStatementIsFollowedByAnEmptyLine)
{
    struct Case {
        std::vector<CString> statements;
        std::u16string text;
    };
    const std::vector<Case> cases{
        {{}, u""},
        {{CString(u"SELECT a FROM t")}, u"SELECT a FROM t\r\n\r\n"},
        {{CString(u"SELECT a FROM t"), CString(u"SELECT b FROM u")},
            u"SELECT a FROM t\r\n\r\nSELECT b FROM u\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        DSDataSource source(DSDataSourceBase::KindDataSource, nullptr, nullptr);
        auto reading = std::make_unique<SqlTextReading>();
        reading->statements = c.statements;
        source.setReading(std::move(reading));
        // The text starts non-empty so that the case without statements is a real check: the call
        // has to clear it there, and to replace it rather than append in the others.
        CString text(u"left over");
        ASSERT_EQ(source.getSqlQueryText(text), Status::Ok);
        EXPECT_EQ(std::u16string(text.view()), c.text);
        std::vector<CString> listed{CString(u"before")};
        ASSERT_EQ(source.getSqlQueryStatements(listed), Status::Ok);
        // Unlike the text form above, the list form keeps what it was given: for two statements
        // the size is 1 + 2 = 3.
        ASSERT_EQ(listed.size(), 1 + c.statements.size()) << "appended to what the list held";
        EXPECT_EQ(listed.front(), CString(u"before"));
    }
}

TEST_F(DataSourceSqlTextTest, AFailureLeavesTheTextEmptyAndWithoutAReadingThereIsNone)
{
    DSDataSource source(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    CString text(u"left over");
    ASSERT_EQ(source.getSqlQueryText(text), Status::Ok);
    EXPECT_TRUE(text.IsEmpty()) << "no reading, no query";

    auto reading = std::make_unique<SqlTextReading>();
    // A statement is given along with the failure, so an empty text can only come from the failure
    // and not from an empty query.
    reading->statements = {CString(u"SELECT 1")};
    reading->failure = Status::NotSupported;
    source.setReading(std::move(reading));
    // Filled again, because the first call has already emptied the text and the check after the
    // second would otherwise prove nothing.
    text = CString(u"left over");
    EXPECT_EQ(source.getSqlQueryText(text), Status::NotSupported);
    EXPECT_TRUE(text.IsEmpty());
    // The reading went through ReportError, so its error is cleared here rather than left behind
    // for what runs next.
    ClearCurrentError();
}

} // namespace
