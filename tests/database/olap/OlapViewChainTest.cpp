#include "database/olap/OlapViewChain.h"

#include "database/olap/OlapStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Views of one component: names are unique among them.
struct ViewComponent {
    std::set<std::u16string> names;
};

class ChainView : public OlapViewLink {
public:
    explicit ChainView(ViewComponent& component, ChainView* source = nullptr) : m_component(component), m_source(source)
    {
    }
    HRESULT sourceKind(int32_t& kind) override
    {
        if (m_kindFails)
            return E_FAIL;
        kind = m_source ? OlapSourceIsView : 1;
        return S_OK;
    }
    HRESULT sourceView(OlapViewLink*& view) override
    {
        view = m_source;
        return S_OK;
    }
    HRESULT setName(const CString& name) override
    {
        if (!m_component.names.insert(name.str()).second)
            return E_INVALIDARG;
        m_name = name;
        return S_OK;
    }
    HRESULT attachSource(void* source) override
    {
        if (m_attachFails)
            return E_FAIL;
        m_attached = source;
        return S_OK;
    }

    ViewComponent& m_component;
    ChainView* m_source;
    CString m_name;
    void* m_attached = nullptr;
    bool m_kindFails = false;
    bool m_attachFails = false;
};

class OlapViewChainTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }
    TestModule m_module;
};

TEST_F(OlapViewChainTest, TheRootIsTheBottomOfTheChain)
{
    ViewComponent component;
    ChainView bottom(component);
    ChainView middle(component, &bottom);
    ChainView top(component, &middle);
    struct Case {
        ChainView* start;
        ChainView* root;
    };
    const Case cases[] = {{&top, &bottom}, {&middle, &bottom}, {&bottom, &bottom}};
    for (const Case& c : cases) {
        OlapViewLink* root = nullptr;
        EXPECT_EQ(GetRootOlapView(c.start, root), Status::Ok);
        EXPECT_EQ(root, c.root);
    }
    // A kind that cannot be read ends the walk there.
    middle.m_kindFails = true;
    OlapViewLink* root = nullptr;
    EXPECT_EQ(GetRootOlapView(&top, root), Status::Ok);
    EXPECT_EQ(root, &middle);
    EXPECT_EQ(GetRootOlapView(nullptr, root), OlapStatus::OpenCubeFailed);
}

TEST_F(OlapViewChainTest, AttachingNamesAndBindsTheRoot)
{
    ViewComponent component;
    component.names.insert(u"lmwViewpoint0");
    ChainView bottom(component);
    ChainView middle(component, &bottom);
    ChainView top(component, &middle);
    OlapViewNameCounter counter;
    int cube = 0;
    EXPECT_EQ(AttachOlapViewSource(&cube, &top, counter), Status::Ok);
    EXPECT_EQ(bottom.m_name, u"lmwViewpoint1");
    EXPECT_EQ(bottom.m_attached, &cube);
    EXPECT_TRUE(top.m_name.IsEmpty());
    EXPECT_EQ(top.m_attached, nullptr);

    EXPECT_EQ(AttachOlapViewSource(nullptr, &top, counter), OlapStatus::OpenCubeFailed);
    ClearCurrentError();
    ChainView lone(component);
    lone.m_attachFails = true;
    EXPECT_EQ(AttachOlapViewSource(&cube, &lone, counter), OlapStatus::OpenCubeFailed);
    EXPECT_EQ(lone.m_name, u"lmwViewpoint2");
}

} // namespace
