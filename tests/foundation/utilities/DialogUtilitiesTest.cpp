/*
 * Checks the dialog template helpers against templates that dialogbytes encodes from a described
 * dialog, and the MDI client check against real windows. Global memory blocks go in and come out,
 * and blockOf and globalBlockBytes convert between them and byte vectors, so whole templates are
 * compared. The tests free both the blocks they make and the ones they are given. What
 * AdjustDialogFont answers depends on the system dialog font and the locale, which the fixture and
 * the tests set before calling it.
 */
#include "foundation/utilities/DialogUtilities.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/kernel/Module.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/Windows.h"
#include "tests/support/DialogTemplateBytes.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

HGLOBAL blockOf(const std::vector<uint8_t>& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    void* target = GlobalLock(block);
    // An empty vector may hand out a null pointer, which memcpy must not get even for zero bytes.
    if (!bytes.empty())
        std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// The pointer itself walks along the text, so it ends null only if it began so: null gives none,
// an empty string gives an empty result.
std::string asciiOrNone(const char16_t* text)
{
    std::string ascii;
    for (; text && *text; ++text)
        ascii.push_back(static_cast<char>(*text));
    return text ? ascii : "none";
}

std::vector<uint8_t> globalBlockBytes(HGLOBAL block)
{
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    std::vector<uint8_t> copy(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
    return copy;
}

// A system dialog font whose size differs from 8, so that "the system
// font's size" and "the template's 8 points" cannot be confused.
class DialogFontFixture : public ::testing::Test {
protected:
    void SetUp() override { SetSystemDialogFont(systemFace, systemSize); }
    void TearDown() override { SetSystemDialogFont(original.face, original.pointSize); }

    static constexpr const char16_t* systemFace = u"DejaVu Sans";
    static constexpr WORD systemSize = 9;
    // Read while the fixture is constructed, before SetUp changes the font, so TearDown can put
    // the earlier one back.
    SystemDialogFont original = GetSystemDialogFont();
    ScopedEnvironment messages{"LC_MESSAGES", nullptr};
};

using AdjustDialogFontTest = DialogFontFixture;

TEST_F(AdjustDialogFontTest, RewritesByDoubleByteSupportFaceAndSize)
{
    struct Case {
        bool doubleByte;
        const char16_t* face; // null: the template has no font
        WORD size;
        std::optional<WORD> rewrittenSize; // empty: no new template
    };
    // Without a font the template gets the system font in either locale. With one, it is rewritten
    // only under double-byte support and for three of the faces listed, compared whole, as MS
    // Shell Dlg 2 shows; size 8 then becomes the system's 9 and other sizes stay.
    const Case cases[] = {
        {false, nullptr, 0, systemSize},
        {true, nullptr, 0, systemSize},
        {false, u"MS Shell Dlg", 8, std::nullopt},
        {false, u"MS Sans Serif", 10, std::nullopt},
        {false, u"Arial", 8, std::nullopt},
        {true, u"MS Shell Dlg", 8, systemSize},
        {true, u"MS Shell Dlg", 10, WORD{10}},
        {true, u"MS Sans Serif", 8, systemSize},
        {true, u"MS Sans Serif", 12, WORD{12}},
        {true, u"Helv", 8, systemSize},
        {true, u"Helv", 9, WORD{9}},
        {true, u"Arial", 8, std::nullopt},
        {true, u"MS Shell Dlg 2", 8, std::nullopt},
    };
    for (bool extended : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "extended " << extended << ", double-byte " << c.doubleByte
                                              << ", size " << c.size << ", face " << asciiOrNone(c.face));
            ScopedEnvironment locale("LC_ALL", c.doubleByte ? "ja_JP.UTF-8" : "en_US.UTF-8");
            dialogbytes::Dialog dialog = dialogbytes::sample(extended, c.face != nullptr);
            if (c.face) {
                dialog.face = c.face;
                dialog.pointSize = c.size;
            }
            // Hides the fixture's member of the same name, which is the font to restore.
            std::vector<uint8_t> original = dialogbytes::encode(dialog);
            HGLOBAL given = blockOf(original);

            HGLOBAL adjusted = AdjustDialogFont(given);
            EXPECT_EQ(globalBlockBytes(given), original); // the caller's template is left alone
            if (!c.rewrittenSize) {
                EXPECT_EQ(adjusted, nullptr);
            } else {
                ASSERT_NE(adjusted, nullptr);
                EXPECT_NE(adjusted, given);
                // Starting from the given dialog and changing only the font fields makes the byte
                // comparison prove that all else was carried over.
                dialogbytes::Dialog expected = dialog;
                expected.hasFont = true;
                expected.face = systemFace;
                expected.pointSize = *c.rewrittenSize;
                if (!c.face) {
                    expected.weight = 0;
                    expected.italic = 0;
                    expected.charSet = 1;
                }
                EXPECT_EQ(globalBlockBytes(adjusted), dialogbytes::encode(expected));
                GlobalFree(adjusted);
            }
            GlobalFree(given);
        }
    }
}

TEST_F(AdjustDialogFontTest, NullOrDamagedTemplatesGiveNone)
{
    ScopedEnvironment locale("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(AdjustDialogFont(nullptr), nullptr);

    // Whole, this fontless template would be rewritten, so a null answer can only come from the
    // cut.
    std::vector<uint8_t> whole = dialogbytes::encode(dialogbytes::sample(false, false));
    for (size_t size : {size_t{0}, size_t{5}, whole.size() - 1}) {
        SCOPED_TRACE(size);
        HGLOBAL cut = blockOf(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        EXPECT_EQ(AdjustDialogFont(cut), nullptr);
        GlobalFree(cut);
    }
}

TEST(IsMDIClientTest, TheClassNameDecidesWithoutCase)
{
    // Its class name starts with the sought one, so a comparison of the beginning alone would
    // wrongly accept it.
    WNDCLASSEXW longer;
    longer.lpszClassName = u"MDICLIENTS";
    ASSERT_NE(RegisterClassExW(&longer), 0);

    struct Case {
        LPCWSTR className;
        bool client;
    };
    const Case cases[] = {{u"MDICLIENT", true}, {u"mdiclient", true}, {u"MdiClient", true},
                          {u"MDICLIENTS", false}, {u"Static", false}, {u"#32770", false}};
    for (const Case& c : cases) {
        HWND window = CreateWindowExW(0, c.className, u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(IsMDIClient(window), c.client);
        DestroyWindow(window);
        EXPECT_FALSE(IsMDIClient(window)); // a destroyed window has no class
    }
    EXPECT_FALSE(IsMDIClient(nullptr));
    EXPECT_TRUE(UnregisterClassW(u"MDICLIENTS", nullptr));
}

class LoadDialogTemplateTest : public dialogbytes::ResourceModuleTest {
protected:
    LoadDialogTemplateTest() : ResourceModuleTest(u"/dialog-utilities-test") {}
};

TEST_F(LoadDialogTemplateTest, RegisteredDialogsLoadAndOthersGiveNone)
{
    std::vector<uint8_t> dialog = dialogbytes::encode(dialogbytes::sample(true, true));
    ASSERT_TRUE(RegisterBinaryResource(module, RT_DIALOG, MAKEINTRESOURCEW(16496), dialog.data(),
                                       static_cast<DWORD>(dialog.size())));
    // The same bytes under another type: 16497 must be refused for its type, not its content.
    ASSERT_TRUE(RegisterBinaryResource(module, RT_BITMAP, MAKEINTRESOURCEW(16497), dialog.data(),
                                       static_cast<DWORD>(dialog.size())));
    HGLOBAL loaded = LoadDialogTemplate(16496);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(globalBlockBytes(loaded), dialog);
    GlobalFree(loaded);

    // The last number has 16496 in its low 16 bits, so cutting it to a WORD would find the
    // registered dialog.
    for (UINT missing : {16495u, 16497u, 16496u + 0x10000u}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(LoadDialogTemplate(missing), nullptr);
    }
}

} // namespace
