#pragma once
// Dialog templates for tests, encoded here field by field from the layouts'
// description, independently of the engine's own writer, and a test
// fixture whose resource handle is a module image of its own.
#include "platform/kernel/BinaryResources.h"
#include "platform/kernel/Module.h"
#include "platform/mfc/core/AfxState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dialogbytes {

struct Item {
    uint32_t style = 0x50000000;
    int16_t x = 0, y = 0, cx = 10, cy = 10;
    uint32_t id = 0;
    uint16_t classOrdinal = 0x0080; // 0: a class given by name
    std::u16string className;
    std::u16string title;
    std::vector<uint8_t> creationData;
};

struct Dialog {
    bool extended = false;
    uint32_t style = 0x80C80000;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 200, cy = 100;
    std::u16string title;
    bool hasFont = false;
    uint16_t pointSize = 8;
    uint16_t weight = 0;
    uint8_t italic = 0;
    uint8_t charSet = 0;
    std::u16string face;
    std::vector<Item> items;
};

class Bytes {
public:
    void word(uint16_t value)
    {
        data.push_back(static_cast<uint8_t>(value));
        data.push_back(static_cast<uint8_t>(value >> 8));
    }
    void dword(uint32_t value)
    {
        word(static_cast<uint16_t>(value));
        word(static_cast<uint16_t>(value >> 16));
    }
    void text(const std::u16string& value)
    {
        for (char16_t unit : value)
            word(unit);
        word(0);
    }
    void align()
    {
        while (data.size() % 4)
            data.push_back(0);
    }
    std::vector<uint8_t> data;
};

// 0x40: the style bit that announces the font block.
inline constexpr uint32_t setFont = 0x40;

inline std::vector<uint8_t> encode(const Dialog& dialog)
{
    Bytes out;
    uint32_t style = dialog.hasFont ? dialog.style | setFont : dialog.style & ~setFont;
    if (dialog.extended) {
        out.word(1);
        out.word(0xFFFF);
        out.dword(dialog.helpId);
        out.dword(dialog.exStyle);
        out.dword(style);
    } else {
        out.dword(style);
        out.dword(dialog.exStyle);
    }
    out.word(static_cast<uint16_t>(dialog.items.size()));
    for (int16_t v : {dialog.x, dialog.y, dialog.cx, dialog.cy})
        out.word(static_cast<uint16_t>(v));
    out.word(0); // no menu
    out.word(0); // the standard dialog class
    out.text(dialog.title);
    if (dialog.hasFont) {
        out.word(dialog.pointSize);
        if (dialog.extended) {
            out.word(dialog.weight);
            out.data.push_back(dialog.italic);
            out.data.push_back(dialog.charSet);
        }
        out.text(dialog.face);
    }
    for (const Item& item : dialog.items) {
        out.align();
        if (dialog.extended) {
            out.dword(0);
            out.dword(0);
            out.dword(item.style);
        } else {
            out.dword(item.style);
            out.dword(0);
        }
        for (int16_t v : {item.x, item.y, item.cx, item.cy})
            out.word(static_cast<uint16_t>(v));
        if (dialog.extended)
            out.dword(item.id);
        else
            out.word(static_cast<uint16_t>(item.id));
        if (item.classOrdinal) {
            out.word(0xFFFF);
            out.word(item.classOrdinal);
        } else {
            out.text(item.className);
        }
        out.text(item.title);
        out.word(static_cast<uint16_t>(item.creationData.size()));
        out.data.insert(out.data.end(), item.creationData.begin(), item.creationData.end());
    }
    return out.data;
}

// Two items whose titles and creation data leave the next item off a
// 4-byte boundary unless it is padded.
inline Dialog sample(bool extended, bool hasFont)
{
    Dialog dialog;
    dialog.extended = extended;
    dialog.title = u"Export";
    dialog.hasFont = hasFont;
    dialog.face = u"MS Shell Dlg";
    dialog.weight = 700;
    dialog.italic = 1;
    dialog.charSet = 128;
    dialog.items = {
        Item{0x50010001, 7, 7, 50, 14, 1, 0x0080, {}, u"OK", {}},
        Item{0x50000000, 7, 30, 80, 8, 1001, 0, u"CustomControl", u"Abc", {0xAA, 0xBB, 0xCC}},
        Item{0x50000000, 7, 40, 80, 8, 0xFFFF, 0x0082, {}, u"", {}},
    };
    return dialog;
}

// A test whose current resource handle is a module image of its own, in
// which it registers the resources it loads.
class ResourceModuleTest : public ::testing::Test {
protected:
    explicit ResourceModuleTest(const char16_t* imagePath) : module(RegisterModuleImage(imagePath, nullptr)) {}
    void SetUp() override
    {
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(module);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(previous);
        UnregisterBinaryResources(module);
    }
    HMODULE module;
    HINSTANCE previous = nullptr;
};

} // namespace dialogbytes
