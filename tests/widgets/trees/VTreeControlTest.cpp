/*
 * Drives a tree control with scripted mouse and keyboard input and checks how it loads, expands,
 * orders, drags, selects and deletes its nodes. The test nodes count their populate() calls and
 * their living instances, so lazy loading and ownership can be read from numbers. The fixture puts
 * the tree in an owner window whose preset answers decide what a drag may do and whose message
 * hook records it. Input is handed to the driver first and takes effect when the queue is pumped,
 * so results are looked at after pump(). The last test runs a tree on a thread of its own to
 * measure the processor time of a waiting drag.
 */
#include "widgets/trees/VTreeControl.h"
#include "widgets/trees/VTreeControlIterator.h"

#include "TreeTestFixture.h"

#include "platform/user/MouseButtons.h"
#include "platform/user/SystemMetrics.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <pthread.h>
#include <thread>

namespace {

// Raised by the constructor and lowered by the destructor of the test node. It is shared by the
// tests in the process, so a test compares it with a value taken at its own start.
int vTreeTestNodesAlive = 0;

// A node with `childCount` children, each with `levels - 1` levels below it, named "parent.n".
class VTreeTestNode : public VTreeNode {
public:
    VTreeTestNode(VTreeControl* tree, const CString& text, int childCount, int levels, bool draggable = false)
        : VTreeNode(tree, text), m_childCount(childCount), m_levels(levels), m_draggable(draggable)
    {
        ++vTreeTestNodesAlive;
    }
    ~VTreeTestNode() override { --vTreeTestNodesAlive; }

    // Adds the direct children and no more; deeper levels appear when those children are populated
    // in turn. With two children and two levels, "Root" gets "Root.1" and "Root.2" with one level
    // left, "Root.1" gets "Root.1.1" and "Root.1.2" with none left, and these add nothing but
    // still return TRUE.
    BOOL populate() override
    {
        ++populated;
        if (m_levels <= 0)
            return TRUE;
        for (int i = 0; i < m_childCount; ++i) {
            // The number is one character, so i from 0 to 8 gives "1" to "9"; a tenth child would
            // be named with the character after '9'.
            const std::u16string number(1, static_cast<char16_t>(u'1' + i));
            auto* child = new VTreeTestNode(m_tree, m_text + u"." + CString(number.c_str()), m_childCount, m_levels - 1,
                                            m_draggable);
            // An inserted child belongs to the tree, which deletes it along with its window; one
            // that was refused still belongs to this loop.
            if (!child->insert(this))
                delete child;
        }
        return TRUE;
    }
    BOOL canDrag() override { return m_draggable ? TRUE : FALSE; }

    int populated = 0;

private:
    int m_childCount;
    // Levels still to be made below this node; at 0 populate() adds nothing, whatever the child
    // count.
    int m_levels;
    bool m_draggable;
};

class VTreeControlTest : public TreeTestFixture {
protected:
    void SetUp() override
    {
        TreeTestFixture::SetUp();
        // Root items get an expand button only when both the button and the lines-at-root styles
        // are set, and the tests click those buttons.
        ASSERT_TRUE(tree.create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
                                RECT{treeLeft, treeTop, treeLeft + 300, treeTop + 200}, &owner, 9, FALSE));
    }
    // A null parent makes the node a root. The tree owns it from then on, so the returned pointer
    // is good until the tree's window is destroyed.
    VTreeTestNode* addRoot(const char16_t* text, int childCount, int levels, bool draggable = false)
    {
        auto* node = new VTreeTestNode(&tree, text, childCount, levels, draggable);
        EXPECT_TRUE(node->insert(nullptr));
        return node;
    }
    static POINT buttonOfRow(int row) { return atRow(row, 10); }
    // A level of depth moves the label 19 pixels to the right, and 6 more land inside it: 25 at
    // depth 0, 44 at depth 1.
    static POINT labelOfRow(int row, int depth = 0) { return atRow(row, 19 * (depth + 1) + 6); }
    POINT onScreen(POINT ownerPoint) const
    {
        ClientToScreen(owner.m_hWnd, &ownerPoint);
        return ownerPoint;
    }
    // The drag messages with the drag's current point (screen coordinates) at each.
    void recordDrags()
    {
        // The lParam is read as a VDragInfo only for messages from VTN_DRAGSTART to VTN_DROP, as
        // others may carry something else. The fields are copied at once, so that each record
        // keeps the values of its own moment.
        owner.onMessage = [this](UINT message, LPARAM info) {
            if (message >= VTN_DRAGSTART && message <= VTN_DROP) {
                const auto* drag = reinterpret_cast<const VDragInfo*>(info);
                drags.push_back({message, drag->currentPoint, drag->startPoint, drag->node});
            }
        };
    }
    void dragAlong(POINT from, std::initializer_list<POINT> moves, POINT release)
    {
        // The whole gesture is given before the pump runs: a drag waits on the queue until its
        // button is released, so the release has to be there already.
        driver.pressAt(from);
        for (POINT move : moves)
            driver.moveTo(move);
        driver.releaseAt(release);
        pump();
    }

    struct Drag {
        UINT message;
        POINT current;
        POINT start;
        VTreeNode* node;
    };
    VTreeControl tree;
    std::vector<Drag> drags;
};

TEST_F(VTreeControlTest, ANodeThatAddsNoChildrenLosesItsExpandButtonAndIsNotPopulatedAgain)
{
    VTreeTestNode* empty = addRoot(u"Empty", 0, 0);
    // The child count is 0, yet the item claims children until it is populated; without that claim
    // there would be no button to ask for them.
    ASSERT_TRUE(tree.ItemHasChildren(empty->getItem()));
    UINT flags = 0;
    tree.HitTest(POINT{10, 9}, &flags);
    ASSERT_EQ(flags, TVHT_ONITEMBUTTON);
    driver.clickAt(buttonOfRow(0));
    pump();
    EXPECT_EQ(empty->populated, 1);
    EXPECT_TRUE(empty->isLoaded());
    EXPECT_FALSE(tree.ItemHasChildren(empty->getItem()));
    tree.HitTest(POINT{10, 9}, &flags);
    EXPECT_NE(flags, TVHT_ONITEMBUTTON) << "the button is gone";
    // The right arrow key expands the selected item, a second way to ask for children besides the
    // button. The count staying at 1 shows that a loaded node is not asked again.
    tree.SelectItem(empty->getItem());
    driver.key(VK_RIGHT);
    pump();
    EXPECT_EQ(empty->populated, 1);
}

TEST_F(VTreeControlTest, CollapsingAndExpandingAgainKeepsTheChildrenAndReExpandsThoseThatWereExpanded)
{
    VTreeTestNode* root = addRoot(u"Root", 2, 2);
    driver.clickAt(buttonOfRow(0));
    pump();
    ASSERT_EQ(root->populated, 1);
    auto* first = static_cast<VTreeTestNode*>(root->getFirstChildNode());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getText(), CString(u"Root.1"));
    EXPECT_EQ(first->getDepth(), 1);
    EXPECT_EQ(first->getRootNode(), root);
    // The button at depth 1 lies one level right of the root's: 19 * 2 - 9 = 29, which is 10 + 19.
    driver.clickAt(atRow(1, 19 * 2 - 9));
    pump();
    ASSERT_TRUE(first->isExpanded());
    ASSERT_EQ(first->populated, 1);
    // Collapses the root while its first child is still expanded, the state that has to come back
    // when the root opens again.
    driver.clickAt(buttonOfRow(0));
    pump();
    EXPECT_FALSE(tree.isExpanded(root->getItem()));
    EXPECT_FALSE(root->isExpanded());
    driver.clickAt(buttonOfRow(0));
    pump();
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(root->populated, 1) << "loaded once";
    EXPECT_EQ(first->populated, 1);
    EXPECT_TRUE(first->isExpanded());
    EXPECT_TRUE(tree.isExpanded(first->getItem()));
    EXPECT_EQ(tree.getChildCount(root->getItem()), 2);
}

TEST_F(VTreeControlTest, InsertAtPlacesARootNodeByPreOrderIndex)
{
    VTreeTestNode* a = addRoot(u"A", 1, 1);
    // A.1 has to exist to take a place in the pre-order count.
    a->loadChildren();
    VTreeTestNode* b = addRoot(u"B", 0, 0);
    auto* first = new VTreeTestNode(&tree, u"First", 0, 0);
    ASSERT_TRUE(first->insertAt(0));
    EXPECT_EQ(tree.nodeAtRootIndex(0), first);
    // Index 3 follows A's child (A is 1, A.1 is 2): the node goes after A's whole branch.
    auto* middle = new VTreeTestNode(&tree, u"Middle", 0, 0);
    ASSERT_TRUE(middle->insertAt(3));
    EXPECT_EQ(tree.nodeAtRootIndex(1), a);
    // insertAt() counts the nodes of all levels but nodeAtRootIndex() counts roots alone, so the
    // node inserted at 3 is found at 2. The roots are then First, A, Middle and B, and index 4 is
    // past the end.
    EXPECT_EQ(tree.nodeAtRootIndex(2), middle);
    EXPECT_EQ(tree.nodeAtRootIndex(3), b);
    EXPECT_EQ(tree.nodeAtRootIndex(4), nullptr);
}

TEST_F(VTreeControlTest, AParentThatDoesNotAnswerDragStartPreventsEveryDrag)
{
    addRoot(u"Mover", 0, 0, true);
    recordDrags();
    dragAlong(labelOfRow(0), {POINT{60, 19}, POINT{80, 40}}, POINT{80, 40});
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].message, VTN_DRAGSTART);

    drags.clear();
    owner.answers[VTN_DRAGSTART] = 1;
    owner.answers[VTN_DRAGOVER] = VDragInfo::Move;
    // The release point differs from the last move, so the drop's coordinates can only have come
    // from the release.
    dragAlong(labelOfRow(0), {POINT{60, 19}, POINT{80, 40}}, POINT{90, 50});
    // With the start in front and the drop at the back, four messages leave at least two in
    // between.
    ASSERT_GE(drags.size(), 4u);
    EXPECT_EQ(drags.front().message, VTN_DRAGSTART);
    EXPECT_EQ(drags.back().message, VTN_DROP);
    EXPECT_EQ(drags.back().current.x, onScreen(POINT{90, 50}).x);
    EXPECT_EQ(drags.back().current.y, onScreen(POINT{90, 50}).y);
    EXPECT_EQ(drags.back().start.x, 50) << "where the drag began, in the tree's client coordinates";
    EXPECT_EQ(drags[1].message, VTN_DRAGOVER);
    EXPECT_EQ(drags.back().node, tree.nodeAtRootIndex(0));
}

TEST_F(VTreeControlTest, ANodeThatCannotBeDraggedAsksNothing)
{
    addRoot(u"Fixed", 0, 0, false);
    recordDrags();
    // The owner would agree to a drag, so an empty record shows that canDrag() is consulted before
    // the owner is.
    owner.answers[VTN_DRAGSTART] = 1;
    dragAlong(labelOfRow(0), {POINT{60, 19}}, POINT{60, 19});
    EXPECT_TRUE(drags.empty());
}

TEST_F(VTreeControlTest, WithSwappedButtonsTheDropComesWhenThePrimaryButtonIsReleased)
{
    addRoot(u"Mover", 0, 0, true);
    recordDrags();
    owner.answers[VTN_DRAGSTART] = 1;
    // SwapMouseButton returns the former state, so FALSE means the buttons were not swapped
    // before.
    ASSERT_FALSE(SwapMouseButton(TRUE));
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 1);
    dragAlong(labelOfRow(0), {POINT{60, 19}, POINT{70, 30}, POINT{80, 40}}, POINT{85, 45});
    // Put back before the assertions, since a failing ASSERT leaves the test at once and the swap
    // would last into later ones.
    SwapMouseButton(FALSE);
    ASSERT_FALSE(drags.empty());
    EXPECT_EQ(drags.back().message, VTN_DROP);
    EXPECT_EQ(drags.back().current.x, onScreen(POINT{85, 45}).x) << "not dropped at once by the other button";
    int overs = 0;
    for (const Drag& drag : drags)
        overs += drag.message == VTN_DRAGOVER ? 1 : 0;
    EXPECT_GE(overs, 3);
}

TEST_F(VTreeControlTest, APlainClickTogglesWhenNormalClicksAreOff)
{
    tree.enableMultiSelect();
    tree.m_normalClick = 0;
    VTreeTestNode* a = addRoot(u"Alpha", 0, 0);
    VTreeTestNode* b = addRoot(u"Beta", 0, 0);
    driver.clickAt(labelOfRow(0));
    driver.clickAt(labelOfRow(1));
    pump();
    EXPECT_EQ(tree.getFirstSelectedNode(), a);
    EXPECT_EQ(tree.getNextSelectedNode(a), b);
    // With normal clicks off, a click changes the clicked node alone: Alpha and Beta were both
    // selected without a modifier key, and now Beta remains.
    driver.clickAt(labelOfRow(0));
    pump();
    EXPECT_EQ(tree.getFirstSelectedNode(), b) << "Alpha toggled off";
    tree.selectNode(b, FALSE);
    EXPECT_EQ(tree.getFirstSelectedNode(), nullptr);
}

TEST_F(VTreeControlTest, BranchesSelectWholeAndTheDropTargetFollowsThePoint)
{
    VTreeTestNode* root = addRoot(u"Root", 2, 1);
    root->loadChildren();
    tree.expandItem(root->getItem(), TRUE);
    tree.setBranchSelected(root->getItem(), TRUE);
    EXPECT_TRUE(tree.isSelected(root->getItem()));
    EXPECT_TRUE(tree.isSelected(root->getFirstChildNode()->getItem()));
    tree.setAllBranchesSelected(FALSE);
    EXPECT_FALSE(tree.isSelected(root->getFirstChildNode()->getItem()));

    // The visible rows are Root, Root.1 and Root.2, so row 2 at depth 1 is the second child. Row 9
    // lies below them all and gives no item.
    const HTREEITEM target = tree.setDropTarget(onScreen(labelOfRow(2, 1)));
    EXPECT_EQ(target, root->getFirstChildNode()->getNextSiblingNode()->getItem());
    EXPECT_EQ(tree.GetItemState(target, TVIS_DROPHILITED), TVIS_DROPHILITED);
    EXPECT_EQ(tree.indexAtPoint(onScreen(labelOfRow(2, 1))), 2);
    EXPECT_EQ(tree.indexAtPoint(onScreen(atRow(9, 30))), -1);
    tree.clearDropTarget();
    EXPECT_EQ(tree.GetItemState(target, TVIS_DROPHILITED), 0u);
    EXPECT_EQ(tree.setDropTarget(onScreen(atRow(9, 30))), nullptr);
}

TEST_F(VTreeControlTest, DestroyingTheTreeDeletesEveryNode)
{
    const int before = vTreeTestNodesAlive;
    VTreeTestNode* root = addRoot(u"Root", 2, 2);
    root->loadChildren();
    root->getFirstChildNode()->loadChildren();
    // Root, its two children and the two children of Root.1 make five; Root.2 has not been loaded.
    ASSERT_EQ(vTreeTestNodesAlive, before + 5);
    tree.DestroyWindow();
    EXPECT_EQ(vTreeTestNodesAlive, before);
}

class VTreeLevelIterator : public VTreeControlIterator {
public:
    using VTreeControlIterator::VTreeControlIterator;
    VTreeNode* next() override { return nextInLevelOrder(); }
};

// This walk begins below the first root, at R1.1 rather than R1, so it needs its own reset()
// besides next(); the walk by levels keeps the inherited one.
class VTreeChildrenFirstIterator : public VTreeControlIterator {
public:
    using VTreeControlIterator::VTreeControlIterator;
    void reset() override { startChildrenFirst(); }
    VTreeNode* next() override { return nextChildrenFirst(); }
};

TEST_F(VTreeControlTest, TheIteratorsWalkByLevelsOrChildrenFirstLoadingAsTheyGo)
{
    // Neither root is loaded here, so the children's names can appear only if the first walk
    // populates the nodes it passes.
    addRoot(u"R1", 2, 1);
    addRoot(u"R2", 1, 1);
    auto walk = [](VTreeControlIterator& iterator) {
        std::vector<CString> texts;
        iterator.reset();
        while (VTreeNode* node = iterator.next())
            texts.push_back(node->getText());
        return texts;
    };
    VTreeLevelIterator levels(&tree);
    EXPECT_EQ(walk(levels), (std::vector<CString>{u"R1", u"R2", u"R1.1", u"R1.2", u"R2.1"}));
    VTreeChildrenFirstIterator childrenFirst(&tree);
    EXPECT_EQ(walk(childrenFirst), (std::vector<CString>{u"R1.1", u"R1.2", u"R1", u"R2.1", u"R2"}));
}

int64_t vTreeTestCpuNanoseconds(clockid_t clock)
{
    // On a thread's processor clock, time spent waiting does not count. Two seconds and 5
    // nanoseconds come out as 2000000005.
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

TEST(VTreeControlIdleTest, AnIdleDragWaitsOnTheQueueWithoutUsingTheProcessor)
{
    EventSource* previous = SetEventSource(nullptr);
    InstallStandardControls();
    std::atomic<bool> dragging{false};
    std::atomic<HWND> ownerWindow{nullptr};
    // A plain variable shared by both threads: the worker fills it before it sets the atomic flag,
    // and this thread reads it after seeing the flag, which orders the two.
    clockid_t clock{};
    std::vector<UINT> messages;
    std::thread worker([&] {
        TreeTestOwner owner;
        HWND window = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                      nullptr, nullptr);
        EXPECT_TRUE(owner.SubclassWindow(window));
        VTreeControl tree;
        EXPECT_TRUE(tree.create(WS_VISIBLE, RECT{0, 0, 200, 100}, &owner, 3, FALSE));
        auto* node = new VTreeTestNode(&tree, u"Mover", 0, 0, true);
        EXPECT_TRUE(node->insert(nullptr));
        owner.answers[VTN_DRAGSTART] = 1;
        owner.onMessage = [&](UINT message, LPARAM) {
            if (message == VTN_DRAGOVER)
                dragging = true;
        };
        pthread_getcpuclockid(pthread_self(), &clock);
        // The button held, pressed outside the tree.
        InputEvent press;
        press.kind = InputEventKind::ButtonDown;
        press.window = window;
        press.point = POINT{290, 190};
        DeliverInputEvent(press);
        ownerWindow = window;
        // Returns once the drag has ended, so the messages copied next include the drop. They are
        // taken while the owner still exists.
        tree.onBeginDrag(node->getItem());
        messages = owner.messagesOnly();
        owner.DestroyWindow();
        CWnd::DeleteTempMap();
    });
    while (!dragging)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Lets the work of starting the drag pass before the measurement begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int64_t before = vTreeTestCpuNanoseconds(clock);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const int64_t after = vTreeTestCpuNanoseconds(clock);
    // Releasing the button posts its message to the waiting thread, which wakes and drops.
    InputEvent release;
    release.kind = InputEventKind::ButtonUp;
    release.window = ownerWindow;
    release.point = POINT{290, 190};
    DeliverInputEvent(release);
    worker.join();
    SetEventSource(previous);
    // The limit is 20 ms of processor time in a wait of 400 ms, or 5 percent; a loop that polled
    // without sleeping would use nearly all of it.
    EXPECT_LT(after - before, 20'000'000) << "the waiting thread used " << (after - before) / 1000 << " us";
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), VTN_DROP);
}

} // namespace
