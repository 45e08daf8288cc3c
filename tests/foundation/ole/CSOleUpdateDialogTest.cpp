// Link updates without a screen: the link container numbers the links,
// the bind test leaves an unreachable link alone, and the Update Links
// dialog ends so that the document offers its prompt.
#include "foundation/ole/CSOleUpdateDialog.h"

#include "foundation/document/CSDoc.h"
#include "foundation/document/LinkUpdateHost.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/ole/CSOleItem.h"
#include "platform/user/MessageBox.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace {

// A client item whose type and update option are set by hand, so a test gets links, embedded and
// static items with no source behind them. Passing the document to the base constructor is what
// puts the item among the document's items; the tests create it with new and never delete it
// themselves.
class LinkItem : public CSOleItem {
public:
    LinkItem(COleDocument* document, OLE_OBJTYPE type, OLEUPDATE update) : CSOleItem(document)
    {
        setItemType(type);
        SetLinkUpdateOptions(update);
    }
};

class CSOleUpdateDialogTest : public ::testing::Test {
protected:
    // Cleared before the body runs, because the bind test expects error code 0 and must not see an
    // error left behind by an earlier test.
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    // Declared before the document, so it is built first and destroyed last.
    TestModule m_module;
    COleDocument m_document;
};

TEST_F(CSOleUpdateDialogTest, LinksAreNumberedInTheOrderOfTheClientItemsSkippingOthers)
{
    auto* embedded = new LinkItem(&m_document, OT_EMBEDDED, OLEUPDATE_ALWAYS);
    auto* first = new LinkItem(&m_document, OT_LINK, OLEUPDATE_ALWAYS);
    auto* picture = new LinkItem(&m_document, OT_STATIC, OLEUPDATE_ALWAYS);
    auto* second = new LinkItem(&m_document, OT_LINK, OLEUPDATE_ONCALL);
    CSOleUILinkInfo links(&m_document, false, true, false);
    EXPECT_EQ(links.getLinkCount(), 2u);
    // Numbers start at 1 and count links only: of embedded, link, static, link, the second item is
    // number 1 and the fourth is number 2. So 0 and 3 lie just outside the range.
    EXPECT_EQ(links.getLink(1), first);
    EXPECT_EQ(links.getLink(2), second);
    EXPECT_EQ(links.getLink(0), nullptr);
    EXPECT_EQ(links.getLink(3), nullptr);
    EXPECT_EQ(links.UpdateLink(3), E_INVALIDARG);
    // Starts non-null, so the null check below proves that QueryInterface resets the pointer even
    // though it refuses.
    void* object = &links;
    EXPECT_EQ(links.QueryInterface(nullptr, &object), E_NOTIMPL);
    EXPECT_EQ(object, nullptr);
    (void)embedded;
    (void)picture;
}

TEST_F(CSOleUpdateDialogTest, TheBindTestLeavesAnUnreachableLinkAloneWithSuccess)
{
    auto* link = new LinkItem(&m_document, OT_LINK, OLEUPDATE_ALWAYS);
    CSOleUILinkInfo testing(&m_document, true, true, false);
    EXPECT_EQ(testing.UpdateLink(1), S_OK);
    EXPECT_EQ(GetCurrentError().getCode(), 0u);
    EXPECT_EQ(link->GetType(), OT_LINK);
    // Without the test the update is tried and fails: no server.
    CSOleUILinkInfo updating(&m_document, false, true, false);
    // The same link with the bind test off: now the failure is returned and also recorded as the
    // current error.
    EXPECT_EQ(updating.UpdateLink(1), OLE_E_CANT_BINDTOSOURCE);
    EXPECT_EQ(GetCurrentError().getCode(), Status::NotSupported);
}

TEST_F(CSOleUpdateDialogTest, TheDialogEndsWithOkOnlyWhenEveryAutomaticLinkWasUpdated)
{
    CSOleUpdateDialog none(&m_document, false, true, false);
    EXPECT_EQ(none.DoModal(), IDOK);
    // The on-call link stays in the document for the rest of the test, yet the failed count below
    // is 2, not 3.
    new LinkItem(&m_document, OT_LINK, OLEUPDATE_ONCALL);
    EXPECT_EQ(none.DoModal(), IDOK) << "links updated on call are not touched";
    new LinkItem(&m_document, OT_LINK, OLEUPDATE_ALWAYS);
    new LinkItem(&m_document, OT_LINK, OLEUPDATE_ALWAYS);
    CSOleUpdateDialog dialog(&m_document, false, true, false);
    EXPECT_EQ(dialog.DoModal(), IDABORT);
    EXPECT_EQ(dialog.getFailedCount(), 2u);
    EXPECT_NE(GetCurrentError().getCode(), 0u);
    CSOleUpdateDialog testing(&m_document, true, true, false);
    // The two automatic links still cannot be reached, but the bind test skips them with success,
    // so nothing counts as failed.
    EXPECT_EQ(testing.DoModal(), IDOK);
    // With the third argument false, the same automatic links no longer make the dialog fail.
    CSOleUpdateDialog notUpdating(&m_document, false, false, false);
    EXPECT_EQ(notUpdating.DoModal(), IDOK);
}

TEST_F(CSOleUpdateDialogTest, TheHeadlessHostOffersThePromptWhenALinkCouldNotBeUpdated)
{
    HeadlessLinkUpdateHost& host = GetHeadlessLinkUpdateHost();
    // The host is reached through a global function and records what it was asked, so it is
    // emptied before and after; otherwise questions from another test would be compared too.
    host.clear();
    CSDoc document;
    new LinkItem(&document, OT_LINK, OLEUPDATE_ALWAYS);
    EXPECT_FALSE(document.offerLinkUpdate());
    // Order and number both count: first the question whether to update, then one notice that a
    // link was not updated.
    const std::vector<HeadlessLinkUpdateHost::Asked> expected{
        HeadlessLinkUpdateHost::Asked::UpdateLinks, HeadlessLinkUpdateHost::Asked::LinkNotUpdated};
    EXPECT_EQ(host.asked(), expected);
    host.clear();
}

} // namespace
