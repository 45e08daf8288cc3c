// Logon records of older definitions: the placeholder and no-value words of
// their update, and the trimmed, case-blind, per-thread comparisons.
#include "database/connections/SQLServerInfo.h"

#include <gtest/gtest.h>

namespace {

using Text = SQLServerInfo::Text;

TEST(SQLServerInfoTest, APlaceholderTakesEmptyTextsARealServerKeepsItsOwn)
{
    // An absent text (nullopt) and an empty one are different values here, and the tests depend on
    // it. The constructor takes server type, server name, database, user and thread id; update
    // takes the same four texts and then the password.
    SQLServerInfo placeholder(CString(u"New"), CString(u"New"), std::nullopt, std::nullopt, 1);
    EXPECT_TRUE(placeholder.update(CString(), CString(), std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(placeholder.getServerType(), Text(CString()));
    EXPECT_EQ(placeholder.getServerName(), Text(CString()));

    SQLServerInfo lowerCase(CString(u"new"), CString(u"New"), std::nullopt, std::nullopt, 1);
    // Only the type differs from the placeholder, by the case of one letter, and that is enough
    // for the empty text to be ignored and "new" to stay.
    lowerCase.update(CString(), CString(), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(lowerCase.getServerType(), Text(CString(u"new"))) << "the placeholder word is case significant";

    SQLServerInfo real(CString(u"ODBC"), CString(u"Sales"), CString(u"db"), CString(u"me"), 1);
    // Two ways of leaving a real server alone: an empty type does not replace "ODBC", and absent
    // texts change nothing.
    real.update(CString(), std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(real.getServerType(), Text(CString(u"ODBC")));
    real.update(CString(u"Oracle"), CString(u"Other"), CString(), CString(), CString());
    EXPECT_EQ(real.getServerType(), Text(CString(u"Oracle")));
    EXPECT_EQ(real.getServerName(), Text(CString(u"Other")));
    EXPECT_EQ(real.getDatabaseName(), Text(CString(u"db"))) << "an empty database name replaces nothing";
    EXPECT_EQ(real.getUserId(), Text(CString(u"me")));
    EXPECT_EQ(real.getPassword(), Text(CString())) << "a password is always replaced";
}

TEST(SQLServerInfoTest, TheNoValueWordsStoreAnEmptyTextThatDiffersFromAnAbsentOne)
{
    // Each word is tried for the database and the user at once, in different cases, to show that
    // these words are matched without regard to case, unlike the placeholder word.
    for (const char16_t* word : {u"null", u"NULL", u"LMWNull", u"lmwnull"}) {
        SQLServerInfo info(CString(u"ODBC"), CString(u"Sales"), CString(u"db"), CString(u"me"), 7);
        info.update(std::nullopt, std::nullopt, CString(word), CString(word), std::nullopt);
        EXPECT_EQ(info.getDatabaseName(), Text(CString())) << CString(word).ToUtf8();
        EXPECT_EQ(info.getUserId(), Text(CString())) << CString(word).ToUtf8();
        // The database is compared and asked for as absent, while the record holds an empty text,
        // so they differ. On the next line both texts are asked for as empty, and the same record
        // matches even with the user compared.
        EXPECT_FALSE(info.matchesLogon(CString(u"Sales"), std::nullopt, CString(), false, true, 7));
        EXPECT_TRUE(info.matchesLogon(CString(u"Sales"), CString(), CString(), true, true, 7));
    }
}

TEST(SQLServerInfoTest, LogonsMatchByTrimmedCaseBlindTextsOfTheSameThread)
{
    // The server name is stored with blanks around it, so each matching row below also shows that
    // the record's side is trimmed, not just the text asked for.
    const SQLServerInfo info(CString(u"ODBC"), CString(u"  Sales "), CString(u"Orders"), CString(u"Me"), 3);
    // The two flags decide whether user and database count at all: "someone" passes in the fifth
    // row because the user is not compared. The server and the thread always count, so an absent
    // server or thread 4 against 3 fails with both flags off. In the last row the absent user does
    // not match the stored "Me".
    const struct {
        Text server;
        Text database;
        Text user;
        bool compareUser;
        bool compareDatabase;
        uint32_t thread;
        bool matches;
    } cases[] = {
        {CString(u"sales"), std::nullopt, std::nullopt, false, false, 3, true},
        {CString(u"sales"), std::nullopt, std::nullopt, false, false, 4, false},
        {std::nullopt, std::nullopt, std::nullopt, false, false, 3, false},
        {CString(u"other"), CString(u"Orders"), CString(u"Me"), true, true, 3, false},
        {CString(u"SALES"), CString(u"orders "), CString(u"someone"), false, true, 3, true},
        {CString(u"SALES"), CString(u"other"), CString(u"me"), false, true, 3, false},
        {CString(u"SALES"), CString(u"orders"), CString(u" ME"), true, false, 3, true},
        {CString(u"SALES"), CString(u"orders"), CString(u"you"), true, false, 3, false},
        {CString(u"SALES"), CString(u"orders"), std::nullopt, true, true, 3, false},
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        const auto& test = cases[index];
        EXPECT_EQ(info.matchesLogon(test.server, test.database, test.user, test.compareUser, test.compareDatabase,
                      test.thread),
            test.matches)
            << "case " << index;
    }
}

TEST(SQLServerInfoTest, RecordsMatchByServerTypeThenByTheirLogon)
{
    const SQLServerInfo info(CString(u"ODBC"), CString(u"Sales"), CString(u"Orders"), CString(u"Me"), 3);
    // Differs from `info` in the user alone, since the blank before "odbc" and the lower case do
    // not count. It therefore matches until the user is compared.
    const SQLServerInfo otherUser(CString(u" odbc"), CString(u"sales"), CString(u"orders"), CString(u"You"), 3);
    const SQLServerInfo otherType(CString(u"Oracle"), CString(u"Sales"), CString(u"Orders"), CString(u"Me"), 3);
    const SQLServerInfo otherDatabase(CString(u"ODBC"), CString(u"Sales"), CString(u"Else"), CString(u"You"), 3);
    EXPECT_TRUE(info.matches(otherUser, false, false));
    EXPECT_TRUE(info.matches(otherUser, false, true)) << "only the database is compared";
    EXPECT_FALSE(info.matches(otherUser, true, true));
    // A different server type rules the match out even with both flags off and the same logon
    // texts.
    EXPECT_FALSE(info.matches(otherType, false, false));
    EXPECT_TRUE(info.matches(otherDatabase, false, false));
    EXPECT_FALSE(info.matches(otherDatabase, false, true));
    // A copy matches its source with everything compared, which includes the thread id it takes
    // over.
    const SQLServerInfo copy(info);
    EXPECT_TRUE(copy.matches(info, true, true));
    EXPECT_EQ(copy.getThreadId(), 3u);
    // Blanks at the ends and letter case are ignored, so both sides come down to the same text.
    // The result is 0 for equal texts, as with a string comparison, and not a truth value.
    EXPECT_EQ(CompareLogonText(u" a B ", u"A b"), 0);
    EXPECT_NE(CompareLogonText(u"a", u"b"), 0);
}

} // namespace
