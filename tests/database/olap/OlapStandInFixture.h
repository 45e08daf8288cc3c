/*
 * Gives each test an opened sample cube, an undo manager and helpers that make views. SetUp
 * installs the SQLite engine and its row source before it opens the cube, and derived fixtures
 * inherit that order. A view from newView() has no source yet, while cubeView() also attaches it
 * to the cube.
 */
#pragma once
// The OLAP stand-in over the sample cube and database, with the query
// engine installed for its member reads.
#include "database/olap/OlapQueryEngineRows.h"
#include "database/olap/OlapViewChain.h"
#include "engines/olap/IOlapComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace olaptest {

class OlapStandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        InstallSqliteQueryEngine();
        InstallOlapQueryEngineRows();
        // A failed ASSERT in SetUp keeps the test body from running, so the bodies can use m_cube
        // and m_undo unchecked.
        ASSERT_EQ(CreateOlapComponentObject(CLSID_OlapCube, CLSCTX_INPROC_SERVER, IID_IOlapCube,
                      reinterpret_cast<void**>(m_cube.out())),
            S_OK);
        // The empty u"" prefix turns the joined literals into one UTF-16 string, so both macros
        // must be string literals.
        ASSERT_EQ(m_cube->open(u"" LUMORA_SAMPLE_CUBES "/sales.xml", u"" LUMORA_SAMPLE_DATABASE), S_OK);
        ASSERT_EQ(CreateOlapComponentObject(CLSID_OlapUndoManager, CLSCTX_INPROC_SERVER, IID_IOlapUndoManager,
                      reinterpret_cast<void**>(m_undo.out())),
            S_OK);
    }
    void TearDown() override { ClearCurrentError(); }

    ComPtr<IOlapView> newView()
    {
        ComPtr<IOlapView> view;
        EXPECT_EQ(CreateOlapQueryView(view), 0u);
        return view;
    }
    // A view bound to the cube.
    ComPtr<IOlapView> cubeView()
    {
        ComPtr<IOlapView> view = newView();
        EXPECT_EQ(AttachOlapViewSource(m_cube.get(), view.get()), 0u);
        return view;
    }

    TestModule m_module;
    ComPtr<IOlapCube> m_cube;
    ComPtr<IOlapUndoManager> m_undo;
};

inline std::u16string nameOf(IOlapView* view)
{
    BSTR name = nullptr;
    view->getName(&name);
    // A null name becomes an empty string. The text is copied before the BSTR is freed.
    std::u16string text = name ? std::u16string(name, SysStringLen(name)) : std::u16string();
    SysFreeString(name);
    return text;
}

} // namespace olaptest
