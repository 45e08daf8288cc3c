// The result word of a verification from the engine's answers, as an
// in-memory engine gives them: each answer's bits, the option handed to the
// engine, and the words of failed opens and verifications.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"

#include <memory>

namespace {

// Runs verifyDatabase on a data interface of its own, without a report document. Tests script the
// answer of the table Orders, or the connection's results, then check the returned status, the
// flag word and how often the engine was asked.
class VerifyResultFlags : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        // The raw pointer is taken over here, so the interface is freed by the reset in TearDown.
        m_report.reset(made);
        m_connection = makeConnection();
        m_table = m_connection->addTableNamed(u"Orders");
        m_table->addField(u"Id", 4, 4);
        ASSERT_EQ(m_report->addTable(m_table), Status::Ok);
    }
    void TearDown() override
    {
        // The report goes before the base fixture is torn down, in reverse of SetUp, as its table
        // came from a connection made by that fixture.
        m_report.reset();
        MemoryEngineFixture::TearDown();
    }
    uint32_t verify(uint32_t& flags, const DBDataInterface::VerifyOptions& options = quiet())
    {
        uint16_t changed = 0;
        return m_report->verifyDatabase(options, flags, changed);
    }
    // Options for a run without boxes or questions, so that a test does not wait for a user. Tests
    // take a copy and change the one option they are about.
    static DBDataInterface::VerifyOptions quiet()
    {
        DBDataInterface::VerifyOptions options;
        options.silent = true;
        options.noQuestions = true;
        return options;
    }

    std::unique_ptr<DBDataInterface> m_report;
    MemoryConnection* m_connection = nullptr;
    MemoryTable* m_table = nullptr;
};

struct AnswerBits {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    // Its five values are, in order, the result code, the table word, the field word, the
    // parameter word and a fifth answer that counts when it is not 0.
    MemoryTable::VerifyAnswer answer;
    uint32_t flags;
};

class EngineAnswers : public VerifyResultFlags, public ::testing::WithParamInterface<AnswerBits> {};

TEST_P(EngineAnswers, SetTheirBits)
{
    m_table->answerVerify(GetParam().answer);
    uint32_t flags = 0;
    ASSERT_EQ(verify(flags), 0u);
    EXPECT_EQ(flags, GetParam().flags);
    // One verification asks the engine about the table exactly once, whatever the answer.
    EXPECT_EQ(m_table->verifyCalls(), 1);
}

// The same bit means different things by word: 0x10 is a change in the table word and an addition
// in the field and parameter words. In ParameterAndField, 0x8 in the field word gives
// VerifyFieldsChanged and 0x2 in the parameter word gives VerifyFieldsRemoved, so the result is
// both bits together.
INSTANTIATE_TEST_SUITE_P(EachAnswer, EngineAnswers,
    ::testing::Values(AnswerBits{"Nothing", {}, 0},
        AnswerBits{"TableGone", {S_OK, 0x2, 0, 0, 0}, DBDataInterface::VerifyTableGoneOrFailed},
        AnswerBits{"TableChanged", {S_OK, 0x4, 0, 0, 0}, DBDataInterface::VerifyAliasOrTableChanged},
        AnswerBits{"TableChangedOtherwise", {S_OK, 0x10, 0, 0, 0}, DBDataInterface::VerifyAliasOrTableChanged},
        AnswerBits{"TableWordOtherBit", {S_OK, 0x1, 0, 0, 0}, 0},
        AnswerBits{"FifthAnswer", {S_OK, 0, 0, 0, 7}, DBDataInterface::VerifyEngineNotice},
        AnswerBits{"FieldRemoved", {S_OK, 0, 0x1, 0, 0}, DBDataInterface::VerifyFieldsRemoved},
        AnswerBits{"FieldSecondBit", {S_OK, 0, 0x2, 0, 0}, DBDataInterface::VerifyFieldsRemoved},
        AnswerBits{"FieldRetyped", {S_OK, 0, 0x4, 0, 0}, DBDataInterface::VerifyFieldsChanged},
        AnswerBits{"FieldResized", {S_OK, 0, 0x8, 0, 0}, DBDataInterface::VerifyFieldsChanged},
        AnswerBits{"FieldAdded", {S_OK, 0, 0x10, 0, 0}, DBDataInterface::VerifyFieldsChanged},
        AnswerBits{"ParameterAdded", {S_OK, 0, 0, 0x10, 0}, DBDataInterface::VerifyFieldsChanged},
        AnswerBits{"ParameterRemoved", {S_OK, 0, 0, 0x1, 0}, DBDataInterface::VerifyFieldsRemoved},
        AnswerBits{"ParameterAndField", {S_OK, 0, 0x8, 0x2, 0},
            DBDataInterface::VerifyFieldsRemoved | DBDataInterface::VerifyFieldsChanged}),
    [](const ::testing::TestParamInfo<AnswerBits>& info) { return std::string(info.param.name); });

TEST_F(VerifyResultFlags, AFailedVerificationSetsTheFirstBitAndEndsWithTheMappedCode)
{
    m_table->answerVerify({E_FAIL, 0, 0, 0, 0});
    MemoryTable* second = m_connection->addTableNamed(u"Lines");
    ASSERT_EQ(m_report->addTable(second), Status::Ok);
    // Starts with a bit that the verification does not set, to show that a failed table adds its
    // bit to the word and keeps what was there.
    uint32_t flags = 0x100;
    EXPECT_NE(verify(flags), 0u);
    EXPECT_EQ(flags, 0x100u | DBDataInterface::VerifyTableGoneOrFailed);
    // The failure of the first table ends the run, so the second is not asked.
    EXPECT_EQ(second->verifyCalls(), 0);
}

TEST_F(VerifyResultFlags, TheFieldCheckIsAskedForUnlessSkipped)
{
    uint32_t flags = 0;
    ASSERT_EQ(verify(flags), 0u);
    // The option handed to the engine is 4 with the field check and 0 without it.
    EXPECT_EQ(m_table->lastVerifyOption(), 4);
    DBDataInterface::VerifyOptions options = quiet();
    options.skipFieldCheck = true;
    ASSERT_EQ(verify(flags, options), 0u);
    EXPECT_EQ(m_table->lastVerifyOption(), 0);
}

TEST_F(VerifyResultFlags, OnlyTheTableAskedForIsVerified)
{
    MemoryTable* second = m_connection->addTableNamed(u"Lines");
    ASSERT_EQ(m_report->addTable(second), Status::Ok);
    DBDataInterface::VerifyOptions options = quiet();
    // Table indexes start at 0, so 1 picks Lines, the table added after Orders.
    options.onlyTable = 1;
    uint32_t flags = 0;
    ASSERT_EQ(verify(flags, options), 0u);
    EXPECT_EQ(m_table->verifyCalls(), 0);
    EXPECT_EQ(second->verifyCalls(), 1);
}

TEST_F(VerifyResultFlags, AFailedOpenSetsTheWordByItsCause)
{
    struct OpenCase {
        HRESULT connect;
        // 0 means that the exact code is not checked; the loop then just requires some failure.
        uint32_t status;
        uint32_t word;
    };
    for (const OpenCase& open : {OpenCase{QE_E_LOGON_REQUIRED, Status::LogonFailed, 4},
             OpenCase{E_ACCESSDENIED, 0, 2}}) {
        // Set again for each case, so that the verification has to open the connection first.
        m_connection->setState(QEConnectionNotConnected);
        // The same failure is scripted three times, so a repeated attempt to connect gets it too.
        m_connection->scriptConnectResults({open.connect, open.connect, open.connect});
        DBDataInterface::VerifyOptions options = quiet();
        options.noLogonDialog = true;
        // Unlike after a failed verification, the old content is lost: 0x8 goes in and the word
        // comes out as exactly 4 or 2, not 0xC or 0xA.
        uint32_t flags = 0x8;
        const uint32_t status = verify(flags, options);
        if (open.status)
            EXPECT_EQ(status, open.status);
        else
            EXPECT_NE(status, 0u);
        EXPECT_EQ(flags, open.word) << std::hex << open.connect;
        EXPECT_EQ(m_table->verifyCalls(), 0);
        // Removes the error left by this case before the next one runs.
        ClearCurrentError();
    }
}

} // namespace
