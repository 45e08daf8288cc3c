/*
 * Checks how local paths become UNC paths from a table holding the computer's name, its shares and
 * its mapped drives. Most tests pass the table in; the last one installs a host that supplies it.
 * A mapped drive is replaced by its remote path, a shared folder by computer and share name, and a
 * path that fits neither comes back as it was.
 */
#include "widgets/browse/NetworkPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A computer PC7 sharing its D drive as S, D:\Data as Data, C:\Users as
// Users$ (hidden), with an empty share path, and X: mapped to \\srv\reports.
NetworkShareTable networkPathsTable()
{
    NetworkShareTable table;
    table.computerName = u"PC7";
    // S and Tools end in a backslash and Data does not, so a match has to work with both forms:
    // e:\reports\a.rpt becomes \\PC7\S\reports\a.rpt. The share with the empty path must match
    // nothing, as an empty prefix would fit any path.
    table.shares = {{u"Data", u"D:\\Data"}, {u"Users$", u"C:\\Users"}, {u"Empty", u""}, {u"S", u"E:\\"},
        {u"Tools", u"C:\\Tools\\"}};
    table.connections = {{u'X', u"\\\\srv\\reports"}};
    return table;
}

std::u16string networkPathsText(const CString& text)
{
    return std::u16string(text.GetString());
}

class NetworkPathsHost : public INetworkShareHost {
public:
    NetworkShareTable shareTable() const override { return networkPathsTable(); }
};

TEST(NetworkPaths, ToNetworkPathConvertsMappedDrivesAndSharedFoldersOnly)
{
    struct Case {
        const char16_t* path;
        const char16_t* expected;
    };
    // Drive letters and folders match without regard to case, while the share name in the answer
    // is spelled as in the table: d:\data\sub\a.rpt gives \\PC7\Data\sub\a.rpt. Hidden shares are
    // passed over, and D:a.rpt stays because no separator follows the colon.
    const Case cases[] = {
        {u"", u""},
        {u"\\\\other\\share\\a.rpt", u"\\\\other\\share\\a.rpt"},
        {u"x:\\monthly\\a.rpt", u"\\\\srv\\reports\\monthly\\a.rpt"},
        {u"e:\\reports\\a.rpt", u"\\\\PC7\\S\\reports\\a.rpt"},
        {u"D:\\Data\\a.rpt", u"\\\\PC7\\Data\\a.rpt"},
        {u"d:\\data\\sub\\a.rpt", u"\\\\PC7\\Data\\sub\\a.rpt"},
        // A share's folder is a whole name: D:\Data holds nothing of D:\Database.
        {u"D:\\Database\\a.rpt", u"D:\\Database\\a.rpt"},
        {u"D:\\Datab.rpt", u"D:\\Datab.rpt"},
        {u"C:\\Users\\me\\a.rpt", u"C:\\Users\\me\\a.rpt"},
        {u"C:\\Tools\\a.rpt", u"\\\\PC7\\Tools\\a.rpt"},
        {u"F:\\a.rpt", u"F:\\a.rpt"},
        {u"reports\\a.rpt", u"reports\\a.rpt"},
        {u"a.rpt", u"a.rpt"},
        {u"D:a.rpt", u"D:a.rpt"},
    };
    const NetworkShareTable table = networkPathsTable();
    for (const Case& c : cases)
        EXPECT_EQ(networkPathsText(toNetworkPath(CString(c.path), table)), std::u16string(c.expected))
            << CString(c.path).ToUtf8();
}

TEST(NetworkPaths, FindShareForPathMatchesOnlyAtASeparator)
{
    const NetworkShareTable table = networkPathsTable();
    CString relative;
    EXPECT_TRUE(findShareForPath(CString(u"D:\\Data"), relative, table));
    EXPECT_EQ(networkPathsText(relative), u"Data");
    EXPECT_TRUE(findShareForPath(CString(u"D:\\DATA\\x"), relative, table));
    EXPECT_EQ(networkPathsText(relative), u"Data\\x");
    // A search that fails leaves the output alone, so a caller must look at the result before
    // using it.
    relative = CString(u"kept");
    EXPECT_FALSE(findShareForPath(CString(u"D:\\Database"), relative, table));
    EXPECT_EQ(networkPathsText(relative), u"kept");
    EXPECT_FALSE(findShareForPath(CString(u"C:\\Users\\me"), relative, table));
    EXPECT_FALSE(findShareForPath(CString(u"D:\\Dat"), relative, table));
}

TEST(NetworkPaths, GetNetworkPathTellsLocalDrivesAndBoundsItsAnswer)
{
    const NetworkShareTable table = networkPathsTable();
    // Both outputs start with values the first call has to change: on failure the text is emptied,
    // and a relative path is not reported as local.
    CString out(u"old");
    BOOL local = TRUE;
    EXPECT_FALSE(getNetworkPath(out, 261, CString(u"relative\\x"), &local, TRUE, table));
    EXPECT_FALSE(local);
    EXPECT_TRUE(out.IsEmpty());

    EXPECT_TRUE(getNetworkPath(out, 261, CString(u"X:\\y\\"), &local, FALSE, table));
    EXPECT_FALSE(local);
    EXPECT_EQ(networkPathsText(out), u"\\\\srv\\reports\\y\\");

    // F: is not mapped, so the path is local in both calls. The argument before the table decides
    // whether a local path counts as a success and is handed back.
    EXPECT_FALSE(getNetworkPath(out, 261, CString(u"F:\\y\\"), &local, FALSE, table));
    EXPECT_TRUE(local);
    EXPECT_TRUE(getNetworkPath(out, 261, CString(u"F:\\y\\"), &local, TRUE, table));
    EXPECT_EQ(networkPathsText(out), u"F:\\y\\");

    // "\\srv\reports\y\" has 16 characters and needs 17 with the terminator.
    EXPECT_FALSE(getNetworkPath(out, 16, CString(u"X:\\y\\"), &local, TRUE, table));
    EXPECT_TRUE(getNetworkPath(out, 17, CString(u"X:\\y\\"), &local, TRUE, table));
}

TEST(NetworkPaths, WithoutAComputerNameOrSharesLocalPathsStay)
{
    NetworkShareTable table = networkPathsTable();
    // Without a computer name there is nothing to put before the share, so even a path in a shared
    // folder stays local.
    table.computerName.clear();
    EXPECT_EQ(networkPathsText(localPathToUNC(CString(u"D:\\Data\\a"), table)), u"D:\\Data\\a");
    EXPECT_EQ(networkPathsText(toNetworkPath(CString(u"D:\\Data\\a.rpt"), NetworkShareTable{})), u"D:\\Data\\a.rpt");
    EXPECT_TRUE(isUNCPath(CString(u"\\\\a")));
    EXPECT_FALSE(isUNCPath(CString(u"\\a")));
}

TEST(NetworkPaths, TheFormWithoutATableAsksTheInstalledHost)
{
    EXPECT_EQ(networkPathsText(toNetworkPath(CString(u"D:\\Data\\a.rpt"))), u"D:\\Data\\a.rpt");
    NetworkPathsHost host;
    INetworkShareHost* previous = SetNetworkShareHost(&host);
    EXPECT_EQ(networkPathsText(toNetworkPath(CString(u"D:\\Data\\a.rpt"))), u"\\\\PC7\\Data\\a.rpt");
    // The host is a local object, so the previous one must be put back before it goes out of
    // scope. The last check shows that the table is asked for again on a later call.
    SetNetworkShareHost(previous);
    EXPECT_EQ(networkPathsText(toNetworkPath(CString(u"D:\\Data\\a.rpt"))), u"D:\\Data\\a.rpt");
}

} // namespace
