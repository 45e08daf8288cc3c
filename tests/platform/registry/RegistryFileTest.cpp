/*
 * Checks that registry text and the key tree in memory turn into each other without loss, and that
 * damage to the text stays local. The tests give ReadRegistryText hand-written text, or chain it
 * with WriteRegistryText and compare trees and bytes. The comparison helper expectContains looks
 * one way, so a test that wants equality calls it twice with the sides swapped. sampleRegistryTree
 * supplies the tree for the round-trip, truncation and damaged-byte tests.
 */
#include "platform/registry/RegistryFile.h"

#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds string data as the reader yields it: two bytes per code unit, low byte first, then a
// two-byte terminator that counts as data. u"x" gives 78 00 00 00.
std::vector<BYTE> textData(std::u16string_view text)
{
    std::vector<BYTE> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// The path is taken by value so that a test can write it as a braced list. The result is null when
// a key on the path is absent.
const RegistryKey* keyAt(const RegistryKey& root, std::vector<std::u16string> path)
{
    return root.find(path);
}

// Every value of `expected` (and every key) is in `actual`, unchanged.
void expectContains(const RegistryKey& actual, const RegistryKey& expected, const std::string& where)
{
    for (const RegistryValue& value : expected.values()) {
        const RegistryValue* found = actual.findValue(value.name);
        // Stops before the pointer is used below. A failed ASSERT returns from this function
        // alone, so a caller's loop runs on unless it asks HasFatalFailure.
        ASSERT_NE(found, nullptr) << where << ": value \"" << std::string(value.name.begin(), value.name.end()) << "\"";
        EXPECT_EQ(found->type, value.type) << where;
        EXPECT_EQ(found->data, value.data) << where;
    }
    for (const RegistryKey& subkey : expected.subkeys()) {
        const RegistryKey* found = actual.findSubkey(subkey.name());
        ASSERT_NE(found, nullptr) << where << ": key " << std::string(subkey.name().begin(), subkey.name().end());
        expectContains(*found, subkey, where);
    }
}

TEST(RegistryFileTest, ReadsHandEditedFormsAndLineEndings)
{
    // Gathers forms a person may type: a byte order mark, CR LF, stray blanks, upper-case type
    // words, a one-digit dword and a hex list over three lines. The escape \xBF ends before the R
    // because R is no hex digit.
    const std::string text = "\xEF\xBB\xBFREGEDIT4\r\n"
                             "\r\n"
                             "; a comment\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Hand]   \r\n"
                             "  \"Spaced\" = \"x\"\r\n"
                             "\"Short\"=DWORD:a\r\n"
                             "\"Upper\"=HEX:0A,Ff\r\n"
                             "\"Continued\"=hex(2):41,00,\\\r\n"
                             "  42,00,\\\r\n"
                             "\t00,00\r\n"
                             "\"Again\"=\"first\"\r\n"
                             "\"again\"=\"second\"\r\n"
                             "[hkey_current_user\\software\\hand\\Child]\r\n"
                             "@=hex:\r\n";
    RegistryKey root = ReadRegistryText(text, RegistryCurrentUserName);
    const RegistryKey* hand = keyAt(root, {u"Software", u"Hand"});
    ASSERT_NE(hand, nullptr);
    struct Expected {
        std::u16string name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // In file order, which the loop below relies on. Short: dword:a is 10, stored low byte first
    // as 0A 00 00 00. Continued: 41 00, 42 00 and 00 00 from three lines join into AB with its
    // terminator. Six values in the text leave five because Again and again name the same one.
    const Expected expected[] = {
        {u"Spaced", REG_SZ, textData(u"x")},
        {u"Short", REG_DWORD, {0x0A, 0, 0, 0}},
        {u"Upper", REG_BINARY, {0x0A, 0xFF}},
        {u"Continued", REG_EXPAND_SZ, textData(u"AB")},
        {u"Again", REG_SZ, textData(u"second")}, // the last line wins, the first spelling stays
    };
    ASSERT_EQ(hand->values().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(hand->values()[i].name, expected[i].name);
        EXPECT_EQ(hand->values()[i].type, expected[i].type);
        EXPECT_EQ(hand->values()[i].data, expected[i].data);
    }
    const RegistryKey* child = keyAt(root, {u"Software", u"Hand", u"Child"});
    ASSERT_NE(child, nullptr);
    // @ stands for the value with the empty name. hex: without digits makes a value that exists
    // but has no data, which is not the same as a missing one.
    ASSERT_NE(child->findValue(u""), nullptr);
    EXPECT_TRUE(child->findValue(u"")->data.empty());
    // A lookup that minded case would leave software beside Software here.
    EXPECT_EQ(root.subkeys().size(), 1u);
    EXPECT_EQ(root.subkeys()[0].name(), u"Software"); // first spelling kept
}

TEST(RegistryFileTest, MachineHiveTakesClassesRootSectionsAndSkipsOtherRoots)
{
    const std::string text = "REGEDIT4\n\n"
                             "[HKEY_CLASSES_ROOT\\Lumora.Report]\n@=\"Report\"\n\n"
                             "[HKEY_CURRENT_USER\\Software\\Elsewhere]\n\"lost\"=\"x\"\n\n"
                             "[HKEY_LOCAL_MACHINE\\Software\\Here]\n\"kept\"=\"y\"\n";
    // The same text is read for two hives. HKEY_CLASSES_ROOT\Lumora.Report has to land at
    // Software\Classes\Lumora.Report in the machine hive, and must be dropped, not mapped, in the
    // user hive.
    RegistryKey machine = ReadRegistryText(text, RegistryLocalMachineName);
    const RegistryKey* report = keyAt(machine, {u"Software", u"Classes", u"Lumora.Report"});
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->findValue(u"")->data, textData(u"Report"));
    ASSERT_NE(keyAt(machine, {u"Software", u"Here"}), nullptr);
    EXPECT_EQ(keyAt(machine, {u"Software", u"Elsewhere"}), nullptr);

    RegistryKey user = ReadRegistryText(text, RegistryCurrentUserName);
    EXPECT_NE(keyAt(user, {u"Software", u"Elsewhere"}), nullptr);
    EXPECT_EQ(keyAt(user, {u"Software", u"Here"}), nullptr);
    EXPECT_EQ(keyAt(user, {u"Software", u"Classes"}), nullptr);
}

TEST(RegistryFileTest, DamagedLinesAreSkippedAndTheRestIsKept)
{
    // Bad lines are mixed with good ones, so a reader that loses its place drops a value the
    // checks want. Two hex lists end in a continuation backslash with a value or a header next:
    // that line has to be read for what it is, not taken as more hex. Good is opened twice:
    // "after" shows that a section can be resumed, "before" that the [-...] header deleted
    // nothing.
    std::string damaged = "REGEDIT4\n\n"
                          "garbage before any section\n"
                          "\"orphan\"=\"no section\"\n"
                          "[HKEY_CURRENT_USER\\Software\\Good]\n"
                          "\"before\"=\"kept\"\n"
                          "this is not a value\n"
                          "\"badEscape\"=\"a\\qb\"\n"
                          "\"badNameEscape\\x\"=\"v\"\n"
                          "\"unterminated\"=\"abc\n"
                          "\"trailing\"=\"abc\" junk\n"
                          "\"truncated\"=hex:01,02,\n"
                          "\"halfByte\"=hex:01,0\n"
                          "\"threeDigits\"=hex:011\n"
                          "\"noColon\"=hex 01\n"
                          "\"badType\"=hex(zz):00\n"
                          "\"openType\"=hex(2:00\n"
                          "\"longDword\"=dword:123456789\n"
                          "\"emptyDword\"=dword:\n"
                          "\"badDword\"=dword:zz\n"
                          "\"unknown\"=qword:01\n"
                          "\"delete\"=-\n"
                          "\"noEquals\" \"x\"\n"
                          "\"control\tname\"=\"x\"\n"
                          "\"brokenContinuation\"=hex:01,\\\n"
                          "\"middle\"=dword:00000002\n"
                          "\"endsAtSection\"=hex:01,\\\n"
                          "[HKEY_CURRENT_USER\\Software\\Good\\Child]\n"
                          "\"ok\"=dword:00000010\n"
                          "[HKEY_CURRENT_USER\\Software\\\\Double]\n"
                          "\"inBadSection\"=\"x\"\n"
                          "[HKEY_CURRENT_USER\\Software\\NoClose\n"
                          "\"inUnclosed\"=\"x\"\n"
                          "[-HKEY_CURRENT_USER\\Software\\Good]\n"
                          "\"inDeletion\"=\"x\"\n"
                          "[HKEY_CURRENT_USER\\Software\\Good]\n"
                          "\"after\"=\"kept too\"\n"
                          "\"binary";
    // The length is given because the first byte is NUL, which would end a plain C string and
    // append nothing.
    damaged += std::string("\0\xFF\xFE", 3);
    // C3 opens a two-byte UTF-8 sequence, which 28 cannot continue. The text then ends in half a
    // byte without a line break.
    damaged += "\"=\"x\"\n"
               "\"invalidUtf8\"=\"\xC3\x28\"\n"
               "\"last\"=hex:0";
    RegistryKey root = ReadRegistryText(damaged, RegistryCurrentUserName);

    const RegistryKey* good = keyAt(root, {u"Software", u"Good"});
    ASSERT_NE(good, nullptr);
    std::vector<std::u16string> names;
    for (const RegistryValue& value : good->values())
        names.push_back(value.name);
    // "binary..." is lost too: a name cannot hold the NUL character. A
    // string with a byte that is no UTF-8 is no value either: its line is
    // kept as it is.
    const std::vector<std::u16string> expected = {u"before", u"middle", u"after"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(good->findValue(u"before")->data, textData(u"kept"));
    EXPECT_EQ(good->findValue(u"middle")->data, (std::vector<BYTE>{2, 0, 0, 0}));
    EXPECT_NE(std::find(good->keptLines().begin(), good->keptLines().end(), "\"invalidUtf8\"=\"\xC3\x28\""),
        good->keptLines().end());
    const RegistryKey* child = keyAt(root, {u"Software", u"Good", u"Child"});
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->findValue(u"ok")->data, (std::vector<BYTE>{0x10, 0, 0, 0}));
    EXPECT_EQ(keyAt(root, {u"Software", u"NoClose"}), nullptr);
    // Good alone is left under Software, so neither the header with an empty name between two
    // backslashes nor the one without its closing bracket made a key.
    EXPECT_EQ(root.find({u"Software"})->subkeys().size(), 1u);
    EXPECT_TRUE(root.values().empty());
}

// The same values and kept lines in every key of both trees.
void expectSameTree(const RegistryKey& actual, const RegistryKey& expected, const std::string& where)
{
    // Both directions together prove the same keys and values, in whatever order. expectContains
    // walks the subkeys itself; the recursion below is there for the kept lines.
    expectContains(actual, expected, where);
    expectContains(expected, actual, where);
    EXPECT_EQ(actual.keptLines(), expected.keptLines()) << where;
    for (const RegistryKey& subkey : expected.subkeys())
        if (const RegistryKey* found = actual.findSubkey(subkey.name()))
            expectSameTree(*found, subkey, where);
}

struct KeptLinesCase {
    const char* what;
    std::string text;
    std::vector<std::u16string> path;
    // The lines the key at `path` keeps.
    std::vector<std::string> kept;
};

TEST(RegistryFileTest, LinesKeptAsTheyWereReadBackTheSameFromTheWrittenText)
{
    const std::vector<KeptLinesCase> cases = {
        {"a line of a CR LF file that ends in a CR of its own",
            "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\A]\r\n\"V\"=\"x\"\r\nChild]\r\r\n\"W\"=dword:00000001\r\n",
            {u"Software", u"A"}, {"Child]\r"}},
        {"a line that is a CR alone", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\A]\n\r\r\n\"V\"=\"x\"\n",
            {u"Software", u"A"}, {"\r"}},
        {"a line before the first section that ends in CRs", "REGEDIT4\n\nnote\r\r\r\n[HKEY_LOCAL_MACHINE\\Software]\n",
            {}, {"note\r\r"}},
        {"a hex list cut short, then a value and a line that could continue the list",
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\A]\n\"A\"=hex:01,\\\n\"B\"=dword:00000001\nab\n", {u"Software", u"A"},
            {"\"A\"=hex:01,\\", "ab"}},
        {"a hex list cut short on its second line, then a value and a line that could continue it",
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\A]\n\"A\"=hex:01,\\\n  02,\\\n\"B\"=dword:00000001\n03\n",
            {u"Software", u"A"}, {"\"A\"=hex:01,\\", "  02,\\", "03"}},
        {"a value before the first section of a hive whose root has values",
            "REGEDIT4\n\n\"X\"=\"y\"\n[HKEY_LOCAL_MACHINE]\n\"R\"=\"1\"\n", {}, {"\"X\"=\"y\""}},
        {"a value of an unknown form in the root's section",
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n\"R\"=\"1\"\n\"Odd\"=wat:12\n\"S\"=\"2\"\n", {}, {"\"Odd\"=wat:12"}},
    };
    for (const KeptLinesCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RegistryKey first = ReadRegistryText(c.text, RegistryLocalMachineName);
        const RegistryKey* key = first.find(c.path);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->keptLines(), c.kept);
        const std::string written = WriteRegistryText(first, RegistryLocalMachineName);
        const RegistryKey again = ReadRegistryText(written, RegistryLocalMachineName);
        expectSameTree(again, first, written);
        // A second write must give the same bytes, or each load and save would alter the file a
        // little more.
        EXPECT_EQ(WriteRegistryText(again, RegistryLocalMachineName), written);
    }
}

TEST(RegistryFileTest, SectionsDeeperThanTheLimitAreSkipped)
{
    std::string deep = "[HKEY_CURRENT_USER";
    for (int level = 0; level < 100000; ++level)
        deep += "\\a";
    std::string text = "REGEDIT4\n\n" + deep + "]\n\"lost\"=\"x\"\n[HKEY_CURRENT_USER\\Software]\n\"kept\"=\"y\"\n";
    RegistryKey root = ReadRegistryText(text, RegistryCurrentUserName);
    // A single key shows that the deep path was refused whole: had its first levels been made, a
    // key named a would stand beside Software.
    ASSERT_EQ(root.subkeys().size(), 1u);
    EXPECT_EQ(root.subkeys()[0].name(), u"Software");
    EXPECT_NE(root.subkeys()[0].findValue(u"kept"), nullptr);
}

// The damaged-byte test lists the three sections with values by path, so a key added here is not
// checked there until it is listed too.
RegistryKey sampleRegistryTree()
{
    RegistryKey root;
    bool created = false;
    RegistryKey& first = root.create({u"Software", u"First"}, created);
    first.setValue(u"text", REG_SZ, textData(u"Grüße \"quoted\" \\"));
    // The empty name makes this the key's default value. Four different bytes, 0x04030201 as a
    // number, would show a swapped byte order.
    first.setValue(u"", REG_DWORD, {1, 2, 3, 4});
    RegistryKey& second = root.create({u"Software", u"Second", u"Deep"}, created);
    // As a comma-separated hex list 64 bytes take 191 characters. Each byte equals its index, so a
    // lost or moved one shows.
    std::vector<BYTE> longData(64);
    for (size_t i = 0; i < longData.size(); ++i)
        longData[i] = static_cast<BYTE>(i);
    second.setValue(u"long", REG_BINARY, longData);
    second.setValue(u"multi", REG_MULTI_SZ, {0x61, 0, 0, 0, 0, 0});
    RegistryKey& third = root.create({u"Software", u"Third"}, created);
    third.setValue(u"quad", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0});
    third.setValue(u"none", REG_NONE, {});
    return root;
}

TEST(RegistryFileTest, WrittenTextReadsBackAsTheSameTree)
{
    RegistryKey tree = sampleRegistryTree();
    std::string text = WriteRegistryText(tree, RegistryCurrentUserName);
    RegistryKey back = ReadRegistryText(text, RegistryCurrentUserName);
    expectContains(back, tree, "read back");
    expectContains(tree, back, "written");
    EXPECT_EQ(WriteRegistryText(back, RegistryCurrentUserName), text);
}

TEST(RegistryFileTest, ATruncatedFileKeepsEverythingBeforeTheCut)
{
    const std::string text = WriteRegistryText(sampleRegistryTree(), RegistryCurrentUserName);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        std::string_view partial = std::string_view(text).substr(0, cut);
        // Splits off an unfinished last line. If the cut leaves the 13 bytes of REGEDIT4, two line
        // breaks and [HK, the last break is at 9 and complete is the first 10 bytes.
        size_t lastLine = partial.rfind('\n');
        std::string_view complete = partial.substr(0, lastLine == std::string_view::npos ? 0 : lastLine + 1);
        RegistryKey fromComplete = ReadRegistryText(complete, RegistryCurrentUserName);
        RegistryKey fromPartial = ReadRegistryText(partial, RegistryCurrentUserName);
        std::string where = "cut at " + std::to_string(cut);
        // One way on purpose: the unfinished line may still add a value, for instance when just
        // its line break is missing, but must cost nothing before it.
        expectContains(fromPartial, fromComplete, where);
        // A hex list cut after one of its continued lines must vanish whole, since shortened data
        // would differ from the sample tree.
        expectContains(sampleRegistryTree(), fromComplete, where); // nothing made up
        if (HasFatalFailure())
            return;
    }
}

TEST(RegistryFileTest, ADamagedByteLosesAtMostItsOwnSection)
{
    const RegistryKey tree = sampleRegistryTree();
    const std::string text = WriteRegistryText(tree, RegistryCurrentUserName);
    const char replacements[] = {'\0', '\n', '"', '\\', '[', ']', '=', ',', 'x', '\xFF'};
    constexpr size_t replacementsEach = 2; // a different two at each byte, to stay quick
    for (size_t position = 0; position < text.size(); ++position) {
        // The section the damaged byte is in: the last header line starting
        // at or before it (the line break before a header counts as its own).
        size_t header = text.rfind("\n[", position);
        // Taken from the undamaged text; header + 2 skips the line break and the bracket. Ahead of
        // the first header the name stays empty and excuses no section, so even a damaged REGEDIT4
        // line must not cost a key.
        std::string damagedSection = header == std::string::npos ? "" : text.substr(header + 2, text.find(']', header) - header - 2);
        for (size_t k = 0; k < replacementsEach; ++k) {
            // Walks the ten bytes in pairs: position 0 takes entries 0 and 1, position 4 takes 8
            // and 9, position 5 starts over. The position fixes the choice, so a failure can be
            // repeated.
            char replacement = replacements[(position * replacementsEach + k) % std::size(replacements)];
            std::string damaged = text;
            damaged[position] = replacement;
            RegistryKey back = ReadRegistryText(damaged, RegistryCurrentUserName);
            std::string where = "byte " + std::to_string(position) + " in [" + damagedSection + "]";
            for (const auto& [path, section] : std::vector<std::pair<std::vector<std::u16string>, std::string>>{
                     {{u"Software", u"First"}, "HKEY_CURRENT_USER\\Software\\First"},
                     {{u"Software", u"Second", u"Deep"}, "HKEY_CURRENT_USER\\Software\\Second\\Deep"},
                     {{u"Software", u"Third"}, "HKEY_CURRENT_USER\\Software\\Third"}}) {
                if (section == damagedSection)
                    continue;
                const RegistryKey* key = back.find(path);
                ASSERT_NE(key, nullptr) << where << " lost " << section;
                expectContains(*key, *tree.find(path), where);
            }
            if (HasFatalFailure())
                return;
        }
    }
}

} // namespace
