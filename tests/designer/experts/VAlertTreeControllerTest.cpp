// The alert controller of the formula workshop's tree on a report with
// three alerts: which selections enable its commands, a new message
// formula and the deletion of several as single undo steps of the alert
// command, the editor's veto, and the context menu it builds.
#include "designer/experts/VAlertTreeController.h"

#include "commands/parameters/RDAddAlertCommand.h"
#include "designer/experts/VReportAlertListDialogModel.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/mfc/windows/CMenu.h"
#include "report/alerts/RDReportAlert.h"
#include "resources/ModuleResources.h"
#include "tests/commands/parameters/ParameterAndAlertTestSupport.h"
#include "tests/formula/services/FormulaServicesReportTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using alerttest::AlertReport;

// Node handles stand for the ids of the test's records.
HTREEITEM alertTreeNode(uintptr_t id)
{
    // The handles are only keys and are never passed to a real tree control; id 0 becomes the null
    // handle, which means no node.
    return reinterpret_cast<HTREEITEM>(id);
}

uintptr_t alertTreeId(HTREEITEM node)
{
    return reinterpret_cast<uintptr_t>(node);
}

// A tree of records: node id -> (object, kind, parent id).
class AlertControllerTree : public VTreeControllerTree {
public:
    struct Record {
        // Borrowed from the report. It is null for nodes that are not alerts themselves, such as a
        // condition.
        CObject* object;
        int32_t kind;
        uintptr_t parent;
    };
    // An unknown node answers false and leaves both output arguments untouched.
    bool getItemRecord(HTREEITEM node, CObject*& object, int32_t& kind) const override
    {
        const auto found = records.find(alertTreeId(node));
        if (found == records.end())
            return false;
        object = found->second.object;
        kind = found->second.kind;
        return true;
    }
    HTREEITEM getParentNode(HTREEITEM node) const override
    {
        const auto found = records.find(alertTreeId(node));
        // Top-level records have parent 0, so they and unknown nodes both give a null handle.
        return alertTreeNode(found == records.end() ? 0 : found->second.parent);
    }
    // Only alert nodes have a path; asking for another node's path throws from at() and fails the
    // test.
    CString getNodePath(HTREEITEM node) const override { return CString(u"Alerts\\") + paths.at(alertTreeId(node)); }
    // Counts only the calls that switch notifications off; switching them on again leaves the
    // number as it is.
    void setChangeNotifications(bool on) override { notificationsOff += on ? 0 : 1; }
    std::map<uintptr_t, Record> records;
    std::map<uintptr_t, CString> paths;
    int notificationsOff = 0;
};

class AlertControllerOwner : public VTreeControllerOwner {
public:
    void showError(uint32_t status) override { errors.push_back(status); }
    void markTreeChanged() override { ++changed; }
    // Nothing is rebuilt here: the groups are recorded in call order, while the selection path is
    // that of the last call only.
    void rebuildNodeGroup(int32_t group, const CString& selectPath) override
    {
        rebuilt.push_back(group);
        selected = selectPath;
    }
    bool isPropertyDisplayOn() const override { return propertyDisplay; }
    bool isEditorShowing(const RDFieldDefinitionInterface* formula) const override { return formula == shown; }
    // Setting closes to false plays an editor that refuses to give up its formula.
    bool askEditorToClose() override { return closes; }
    std::vector<uint32_t> errors;
    std::vector<int32_t> rebuilt;
    CString selected;
    int changed = 0;
    bool propertyDisplay = true;
    const RDFieldDefinitionInterface* shown = nullptr;
    bool closes = true;
};

class VAlertTreeControllerTest : public FormulaServicesReportTest {
protected:
    void SetUp() override
    {
        FormulaServicesReportTest::SetUp();
        AfxSetInstanceHandle(ModuleInstanceHandle());
        m_report = std::make_unique<AlertReport>();
        document = m_report->report.document;
        // Each alert takes two ids: Late is 1 with its condition at 2, Early is 3 and 4, Big is 5
        // and 6. The tests name nodes by these numbers.
        uintptr_t id = 1;
        for (const char16_t* name : {u"Late", u"Early", u"Big"}) {
            RDAlertSettings settings;
            settings.name = name;
            settings.conditionText = u"{@GroupA} > 0";
            // Late alone has no message formula, so it is the alert a new one can be made for,
            // while Early and Big have one to delete.
            if (CString(name) != CString(u"Late"))
                settings.messageText = u"\"alert\"";
            // The alerts are added by commands, so the undo list already has three entries before
            // the controller does anything.
            ASSERT_EQ(document->executeCommand(new RDAddAlertCommand(document, settings)), Status::Ok);
            RDReportAlert* alert = m_report->definition().findAlert(name);
            // The alert's node and its condition's node under it.
            tree.records[id] = {alert, VAlertTreeController::AlertNode, 0};
            tree.paths[id] = name;
            // The condition's record has no object, so the controller can reach the alert only
            // through the parent node.
            tree.records[id + 1] = {nullptr, VAlertTreeController::AlertChildNode, id};
            id += 2;
        }
        // An id outside the run of 1 to 6, with neither object nor parent: a node of the alert
        // family that leads to no alert.
        tree.records[99] = {nullptr, VAlertTreeController::AlertFamilyNode, 0};
        controller = std::make_unique<VAlertTreeController>(&owner, document, nullptr, nullptr, &tree);
    }
    void TearDown() override
    {
        // The controller points into the document, so it goes before the report that owns it.
        controller.reset();
        m_report.reset();
        FormulaServicesReportTest::TearDown();
    }
    static HTREEITEM node(uintptr_t id) { return alertTreeNode(id); }
    RDReportAlert* alert(const char16_t* name) { return m_report->definition().findAlert(name); }
    // Whether the controller answers for the command and enables it.
    bool enabled(uint32_t command, const std::vector<HTREEITEM>& selected)
    {
        struct RecordingCmdUI : CCmdUI {
            void Enable(BOOL on) override
            {
                CCmdUI::Enable(on);
                enabledNow = on != FALSE;
            }
            bool enabledNow = false;
        } recording;
        // The return value says whether the command is the controller's at all, which is separate
        // from whether it is enabled.
        EXPECT_TRUE(controller->updateCommandUI(command, recording, selected));
        // A command nobody enabled or disabled counts as not enabled, because the handled flag is
        // required too.
        return recording.m_bHandled && recording.enabledNow;
    }
    CString undoName()
    {
        CString name;
        EXPECT_TRUE(document->getUndoCommandName(name));
        return name;
    }

    std::unique_ptr<AlertReport> m_report;
    RDReportDocument* document = nullptr;
    AlertControllerTree tree;
    AlertControllerOwner owner;
    std::unique_ptr<VAlertTreeController> controller;
};

TEST_F(VAlertTreeControllerTest, TheCommandsAreEnabledByWhatTheSelectedNodesReferTo)
{
    struct EnableCase {
        const char* what;
        std::vector<uintptr_t> nodes;
        bool newMessage;
        bool deleteMessage;
    };
    // The nodes are reduced to alerts first: {1, 2} is Late twice and so one alert, and {3, 6} is
    // Early and Big. A new message needs a single alert without one; deleting needs a message on
    // each alert selected, so {1, 3} enables neither.
    const EnableCase cases[] = {
        {"an alert without a message formula and its condition", {1, 2}, true, false},
        {"the condition node alone", {2}, true, false},
        {"an alert with a message formula", {3}, false, true},
        {"two alerts", {1, 3}, false, false},
        {"two alerts with message formulas", {3, 6}, false, true},
        {"the family's other node", {99}, false, false},
        {"nothing", {}, false, false},
    };
    for (const EnableCase& c : cases) {
        std::vector<HTREEITEM> selected;
        for (uintptr_t id : c.nodes)
            selected.push_back(node(id));
        EXPECT_EQ(enabled(VAlertTreeController::NewMessageFormulaCommand, selected), c.newMessage) << c.what;
        EXPECT_EQ(enabled(VAlertTreeController::DeleteMessageFormulaCommand, selected), c.deleteMessage) << c.what;
        EXPECT_FALSE(enabled(VAlertTreeController::RenameCommand, selected)) << c.what;
    }
    CCmdUI other;
    // An id the controller does not know gives false, unlike its own commands, which give true
    // even when disabled.
    EXPECT_FALSE(controller->updateCommandUI(32106, other, {node(1)}));
    EXPECT_TRUE(controller->isSpecialNode(node(99)));
    EXPECT_FALSE(controller->isSpecialNode(node(1)));
}

TEST_F(VAlertTreeControllerTest, ANewMessageFormulaIsOneAlertCommandAndSelectedInTheRebuiltGroup)
{
    // Node 2 is the condition under Late, so the command has to find the alert through the parent.
    ASSERT_TRUE(controller->onCommand(VAlertTreeController::NewMessageFormulaCommand, {node(2)}));
    EXPECT_TRUE(owner.errors.empty());
    ASSERT_NE(alert(u"Late")->getMessageFormula(), nullptr);
    // The user starts from an empty text, not the blank the command made it with.
    EXPECT_EQ(alert(u"Late")->getMessageFormula()->getFormulaText(), CString());
    EXPECT_EQ(undoName(), CString(u"Modify Alert"));
    EXPECT_EQ(owner.rebuilt, std::vector<int32_t>{VAlertTreeController::AlertNodeGroup});
    EXPECT_EQ(owner.changed, 1);
    // "Alerts\Late\" is 6 + 1 + 4 + 1 = 12 characters. The selected path must go on below the
    // alert, whatever the new node is called.
    EXPECT_EQ(owner.selected.Left(12), CString(u"Alerts\\Late\\"));
    // One undo removes the formula altogether, so clearing its text did not leave a step of its
    // own.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(alert(u"Late")->getMessageFormula(), nullptr);
}

TEST_F(VAlertTreeControllerTest, DeletingTheMessageFormulasOfTwoAlertsIsOneUndoStep)
{
    ASSERT_TRUE(controller->onCommand(VAlertTreeController::DeleteMessageFormulaCommand, {node(3), node(5)}));
    EXPECT_EQ(alert(u"Early")->getMessageFormula(), nullptr);
    EXPECT_EQ(alert(u"Big")->getMessageFormula(), nullptr);
    // The plural name marks one command covering both alerts; a change to a single alert is named
    // "Modify Alert".
    EXPECT_EQ(undoName(), CString(u"Modify Alerts"));
    // Deleting rebuilds three groups in this order, whereas a new formula rebuilds the alert group
    // alone.
    EXPECT_EQ(owner.rebuilt, (std::vector<int32_t>{7, 2, 1}));
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_NE(alert(u"Early")->getMessageFormula(), nullptr);
    EXPECT_NE(alert(u"Big")->getMessageFormula(), nullptr);
}

TEST_F(VAlertTreeControllerTest, AFormulaTheEditorKeepsStaysWhileTheOthersGo)
{
    // Both settings are needed for the veto: the editor shows Early's message and refuses to
    // close.
    owner.shown = alert(u"Early")->getMessageFormula();
    owner.closes = false;
    // The command still counts as handled, since the refusal only takes Early out of the deletion
    // and Big goes on.
    ASSERT_TRUE(controller->onCommand(VAlertTreeController::DeleteMessageFormulaCommand, {node(3), node(5)}));
    EXPECT_NE(alert(u"Early")->getMessageFormula(), nullptr);
    EXPECT_EQ(alert(u"Big")->getMessageFormula(), nullptr);
    // Notifications are switched off once for the whole command, not once for each alert.
    EXPECT_EQ(tree.notificationsOff, 1);

    CSCommand* made = nullptr;
    // True with a null command means the node was dealt with but there is nothing to run, because
    // the editor still keeps the formula.
    EXPECT_TRUE(controller->makeDeleteCommand(node(3), made));
    EXPECT_EQ(made, nullptr);
}

TEST_F(VAlertTreeControllerTest, TheContextMenuIsTheAlertPopupWithThePropertyDisplayChecked)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(controller->buildContextMenu(menu));
    // A 0 stands for a separator, so the popup has eight entries and starts with a separator.
    const std::vector<UINT> expected{0, 40002, 40003, 40004, 0, 43101, 0, 45167};
    ASSERT_EQ(menu.GetMenuItemCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const UINT state = ::GetMenuState(menu.GetSafeHmenu(), static_cast<UINT>(i), MF_BYPOSITION);
        if (expected[i] == 0) {
            EXPECT_TRUE(state & MF_SEPARATOR) << i;
            continue;
        }
        EXPECT_EQ(::GetMenuItemID(menu.GetSafeHmenu(), static_cast<int>(i)), expected[i]) << i;
        // The owner reports the property display as on by default, so 43101 has to be checked and
        // the other commands must not be.
        EXPECT_EQ((state & MF_CHECKED) != 0, expected[i] == 43101) << i;
    }
}

} // namespace
