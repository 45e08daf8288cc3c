/*
 * Checks the error boxes built from string resources by swapping the host message sink for a
 * headless one and reading back the caption, text, style and owner it recorded. The strings are
 * looked up through the process-wide MFC resource and instance handles, so the tests steer the
 * lookup by changing those handles. The out-of-memory box differs: its texts are loaded ahead by
 * PreloadOutOfMemoryTexts and shown later from buffers. Sink, handles and buffers outlive a single
 * test, which is why the fixture puts them back when it is destroyed.
 */
#include "foundation/errors/ResourceMessageBox.h"

#include "platform/base/Utf.h"
#include "platform/kernel/Module.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/MessageBox.h"
#include "resources/ModuleResources.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/MadeStringTable.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class ResourceMessageBoxTest : public ::testing::Test {
protected:
    // Each case starts from the module's own texts, whatever resource
    // library a test run before it in the same process left in place.
    ResourceMessageBoxTest() : m_previousSink(SetHostMessageSink(&m_sink)) { AfxSetResourceHandle(nullptr); }
    ~ResourceMessageBoxTest() override
    {
        // The sink must be swapped back here, before m_sink is destroyed, or the host would keep a
        // pointer to a dead object.
        SetHostMessageSink(m_previousSink);
        AfxSetResourceHandle(nullptr);
        AfxSetInstanceHandle(ModuleInstanceHandle());
        // The preload reads through the handles reset just above, so it has to come last;
        // otherwise the buffers would keep the texts of a test's library or made table.
        PreloadOutOfMemoryTexts();
    }

    // The reference points into the sink's own list, so it must not be used after the sink is
    // cleared or shows another box.
    const MessageBoxRequest& onlyBox() const
    {
        // Gives the caller something valid to refer to when no box was shown, so the test fails on
        // the expectation instead of reading an empty list.
        static const MessageBoxRequest none;
        EXPECT_EQ(m_sink.shown().size(), 1u);
        return m_sink.shown().empty() ? none : m_sink.shown().back();
    }

    TestModule m_module;
    // Declared before m_previousSink because members are initialized in declaration order: the
    // sink must exist before its address is handed to SetHostMessageSink.
    HeadlessMessageSink m_sink;
    IHostMessageSink* m_previousSink;
};

struct CodeCase {
    uint32_t code;
    const char16_t* caption;
    const char16_t* text;
};

TEST_F(ResourceMessageBoxTest, CodeWithoutAStringShowsItsNumberUnderItsGroupCaption)
{
    // Codes 14598 and 14722 get the caption of their group, while 20001 and 0 belong to no group
    // here and get the plain "Error".
    const CodeCase cases[] = {
        {14598, u"Lumora Reports: Error", u"Error code 14598"},
        {14722, u"Lumora Reports: CS DLL Error", u"Error code 14722"},
        {20001, u"Error", u"Error code 20001"},
        {0, u"Error", u"Error code 0"},
    };
    for (const CodeCase& c : cases) {
        // Without this the boxes of earlier rows would pile up and onlyBox would fail from the
        // second row on.
        m_sink.clear();
        EXPECT_EQ(ShowErrorCodeMessage(c.code), IDOK);
        const MessageBoxRequest& box = onlyBox();
        EXPECT_EQ(box.caption, c.caption) << c.code;
        EXPECT_EQ(box.text, c.text) << c.code;
        EXPECT_EQ(box.style, MB_ICONEXCLAMATION | MB_TASKMODAL) << c.code;
        EXPECT_EQ(box.owner, nullptr);
    }
}

TEST_F(ResourceMessageBoxTest, CodeTextIsFormattedWithTheArguments)
{
    EXPECT_EQ(ShowErrorCodeMessage(14411, {u"parser", u"overflow"}), IDOK);
    EXPECT_EQ(onlyBox().caption, u"Lumora Reports: Font Error");
    EXPECT_EQ(onlyBox().text, u"Internal error - parser overflow.");
}

TEST_F(ResourceMessageBoxTest, BoxWithoutOwnerIsTaskModal)
{
    // The headless sink answers with the default button: button two of Yes/No is No.
    EXPECT_EQ(MessageBoxFromResources(14592, 14597, MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(onlyBox().owner, nullptr);
    EXPECT_EQ(onlyBox().caption, u"Lumora Reports: Error");
    EXPECT_EQ(onlyBox().text, u"User cancelled.");
    EXPECT_EQ(onlyBox().style, MB_YESNO | MB_DEFBUTTON2 | MB_TASKMODAL);
}

TEST_F(ResourceMessageBoxTest, BoxWithOwnerBelongsToThatWindow)
{
    HWND owner = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
    EXPECT_EQ(MessageBoxFromResourcesForWindow(owner, 14400, 14411, MB_OKCANCEL | MB_ICONHAND, {u"a", u"b"}), IDOK);
    EXPECT_EQ(onlyBox().owner, owner);
    EXPECT_EQ(onlyBox().caption, u"Lumora Reports: Font Error");
    EXPECT_EQ(onlyBox().text, u"Internal error - a b.");
    EXPECT_EQ(onlyBox().style, MB_OKCANCEL | MB_ICONHAND);
}

TEST_F(ResourceMessageBoxTest, MissingStringShowsNothing)
{
    // One missing string is enough to suppress the box: first the caption 14591, then the text
    // 14599, then the caption 14598 through the window variant.
    EXPECT_EQ(MessageBoxFromResources(14591, 14597, MB_OK), -1);
    EXPECT_EQ(MessageBoxFromResources(14592, 14599, MB_OK), -1);
    EXPECT_EQ(MessageBoxFromResourcesForWindow(nullptr, 14598, 14594, MB_OK), -1);
    EXPECT_TRUE(m_sink.shown().empty());
}

TEST_F(ResourceMessageBoxTest, StringsComeThroughTheResourceHandle)
{
    HMODULE library = LoadLibraryW(FromUtf8((testpaths::resourceLibraryFolder() / "lumdesign_res_xx.dll").string()).c_str());
    ASSERT_NE(library, nullptr);
    AfxSetResourceHandle(library);
    EXPECT_EQ(MessageBoxFromResources(14592, 14594, MB_OK), IDOK);
    EXPECT_EQ(onlyBox().text, u"xx: Memory full.");
    EXPECT_EQ(onlyBox().caption, u"Lumora Reports: Error"); // not in the library
    // The handle is reset before the library is freed, so no lookup can go through an unloaded
    // module.
    AfxSetResourceHandle(nullptr);
    FreeLibrary(library);
}

TEST_F(ResourceMessageBoxTest, OutOfMemoryBoxShowsThePreloadedTexts)
{
    HMODULE library = LoadLibraryW(FromUtf8((testpaths::resourceLibraryFolder() / "lumdesign_res_xx.dll").string()).c_str());
    ASSERT_NE(library, nullptr);
    AfxSetResourceHandle(library);
    // The text 14594 comes from the library, while the caption 14592, which the library lacks, is
    // taken from the module.
    ASSERT_TRUE(PreloadOutOfMemoryTexts());
    AfxSetResourceHandle(nullptr);
    FreeLibrary(library);

    // Shown from the buffers: the library that held the text is gone.
    EXPECT_EQ(ShowOutOfMemoryMessage(), IDOK);
    EXPECT_EQ(onlyBox().text, u"xx: Memory full.");
    EXPECT_EQ(onlyBox().caption, u"Lumora Reports: Error");
    EXPECT_EQ(onlyBox().style, MB_ICONEXCLAMATION | MB_TASKMODAL);
}

TEST_F(ResourceMessageBoxTest, PreloadFailsWhenATextIsMissing)
{
    // Each table holds just one of the two strings the preload needs. They are static so that the
    // data given to RegisterModuleImage outlives the test.
    static const MadeStringTable textTable{{14594, u"Memory full."}};
    static const MadeStringTable captionTable{{14592, u"Lumora Reports: Error"}};
    AfxSetInstanceHandle(RegisterModuleImage(u"/nowhere/text.so", textTable.get()));
    EXPECT_FALSE(PreloadOutOfMemoryTexts());
    AfxSetInstanceHandle(RegisterModuleImage(u"/nowhere/caption.so", captionTable.get()));
    EXPECT_FALSE(PreloadOutOfMemoryTexts());
    AfxSetInstanceHandle(ModuleInstanceHandle());
    EXPECT_TRUE(PreloadOutOfMemoryTexts());
}

TEST_F(ResourceMessageBoxTest, LongStringsAreCutTo511Characters)
{
    static const std::u16string longText(600, u'x');
    static const MadeStringTable table{{14592, longText}, {14594, longText}};
    AfxSetInstanceHandle(RegisterModuleImage(u"/nowhere/long.so", table.get()));
    ASSERT_TRUE(PreloadOutOfMemoryTexts());
    EXPECT_EQ(ShowOutOfMemoryMessage(), IDOK);
    EXPECT_EQ(onlyBox().caption.size(), 511u);
    EXPECT_EQ(onlyBox().text.size(), 511u);
}

} // namespace
