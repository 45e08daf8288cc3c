/*
 * Checks how the display mode is stored as XML, which member texts each mode selects, how the
 * level range of a selection is found and how root views are named. Two in-memory fakes take the
 * place of cube objects: one answers from a path of member names, the other walks a list of
 * levels, and both can be told to fail. The text fake puts the requested position in its answer,
 * so "Q1@19" shows what the tested code asked for. The fixture clears the current error around
 * each test, so an expected failure does not reach the next one.
 */
#include "database/olap/OlapMemberTexts.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewNames.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A member whose texts name their position and level, and whose ancestors
// are the entries below it in `path`.
class PathMember : public OlapMemberLevels {
public:
    // The path runs from the top level down and its last entry is the current member. It must not
    // be empty, because text() reads that last entry.
    explicit PathMember(std::vector<std::u16string> path) : m_path(std::move(path)) {}

    HRESULT text(int position, CString& out) override
    {
        if (m_failing.count(position))
            return E_FAIL;
        out = CString(m_path.back()) + u"@" + CString::FromUtf8(std::to_string(position));
        return S_OK;
    }
    HRESULT levelNumber(int32_t& level) override
    {
        // Levels count from 0, so the path 1997, Q1 stands at level 1.
        level = static_cast<int32_t>(m_path.size()) - 1;
        return S_OK;
    }
    HRESULT stepUp() override
    {
        // The top member has no parent. Refusing here also keeps one entry in the path, which
        // text() relies on.
        if (m_path.size() <= 1)
            return E_FAIL;
        m_path.pop_back();
        return S_OK;
    }

    // Positions whose reads return E_FAIL; empty by default, so a member reads normally unless a
    // test fills it.
    std::set<int> m_failing;

private:
    std::vector<std::u16string> m_path;
};

// Stands on one level at a time. A caller must ask atEnd() before levelNumber(), since at() throws
// once the position is past the list.
class LevelCursor : public OlapSelectionCursor {
public:
    explicit LevelCursor(std::vector<int32_t> levels) : m_levels(std::move(levels)) {}
    HRESULT atEnd(bool& end) override
    {
        // Tested before the end check, so 0 fails the very first question and 1 fails the one
        // asked after a single next().
        if (m_failEndAt == m_position)
            return E_FAIL;
        end = m_position >= m_levels.size();
        return S_OK;
    }
    HRESULT levelNumber(int32_t& level) override
    {
        level = m_levels.at(m_position);
        return S_OK;
    }
    HRESULT next() override
    {
        ++m_position;
        return S_OK;
    }
    size_t m_failEndAt = SIZE_MAX;

private:
    std::vector<int32_t> m_levels;
    size_t m_position = 0;
};

class OlapMemberTextsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }
    TestModule m_module;
};

TEST_F(OlapMemberTextsTest, DisplaySettingsRoundTripAndPassXmllint)
{
    TemporaryFolder folder;
    // The -7 shows that the setting is stored and read as a plain number, without a check that it
    // is a known mode.
    for (int32_t mode : {1, 2, 3, 4, -7}) {
        CString xml;
        ASSERT_TRUE(BuildOlapDisplaySetting(mode, xml));
        EXPECT_NE(xml.Find(u"<AxisInfo MemberDisplayValue=\""), -1) << xml.ToUtf8();
        EXPECT_EQ(ReadOlapDisplaySetting(xml, true), mode);
        EXPECT_EQ(ReadOlapDisplaySetting(xml, false), mode);
        const auto file = folder.path() / ("mode" + std::to_string(mode) + ".xml");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // xmllint opens it.
        std::ofstream(file) << xml.ToUtf8();
        const std::string command = "xmllint --noout '" + file.string() + "' 2>/dev/null";
        // xmllint has to be installed: a shell that cannot find it returns a non-zero status,
        // which fails the test too.
        EXPECT_EQ(std::system(command.c_str()), 0) << xml.ToUtf8();
    }
}

TEST_F(OlapMemberTextsTest, UnusableSettingsKeepTheDefault)
{
    const char16_t* const texts[] = {
        u"",
        u"<AxisInfo/>",
        u"<AxisInfo MemberDisplayValue=\"\"/>",
        u"<AxisInfo MemberDisplayValue=\"two\"/>",
        u"<AxisInfo MemberDisplayValue=\"99999999999\"/>",
        u"<AxisInfo MemberDisplayValue=\"2\">",
        u"not xml",
        u"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><AxisInfo MemberDisplayValue=\"&e;\"/>",
    };
    // The flag matters only when no number can be read: true then falls back to the caption, false
    // to the identifier.
    for (const char16_t* text : texts) {
        EXPECT_EQ(ReadOlapDisplaySetting(text, true), OlapDisplayCaption) << CString(text).ToUtf8();
        EXPECT_EQ(ReadOlapDisplaySetting(text, false), OlapDisplayIdentifier) << CString(text).ToUtf8();
    }
    EXPECT_EQ(ReadOlapDisplaySetting(u"<AxisInfo MemberDisplayValue=\" 2 \"/>", true), 2);
    // Too long a text is not parsed.
    const CString padded = CString(u"<AxisInfo MemberDisplayValue=\"2\">") +
        CString(u' ', OlapMaxDisplaySettingLength) + CString(u"</AxisInfo>");
    // The blanks alone take this otherwise well-formed text over the length limit, so the default
    // can only come from the length check.
    EXPECT_EQ(ReadOlapDisplaySetting(padded, false), OlapDisplayIdentifier);
}

TEST_F(OlapMemberTextsTest, MemberTextsByMode)
{
    struct Case {
        int32_t mode;
        bool axis;
        const char16_t* text;
    };
    // Mode 3 joins the texts of modes 1 and 2 with " : ". The axis flag moves mode 1 from position
    // 19 to 20 and mode 4 from 16 to 21, while mode 2 stays at 17. Modes 0 and 5 succeed but leave
    // the text as it was.
    const Case cases[] = {
        {1, false, u"Q1@19"},
        {2, false, u"Q1@17"},
        {3, false, u"Q1@19 : Q1@17"},
        {4, false, u"Q1@16"},
        {1, true, u"Q1@20"},
        {2, true, u"Q1@17"},
        {3, true, u"Q1@20 : Q1@17"},
        {4, true, u"Q1@21"},
        {5, false, u"kept"},
        {0, true, u"kept"},
    };
    for (const Case& c : cases) {
        PathMember member({u"1997", u"Q1"});
        CString text(u"kept");
        EXPECT_EQ(GetOlapMemberDisplayText(member, c.mode, text, c.axis), Status::Ok);
        EXPECT_EQ(text, c.text) << c.mode << " " << c.axis;
    }
    // A setting of 2 shows the name; after a setting of 3 both.
    CString setting;
    ASSERT_TRUE(BuildOlapDisplaySetting(2, setting));
    PathMember member({u"1997"});
    CString text;
    EXPECT_EQ(GetOlapMemberDisplayText(member, ReadOlapDisplaySetting(setting, true), text), Status::Ok);
    EXPECT_EQ(text, u"1997@17");
    ASSERT_TRUE(BuildOlapDisplaySetting(3, setting));
    EXPECT_EQ(GetOlapMemberDisplayText(member, ReadOlapDisplaySetting(setting, true), text), Status::Ok);
    EXPECT_EQ(text, u"1997@19 : 1997@17");
}

TEST_F(OlapMemberTextsTest, AFailingReadIsMetaDataFailure)
{
    for (int32_t mode : {1, 2, 3, 4}) {
        PathMember member({u"1997"});
        // Without the axis flag modes 1 to 4 read only these three positions, so each mode runs
        // into a failure.
        member.m_failing = {16, 17, 19};
        CString text(u"kept");
        EXPECT_EQ(GetOlapMemberDisplayText(member, mode, text), OlapStatus::MetaDataFailed) << mode;
        EXPECT_EQ(text, u"kept");
        ClearCurrentError();
    }
}

TEST_F(OlapMemberTextsTest, AncestorTexts)
{
    struct Case {
        int32_t level;
        uint32_t status;
        const char16_t* text;
        const char16_t* identifier;
    };
    // A member at level 3.
    const Case cases[] = {
        {3, Status::Ok, u"Jan 5@19", u"Jan 5@16"},
        {1, Status::Ok, u"Q1@19", u"Q1@16"},
        {0, Status::Ok, u"1997@19", u"1997@16"},
        {4, Status::NotSupported, u"old", u"old id"},
        {-1, OlapStatus::MetaDataFailed, u"old", u"old id"},
    };
    for (const Case& c : cases) {
        // The member starts at level 3 and steps up until it reaches the wanted level: level 1
        // takes two steps and gives Q1. Level 4 lies below the member and is refused, while -1
        // runs out of parents when stepUp() fails at the top. Neither failure touches the two
        // texts.
        PathMember member({u"1997", u"Q1", u"Jan", u"Jan 5"});
        CString text(u"old");
        CString identifier(u"old id");
        EXPECT_EQ(GetOlapAncestorDisplayText(member, c.level, OlapDisplayCaption, text, identifier), c.status)
            << c.level;
        EXPECT_EQ(text, c.text) << c.level;
        EXPECT_EQ(identifier, c.identifier) << c.level;
        if (c.status == Status::NotSupported) {
            EXPECT_FALSE(GetCurrentError().get()) << "14596 is not reported";
        }
        ClearCurrentError();
    }
}

TEST_F(OlapMemberTextsTest, SelectedLevelRange)
{
    struct Case {
        std::vector<int32_t> levels;
        int32_t lowest;
        int32_t highest;
    };
    // An empty selection gives 0 and 0, just like level 0 alone. Only the low 16 bits of a level
    // number count: 0x10003 is taken as 3, so with 1 the range is 1 to 3.
    const Case cases[] = {
        {{}, 0, 0},
        {{0}, 0, 0},
        {{0, 2}, 0, 2},
        {{2, 0}, 0, 2},
        {{2, 4, 3}, 2, 4},
        {{5}, 5, 5},
        {{0x10003, 1}, 1, 3},
    };
    for (const Case& c : cases) {
        LevelCursor cursor(c.levels);
        int32_t lowest = -1;
        int32_t highest = -1;
        EXPECT_EQ(GetOlapSelectedLevelRange(cursor, lowest, highest), Status::Ok);
        EXPECT_EQ(lowest, c.lowest) << c.levels.size();
        EXPECT_EQ(highest, c.highest) << c.levels.size();
    }
    LevelCursor firstFails({2, 3});
    // A failure on the first end check is treated as an empty selection and returns Ok with 0 and
    // 0. Once a level has been read, the same failure is reported.
    firstFails.m_failEndAt = 0;
    int32_t lowest = -1;
    int32_t highest = -1;
    EXPECT_EQ(GetOlapSelectedLevelRange(firstFails, lowest, highest), Status::Ok);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 0);
    LevelCursor laterFails({2, 3});
    laterFails.m_failEndAt = 1;
    EXPECT_EQ(GetOlapSelectedLevelRange(laterFails, lowest, highest), OlapStatus::MetaDataFailed);
}

TEST_F(OlapMemberTextsTest, RootViewNamesSkipTakenNames)
{
    OlapViewNameCounter counter;
    std::set<std::u16string> taken = {u"lmwViewpoint0"};
    // E_INVALIDARG is the answer that makes the naming go on to the next number; a set refuses a
    // second insert of the same name.
    auto setName = [&](const CString& name) -> HRESULT {
        if (!taken.insert(name.str()).second)
            return E_INVALIDARG;
        return S_OK;
    };
    CString name;
    // Number 0 is drawn and refused, then 1 is accepted. The counter lives on between calls, so
    // the next call starts at 2.
    EXPECT_EQ(NameOlapRootView(setName, name, counter), Status::Ok);
    EXPECT_EQ(name, u"lmwViewpoint1");
    EXPECT_EQ(NameOlapRootView(setName, name, counter), Status::Ok);
    EXPECT_EQ(name, u"lmwViewpoint2");
    // Other failures end the naming; the number is used up all the same.
    EXPECT_EQ(NameOlapRootView([](const CString&) { return E_FAIL; }, name, counter), Status::Ok);
    EXPECT_EQ(name, u"lmwViewpoint3");
    EXPECT_EQ(counter.peek(), 4u);
}

TEST_F(OlapMemberTextsTest, ACounterThatRunsOutStartsAgain)
{
    OlapViewNameCounter last(UINT32_MAX - 2);
    uint32_t number = 0;
    EXPECT_TRUE(last.draw(number));
    EXPECT_EQ(number, UINT32_MAX - 2);
    CString name;
    // The callback accepts any name, so the failure comes from the counter alone, which is back at
    // 0 afterwards.
    EXPECT_EQ(NameOlapRootView([](const CString&) { return S_OK; }, name, last), OlapStatus::OpenCubeFailed);
    EXPECT_EQ(last.peek(), 0u);
}

} // namespace
