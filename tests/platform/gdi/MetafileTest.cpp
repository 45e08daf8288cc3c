/*
 * Tests recording drawing calls into enhanced metafiles and playing them back, with conversion
 * from 16-bit metafiles and handling of damaged data. The usual path is to draw a scene directly
 * on the inherited canvas, record the same scene through record, play the picture into the second
 * canvas, and compare the two pixel by pixel. Both canvases have equal size and start white, so
 * equal pixels mean that the recording lost nothing visible. Pictures returned by record belong to
 * the test, which deletes them.
 */
#include "platform/base/Utf.h"
#include "platform/gdi/FontFaces.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Two memory contexts of the same size: one drawn directly, one played into.
class MetafileTest : public CanvasFixture {
protected:
    void SetUp() override
    {
        // The base runs first: it sets the display geometry and makes the reference context that
        // record needs.
        CanvasFixture::SetUp();
        played = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* memory = nullptr;
        playedBitmap = CreateDIBSection(played, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        playedBits = static_cast<uint32_t*>(memory);
        playedOriginal = SelectObject(played, playedBitmap);
        PatBlt(played, 0, 0, kWidth, kHeight, WHITENESS);
    }
    void TearDown() override
    {
        // Released before the base canvas, in the reverse order of SetUp.
        SelectObject(played, playedOriginal);
        DeleteObject(playedBitmap);
        DeleteDC(played);
        CanvasFixture::TearDown();
    }
    // The frame of the whole canvas at 96 dpi, in 0.01 mm.
    static RECT canvasFrame() { return {0, 0, (kWidth * 2540 + 48) / 96, (kHeight * 2540 + 48) / 96}; }
    HENHMETAFILE record(const std::function<void(HDC)>& scene)
    {
        // With rounding to the nearest unit, 200 pixels are (200 * 2540 + 48) / 96 = 5292
        // hundredths of a millimetre, and 100 pixels are 2646.
        RECT frame = canvasFrame();
        // The description is two strings, each closed by a null, with one more null at the end,
        // which the literal supplies itself.
        HDC recording = CreateEnhMetaFileW(dc, nullptr, &frame, u"Lumora\0Scene\0");
        EXPECT_EQ(GetObjectType(recording), OBJ_ENHMETADC);
        scene(recording);
        // Closing ends the recording context, which must not be used afterwards, and yields the
        // picture.
        return CloseEnhMetaFile(recording);
    }
    int differingPixels() const
    {
        int differing = 0;
        // The top byte is masked out, because it carries no colour in a BI_RGB bitmap and may
        // differ between the two canvases.
        for (int32_t i = 0; i < kWidth * kHeight; ++i)
            differing += (bits[i] & 0x00FFFFFF) != (playedBits[i] & 0x00FFFFFF);
        return differing;
    }
    COLORREF playedPixel(int32_t x, int32_t y) const
    {
        uint32_t value = playedBits[y * kWidth + x];
        return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    }
    // Counts pixels that are no longer white. Tests use it to show that something was drawn, since
    // two blank canvases would also compare equal.
    int inkedPixels() const
    {
        int inked = 0;
        for (int32_t i = 0; i < kWidth * kHeight; ++i)
            inked += (playedBits[i] & 0x00FFFFFF) != 0x00FFFFFF;
        return inked;
    }
    HDC played = nullptr;
    HBITMAP playedBitmap = nullptr;
    HGDIOBJ playedOriginal = nullptr;
    uint32_t* playedBits = nullptr;
};

// Drawing of every kind the recorder keeps.
void scene(HDC dc)
{
    HBRUSH yellow = CreateSolidBrush(RGB(250, 220, 40));
    RECT band{0, 0, 200, 30};
    FillRect(dc, &band, yellow);
    HPEN blue = CreatePen(PS_SOLID, 2, RGB(20, 40, 200));
    HGDIOBJ oldPen = SelectObject(dc, blue);
    HGDIOBJ oldBrush = SelectObject(dc, yellow);
    Rectangle(dc, 10, 40, 60, 90);
    Ellipse(dc, 70, 40, 120, 90);
    POINT triangle[] = {{130, 90}, {160, 40}, {190, 90}};
    Polygon(dc, triangle, 3);
    // Pen and brush are deselected before they are deleted. A recording has to cope with this
    // order too, as its objects are created, selected and deleted in mid-picture.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(blue);
    DeleteObject(yellow);
    int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 100, 100);
    MoveToEx(dc, 0, 95, nullptr);
    LineTo(dc, 200, 95); // cut at x = 100
    // Lifts the clip again; without this the text and shapes that follow would be cut at x = 100.
    RestoreDC(dc, saved);
    LOGFONTW description{};
    description.lfHeight = -14;
    // Sixteen units are the fifteen characters of the name and its terminator.
    std::copy_n(u"Liberation Sans", 16, description.lfFaceName);
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(120, 0, 0));
    TextOutW(dc, 12, 8, u"Recorded 42", 11);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    // The bottom right pixel of the canvas, which stretches the picture's bounds to the full size.
    SetPixel(dc, 199, 99, RGB(1, 2, 3));
    // A twips mapping for the last line.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1440, 1440, nullptr);
    SetViewportExtEx(dc, 96, 96, nullptr);
    // 1500 and 2880 divided by 15 give x from 100 to 192, and 1440 gives y = 96. The mapping stays
    // in force on the context when the function returns.
    MoveToEx(dc, 1500, 1440, nullptr);
    LineTo(dc, 2880, 1440);
}

TEST_F(MetafileTest, PlayingARecordingDrawsTheSamePixelsAsDrawingDirectly)
{
    scene(dc);
    HENHMETAFILE picture = record(scene);
    ASSERT_NE(picture, nullptr);
    RECT whole{0, 0, kWidth, kHeight};
    ASSERT_TRUE(PlayEnhMetaFile(played, picture, &whole));
    EXPECT_EQ(differingPixels(), 0);
    // Guards against an empty scene, which would match just as well.
    EXPECT_GT(inkedPixels(), 1000);
    EXPECT_EQ(GetPixel(played, 150, 95), kWhite); // the clipped part of the line stayed clipped
    WriteDCToPng(played, artifactPath("gdi-metafile-played.png").c_str());
    EXPECT_TRUE(DeleteEnhMetaFile(picture));
    // The handle is dead after the first call, so a second delete must be refused.
    EXPECT_FALSE(DeleteEnhMetaFile(picture));
}

TEST_F(MetafileTest, TheBytesRoundTripAndTheHeaderDescribesThePicture)
{
    HENHMETAFILE picture = record(scene);
    UINT size = GetEnhMetaFileBits(picture, 0, nullptr);
    // An enhanced header with its extensions takes 108 bytes, so records must follow it.
    ASSERT_GT(size, 108u);
    std::vector<BYTE> bytes(size);
    ASSERT_EQ(GetEnhMetaFileBits(picture, size, bytes.data()), size);
    // A buffer one byte short yields 0, not a truncated picture.
    EXPECT_EQ(GetEnhMetaFileBits(picture, size - 1, bytes.data()), 0u);
    ENHMETAHEADER header{};
    ASSERT_EQ(GetEnhMetaFileHeader(picture, sizeof header, &header), sizeof header);
    EXPECT_EQ(header.iType, 1u);
    EXPECT_EQ(header.dSignature, ENHMETA_SIGNATURE);
    EXPECT_EQ(header.nBytes, size);
    EXPECT_EQ(header.rclFrame, canvasFrame());
    EXPECT_EQ(header.szlDevice, (SIZE{1920, 1080}));
    // The bounds include their last pixel, so a canvas of 200 x 100 ends at 199 and 99.
    EXPECT_LE(header.rclBounds.left, 0);
    EXPECT_GE(header.rclBounds.right, 199);
    EXPECT_GE(header.rclBounds.bottom, 99);
    // The count includes the reserved entry 0, so 2 means at least one object of the picture's
    // own.
    EXPECT_GE(header.nHandles, 2);
    WCHAR description[32] = {};
    // Six letters and a null, five letters and a null, and the closing null make 14. The second
    // string therefore starts at index 7.
    ASSERT_EQ(GetEnhMetaFileDescriptionW(picture, 32, description), 14u);
    EXPECT_EQ(std::u16string(description), u"Lumora");
    EXPECT_EQ(std::u16string(description + 7), u"Scene");

    HENHMETAFILE copy = SetEnhMetaFileBits(size, bytes.data());
    ASSERT_NE(copy, nullptr);
    RECT whole{0, 0, kWidth, kHeight};
    PlayEnhMetaFile(played, copy, &whole);
    scene(dc);
    EXPECT_EQ(differingPixels(), 0);

    TemporaryFolder folder;
    std::u16string path = FromUtf8((folder.path() / "scene.emf").string());
    // Copying to a file returns a handle of its own, so all four pictures have to be deleted at
    // the end.
    HENHMETAFILE onDisk = CopyEnhMetaFileW(picture, path.c_str());
    ASSERT_NE(onDisk, nullptr);
    HENHMETAFILE loaded = GetEnhMetaFileW(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GetEnhMetaFileBits(loaded, 0, nullptr), size);
    for (HENHMETAFILE handle : {picture, copy, onDisk, loaded})
        DeleteEnhMetaFile(handle);
}

// A picture written to a file goes into a file made beside it, never
// through a link whoever can write in the folder put at a name beside it
// (as ".partial" once was).
TEST_F(MetafileTest, APictureWrittenToAFileGoesThroughNoLinkBesideIt)
{
    TemporaryFolder folder;
    const std::filesystem::path victim = folder.path() / "victim.txt";
    {
        std::ofstream(victim) << "the victim's own bytes";
    }
    const std::filesystem::path recorded = folder.path() / "recorded.emf";
    const std::filesystem::path copied = folder.path() / "copied.emf";
    // Both output names get a neighbouring link to the victim, so a writer that opened such a name
    // would overwrite the victim's bytes.
    for (const std::filesystem::path& path : {recorded, copied})
        std::filesystem::create_symlink(victim, path.string() + ".partial");

    RECT frame = canvasFrame();
    // The first file is written by recording straight to a path, the second by CopyEnhMetaFileW,
    // so both ways of writing are covered.
    HDC recording = CreateEnhMetaFileW(dc, FromUtf8(recorded.string()).c_str(), &frame, nullptr);
    ASSERT_NE(recording, nullptr);
    Rectangle(recording, 1, 1, 50, 50);
    HENHMETAFILE picture = CloseEnhMetaFile(recording);
    ASSERT_NE(picture, nullptr);
    HENHMETAFILE copy = CopyEnhMetaFileW(picture, FromUtf8(copied.string()).c_str());
    ASSERT_NE(copy, nullptr);

    const UINT size = GetEnhMetaFileBits(picture, 0, nullptr);
    for (const std::filesystem::path& path : {recorded, copied}) {
        // symlink_status does not follow links, so a link standing at the output name itself would
        // fail here.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) << path;
        EXPECT_EQ(std::filesystem::file_size(path), size) << path;
        EXPECT_TRUE(std::filesystem::is_symlink(path.string() + ".partial")) << path;
    }
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
        "the victim's own bytes");
    // A name that starts with a dot would be a temporary file left over from the writing.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_NE(name.front(), '.') << "left beside: " << name;
    }
    DeleteEnhMetaFile(picture);
    DeleteEnhMetaFile(copy);
}

TEST_F(MetafileTest, DamagedBytesAreRefused)
{
    HENHMETAFILE picture = record([](HDC h) { Rectangle(h, 1, 1, 50, 50); });
    std::vector<BYTE> bytes(GetEnhMetaFileBits(picture, 0, nullptr));
    GetEnhMetaFileBits(picture, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(picture);
    auto put32 = [](std::vector<BYTE>& data, size_t at, uint32_t value) { std::memcpy(data.data() + at, &value, 4); };
    uint32_t headerSize;
    // Every record starts with its type and its size, four bytes each. The header's size at offset
    // 4 thus locates the first record, whose own size field is at headerSize + 4.
    std::memcpy(&headerSize, bytes.data() + 4, 4);
    struct Case {
        const char* name;
        std::function<void(std::vector<BYTE>&)> spoil;
    } cases[] = {
        {"cut before the end record", [](std::vector<BYTE>& d) { d.resize(d.size() - 20); }},
        {"cut inside the header", [](std::vector<BYTE>& d) { d.resize(60); }},
        {"cut by one byte", [](std::vector<BYTE>& d) { d.resize(d.size() - 1); }},
        {"wrong signature", [&](std::vector<BYTE>& d) { put32(d, 40, 0x12345678); }},
        {"not a header first", [&](std::vector<BYTE>& d) { put32(d, 0, 2); }},
        {"record of size zero", [&](std::vector<BYTE>& d) { put32(d, headerSize + 4, 0); }},
        {"record size not in words", [&](std::vector<BYTE>& d) { put32(d, headerSize + 4, 13); }},
        {"record past the end", [&](std::vector<BYTE>& d) { put32(d, headerSize + 4, 0x7FFFFFF0); }},
        {"header past the end", [&](std::vector<BYTE>& d) { put32(d, 4, static_cast<uint32_t>(d.size() + 4)); }},
    };
    // Each case spoils its own copy in one place. The end record takes 20 bytes, so cutting that
    // many leaves whole records but no end, and a size of 13 is refused because sizes are
    // multiples of four.
    for (const Case& c : cases) {
        std::vector<BYTE> damaged = bytes;
        c.spoil(damaged);
        EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(damaged.size()), damaged.data()), nullptr) << c.name;
    }
    EXPECT_EQ(SetEnhMetaFileBits(0, nullptr), nullptr);
}

TEST_F(MetafileTest, DamagedRecordsNeverCrashThePlayer)
{
    // The full scene offers many kinds of record to damage, with objects, text, clipping and saved
    // states among them.
    HENHMETAFILE picture = record(scene);
    std::vector<BYTE> bytes(GetEnhMetaFileBits(picture, 0, nullptr));
    GetEnhMetaFileBits(picture, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(picture);
    uint32_t headerSize;
    std::memcpy(&headerSize, bytes.data() + 4, 4);
    RECT whole{0, 0, kWidth, kHeight};
    // Taken before the first play, as the values to find again after every damaged one.
    HGDIOBJ pen = GetCurrentObject(played, OBJ_PEN);
    HGDIOBJ font = GetCurrentObject(played, OBJ_FONT);
    int plays = 0;
    // Every field of every record in turn set to values that break lengths,
    // counts and offsets; the target comes out of each play as it went in.
    for (size_t at = headerSize + 8; at + 4 <= bytes.size(); at += 4) {
        // As signed numbers these are -1 and the largest positive value; the third is the first
        // value that does not fit in 16 bits.
        for (uint32_t value : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000u}) {
            std::vector<BYTE> damaged = bytes;
            std::memcpy(damaged.data() + at, &value, 4);
            HENHMETAFILE broken = SetEnhMetaFileBits(static_cast<UINT>(damaged.size()), damaged.data());
            // Damage already refused on loading says nothing about the player and is not counted.
            if (!broken)
                continue;
            PlayEnhMetaFile(played, broken, &whole);
            DeleteEnhMetaFile(broken);
            ++plays;
            // ASSERT stops at the first change, since every later play would begin from the
            // altered state. The offset names the field at fault.
            ASSERT_EQ(GetMapMode(played), MM_TEXT) << at;
            ASSERT_EQ(GetCurrentObject(played, OBJ_PEN), pen) << at;
            ASSERT_EQ(GetCurrentObject(played, OBJ_FONT), font) << at;
            RECT box{};
            ASSERT_EQ(GetClipBox(played, &box), SIMPLEREGION) << at;
            ASSERT_EQ(box, whole) << at;
        }
    }
    // Makes sure that enough damaged pictures were accepted and really reached the player.
    EXPECT_GT(plays, 100);
}

TEST_F(MetafileTest, PicturesStretchOntoTheTargetRectangle)
{
    HENHMETAFILE picture = record([](HDC h) {
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        RECT square{0, 0, 20, 10};
        FillRect(h, &square, black);
    });
    // Twice the frame in both directions. The lower and right parts fall outside the canvas, but
    // the 20 x 10 block becomes 40 x 20 and stays visible.
    RECT twice{0, 0, 2 * kWidth, 2 * kHeight};
    ASSERT_TRUE(PlayEnhMetaFile(played, picture, &twice));
    EXPECT_EQ(inkedPixels(), 40 * 20);
    EXPECT_EQ(GetPixel(played, 39, 19), kBlack);
    EXPECT_EQ(GetPixel(played, 40, 19), kWhite);
    // Mirrored rectangles mirror the picture.
    PatBlt(played, 0, 0, kWidth, kHeight, WHITENESS);
    // Left and right are swapped, so the block from the left edge appears at the right one.
    RECT mirrored{kWidth, 0, 0, kHeight};
    PlayEnhMetaFile(played, picture, &mirrored);
    EXPECT_EQ(GetPixel(played, kWidth - 1, 0), kBlack);
    EXPECT_EQ(GetPixel(played, 0, 0), kWhite);
    DeleteEnhMetaFile(picture);
}

TEST_F(MetafileTest, PlayingKeepsTheTargetsClipAndState)
{
    HENHMETAFILE picture = record([](HDC h) {
        SetTextColor(h, RGB(0, 255, 0));
        SetMapMode(h, MM_TWIPS);
        SelectClipRgn(h, nullptr); // drops the picture's own clip only
        // 3000 twips are 200 pixels at 96 dpi, which is more than the canvas height. The height is
        // negative because y points upwards in this mode.
        PatBlt(h, 0, 0, 3000, -3000, BLACKNESS);
    });
    // The clip and colour are the target's own, set before playing. The picture blackens
    // everything it can reach, so (49, 49) inside turns black and (50, 10) just outside stays
    // white.
    IntersectClipRect(played, 0, 0, 50, 50);
    SetTextColor(played, RGB(1, 1, 1));
    HGDIOBJ pen = GetCurrentObject(played, OBJ_PEN);
    RECT whole{0, 0, kWidth, kHeight};
    PlayEnhMetaFile(played, picture, &whole);
    EXPECT_EQ(playedPixel(49, 49), kBlack);
    EXPECT_EQ(playedPixel(50, 10), kWhite);
    EXPECT_EQ(GetTextColor(played), RGB(1, 1, 1));
    EXPECT_EQ(GetMapMode(played), MM_TEXT);
    EXPECT_EQ(GetCurrentObject(played, OBJ_PEN), pen);
    RECT box{};
    GetClipBox(played, &box);
    EXPECT_EQ(box, (RECT{0, 0, 50, 50}));
    DeleteEnhMetaFile(picture);
}

TEST_F(MetafileTest, PicturesPlayedIntoARecordingPlayBackInPlace)
{
    HENHMETAFILE inner = record(scene);
    // record runs the lambda before it returns, so capturing inner by reference is sound, and
    // inner must still exist at that point.
    HENHMETAFILE outer = record([&](HDC h) {
        RECT whole{0, 0, kWidth, kHeight};
        PlayEnhMetaFile(h, inner, &whole);
    });
    RECT whole{0, 0, kWidth, kHeight};
    PlayEnhMetaFile(played, outer, &whole);
    scene(dc);
    EXPECT_EQ(differingPixels(), 0);
    DeleteEnhMetaFile(inner);
    DeleteEnhMetaFile(outer);
}

TEST_F(MetafileTest, GlyphRunsAreRecordedAsTextAndPlayInPlace)
{
    auto draw = [](HDC h) {
        LOGFONTW description{};
        description.lfHeight = -20;
        // Sixteen characters and the terminator.
        std::copy_n(u"Liberation Serif", 17, description.lfFaceName);
        HFONT font = CreateFontIndirectW(&description);
        HGDIOBJ old = SelectObject(h, font);
        SetBkMode(h, TRANSPARENT);
        WORD indices[4];
        GetGlyphIndicesW(h, u"Runs", 4, indices, 0);
        // GetGlyphIndicesW delivers 16-bit indices, while DrawGlyphRun takes 32-bit ones.
        uint32_t glyphs[4] = {indices[0], indices[1], indices[2], indices[3]};
        // Explicit advances and two non-zero offsets mean that the recording must keep the
        // placement of each glyph, as the font's own widths would not reproduce these pixels.
        int32_t advances[4] = {14, 11, 11, 9};
        GdiGlyphOffset offsets[4] = {{0, 0}, {0, 4}, {0, 0}, {2, 0}};
        DrawGlyphRun(h, 20, 30, 0, nullptr, glyphs, advances, offsets, 4);
        SelectObject(h, old);
        DeleteObject(font);
    };
    draw(dc);
    HENHMETAFILE picture = record(draw);
    RECT whole{0, 0, kWidth, kHeight};
    ASSERT_TRUE(PlayEnhMetaFile(played, picture, &whole));
    EXPECT_GT(inkedPixels(), 50);
    EXPECT_EQ(differingPixels(), 0);
    DeleteEnhMetaFile(picture);
}

// A 16-bit metafile: header, records of words, end record.
std::vector<BYTE> sixteenBitMetafile(const std::vector<std::vector<uint16_t>>& records)
{
    // Nine words: type, header size in words, version, total size in two words, number of objects,
    // largest record in two words, and an unused parameter. The total is not known yet and is
    // filled in at the end.
    std::vector<uint16_t> words{1, 9, 0x0300, 0, 0, 1, 0, 0, 0};
    for (const auto& record : records) {
        // The size counts words and includes the two it occupies itself, so {0x012D, 0} becomes a
        // record of 4 words.
        auto size = static_cast<uint32_t>(record.size() + 2);
        words.push_back(static_cast<uint16_t>(size));
        words.push_back(static_cast<uint16_t>(size >> 16));
        words.insert(words.end(), record.begin(), record.end());
    }
    // The end record: a size of 3 words and function 0.
    words.insert(words.end(), {3, 0, 0});
    std::vector<BYTE> bytes(words.size() * 2);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    uint32_t total = static_cast<uint32_t>(words.size());
    // The total sits after three words, at byte 6, and is copied because it is not aligned to four
    // bytes.
    std::memcpy(bytes.data() + 6, &total, 4);
    return bytes;
}

TEST_F(MetafileTest, SixteenBitMetafilesPlayAndConvert)
{
    // Window 0..100 x 0..50; a black brush; a rectangle over the left half.
    std::vector<BYTE> bytes = sixteenBitMetafile({
        {0x020B, 0, 0},       // SetWindowOrg(y, x)
        {0x020C, 50, 100},    // SetWindowExt(y, x)
        {0x02FC, 0, 0, 0, 0}, // CreateBrushIndirect: solid black
        {0x012D, 0},          // SelectObject(0)
        {0x041B, 50, 50, 0, 0}, // Rectangle(bottom, right, top, left)
    });
    // The suggested size is in hundredths of a millimetre and matches the canvas: 200 * 2540 / 96
    // = 5291 by 2645.
    METAFILEPICT picture{MM_ANISOTROPIC, kWidth * 2540 / 96, kHeight * 2540 / 96, nullptr};
    HENHMETAFILE converted = SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), dc, &picture);
    ASSERT_NE(converted, nullptr);
    RECT whole{0, 0, kWidth, kHeight};
    ASSERT_TRUE(PlayEnhMetaFile(played, converted, &whole));
    // The window of 100 x 50 is stretched over 200 x 100 pixels, so the rectangle's right edge at
    // 50 lands at x = 100, between the two points checked.
    EXPECT_EQ(GetPixel(played, 50, 50), kBlack);
    EXPECT_EQ(GetPixel(played, 150, 50), kWhite);
    DeleteEnhMetaFile(converted);

    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_NE(metafile, nullptr);
    EXPECT_EQ(GetMetaFileBitsEx(metafile, 0, nullptr), bytes.size());
    EXPECT_TRUE(PlayMetaFile(dc, metafile));
    EXPECT_EQ(pixel(25, 25), kBlack); // MM_TEXT: the rectangle is 50 x 50 pixels
    EXPECT_EQ(pixel(60, 25), kWhite);
    EXPECT_TRUE(DeleteMetaFile(metafile));
    // A record claiming more words than there are is damage.
    std::vector<BYTE> damaged = bytes;
    // The header takes 18 bytes, so this is the low byte of the first record's size. It turns 5
    // words into 255, while the whole metafile has 40.
    damaged[18] = 0xFF;
    EXPECT_EQ(SetMetaFileBitsEx(static_cast<UINT>(damaged.size()), damaged.data()), nullptr);
    // Ten bytes do not even hold the header.
    EXPECT_EQ(SetMetaFileBitsEx(10, bytes.data()), nullptr);
}

} // namespace
