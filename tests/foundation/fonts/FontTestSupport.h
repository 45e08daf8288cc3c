#pragma once
// Shared by the font manager tests: printers whose information context is a
// display context of a chosen resolution (or a context every drawing call
// refuses, or none at all), and a fixture that records message boxes.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/printers/Printer.h"
#include "foundation/fonts/TypeFace.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/MessageBox.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fonttest {

constexpr int32_t DisplayWidth = 1920;
constexpr int32_t DisplayHeight = 1080;
constexpr int32_t DisplayDpi = 96;

// Measures on a display context of `dpi` pixels per inch.
class DisplayPrinter : public Printer {
public:
    explicit DisplayPrinter(int32_t dpi = DisplayDpi) : m_dpi(dpi) {}

    int16_t createDeviceContext(CDC& dc, int16_t forOutput) override
    {
        if (forOutput)
            return 0;
        SetDisplayGeometry(DisplayWidth, DisplayHeight, m_dpi);
        HDC made = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
        SetDisplayGeometry(DisplayWidth, DisplayHeight, DisplayDpi);
        return made && dc.Attach(made) ? 1 : 0;
    }

private:
    int32_t m_dpi;
};

// Its context is a handle the drawing layer does not know, so selecting a
// font into it fails.
class BrokenPrinter : public Printer {
public:
    int16_t createDeviceContext(CDC& dc, int16_t forOutput) override
    {
        if (forOutput)
            return 0;
        return dc.Attach(reinterpret_cast<HDC>(&m_notAContext)) ? 1 : 0;
    }

private:
    int32_t m_notAContext = 0;
};

struct FontBox {
    std::u16string caption;
    std::u16string text;
};

class FontManagerTest : public ::testing::Test {
protected:
    FontManagerTest() : m_previousSink(SetHostMessageSink(&m_sink)) { ClearCurrentError(); }
    ~FontManagerTest() override
    {
        SetHostMessageSink(m_previousSink);
        ClearCurrentError();
    }

    std::vector<FontBox> boxes() const
    {
        std::vector<FontBox> shown;
        for (const MessageBoxRequest& request : m_sink.shown())
            shown.push_back({request.caption, request.text});
        return shown;
    }

    TestModule m_module;
    HeadlessMessageSink m_sink;
    IHostMessageSink* m_previousSink;
};

inline std::u16string faceOf(const LOGFONTW& logFont)
{
    return std::u16string(logFont.lfFaceName);
}

} // namespace fonttest
