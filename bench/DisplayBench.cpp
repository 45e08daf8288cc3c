// The designer's windows on a real display (the GTK module under the X
// server DISPLAY names; scripts/bench starts an Xvfb one) against the
// headless renderer, side by side:
//
// - paint: the largest of the module's dialogs with controls (the
//   resizable sample, 200 x 120 dialog units, its list filled) painted
//   whole, headless into its picture, and on the display until the display
//   has drawn it on the screen. Timed as processor time, so that the
//   display's wait for its next frame, which costs nothing, is not counted;
//   the display should stay within 1.5 times the renderer.
// - click: an xdotool click over a window on the display, from starting
//   xdotool until the window has handled its WM_LBUTTONDOWN, in wall time
//   (xdotool's own start and its connection to the server included), beside
//   xdotool's whole run of the same click (which holds the button down a
//   while before it lets go).
//
// Without a display it says so and measures nothing.
#include "bench/SideBySide.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/DisplaySession.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/kernel/Module.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

using sidebyside::Stopwatch;

constexpr int benchListId = 1000;
constexpr int benchDialogId = 4190;

[[noreturn]] void benchFail(const std::string& why)
{
    std::fprintf(stderr, "display_bench: %s\n", why.c_str());
    std::exit(1);
}

INT_PTR benchDialogProcedure(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

HWND benchMakeDialog()
{
    HINSTANCE module = ModuleInstanceHandle();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(benchDialogId), RT_DIALOG);
    if (!found)
        benchFail("the module has no dialog 4190");
    const void* bytes = LockResource(LoadResource(module, found));
    HWND dialog = CreateDialogIndirectParamW(module, bytes, SizeofResource(module, found), nullptr,
                                             benchDialogProcedure, 0);
    if (!dialog)
        benchFail("the dialog was not made");
    HWND list = GetDlgItem(dialog, benchListId);
    for (int item = 0; item < 40; ++item) {
        const std::u16string text = u"Report object " + std::u16string(1, static_cast<char16_t>(u'A' + item % 26));
        SendMessageW(list, 0x0180 /* LB_ADDSTRING */, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ShowWindow(dialog, SW_SHOW);
    return dialog;
}

void benchInvalidateAll(HWND window)
{
    InvalidateRect(window, nullptr, TRUE);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        benchInvalidateAll(child);
}

// Handles what waits (paints among it) without waiting for input.
void benchHandleWaiting()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

// The whole dialog painted again: its picture's pixels, as the side's result.
unsigned long long benchPaintAll(HWND dialog)
{
    benchInvalidateAll(dialog);
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rect;
    GetWindowRect(dialog, &rect);
    return static_cast<unsigned long long>(rect.right - rect.left) * static_cast<unsigned long long>(rect.bottom - rect.top);
}

void benchPaint(DisplaySession& display, DisplayConnection& connection)
{
    HeadlessRenderer headless;
    sidebyside::Comparison painting("Painting the largest dialog", "display", "headless");
    HWND shown = benchMakeDialog();
    // Until the display has drawn a frame since `before`: what waits is
    // handled (the display's loop runs as it looks for input), and the loop
    // is waited on only while no frame has come.
    auto untilDrawn = [&](unsigned long long before) {
        for (;;) {
            benchHandleWaiting();
            if (connection.framesDrawn() != before || display.lost())
                return;
            connection.waitForEvents();
        }
    };
    // On the screen before the first round: the window mapped and drawn once.
    untilDrawn(0);
    painting.run(sidebyside::Case{"resizable sample, 40 items", 30},
        [&](Stopwatch&) {
            const unsigned long long before = connection.framesDrawn();
            const unsigned long long pixels = benchPaintAll(shown);
            untilDrawn(before);
            return pixels;
        },
        [&](Stopwatch& watch) {
            watch.stop();
            WindowRenderer* previous = SetWindowRenderer(&headless);
            HWND drawn = benchMakeDialog();
            headless.imageOf(drawn);
            watch.resume();
            const unsigned long long pixels = benchPaintAll(drawn);
            watch.stop();
            DestroyWindow(drawn);
            SetWindowRenderer(previous);
            return pixels;
        });
    DestroyWindow(shown);
    benchHandleWaiting();
    painting.print();
}

bool benchHandled = false;

LRESULT benchTargetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN)
        benchHandled = true;
    return DefWindowProcW(window, message, wParam, lParam);
}

pid_t benchSpawn(const std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        benchFail("xdotool cannot be run");
    return child;
}

void benchWait(pid_t child)
{
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        benchFail("xdotool failed");
}

void benchClick(DisplaySession& display)
{
    WNDCLASSEXW target;
    target.lpfnWndProc = benchTargetProcedure;
    target.lpszClassName = u"LumoraDisplayBenchTarget";
    RegisterClassExW(&target);
    HWND top = CreateWindowExW(0, u"LumoraDisplayBenchTarget", u"Lumora click bench", WS_POPUP | WS_CAPTION, 100,
                               100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(top, SW_SHOW);
    for (int looks = 0; looks < 50; ++looks) {
        benchHandleWaiting();
        DeliverNextInputEvent();
    }
    // The pointer over the window, where every click lands.
    benchWait(benchSpawn({"xdotool", "search", "--sync", "--name", "^Lumora click bench$", "mousemove", "--window",
                          "%1", "150", "100"}));
    auto untilHandled = [&] {
        while (!benchHandled && !display.lost()) {
            MSG msg;
            if (!GetMessageW(&msg, nullptr, 0, 0))
                benchFail("the loop was asked to quit");
            DispatchMessageW(&msg);
        }
        benchHandled = false;
    };
    // Wall time (the stopwatches count processor time here): how long a person waits.
    std::vector<double> handled;
    std::vector<double> alone;
    for (int round = 0; round < 20; ++round) {
        auto start = std::chrono::steady_clock::now();
        pid_t child = benchSpawn({"xdotool", "click", "1"});
        untilHandled();
        handled.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchWait(child);
        // xdotool's own run of the same click, its click handled untimed after.
        start = std::chrono::steady_clock::now();
        child = benchSpawn({"xdotool", "click", "1"});
        benchWait(child);
        alone.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        untilHandled();
    }
    auto milliseconds = [](const std::vector<double>& seconds, double fraction) {
        return 1000 * sidebyside::percentile(seconds, fraction);
    };
    std::printf("\nA click on the display: median wall time (10th-90th percentile) over 20 clicks\n");
    std::printf("  xdotool click to WM_LBUTTONDOWN handled %8.2f ms (%.2f-%.2f)\n", milliseconds(handled, 0.5),
                milliseconds(handled, 0.1), milliseconds(handled, 0.9));
    std::printf("  xdotool's own run of the click          %8.2f ms (%.2f-%.2f)\n", milliseconds(alone, 0.5),
                milliseconds(alone, 0.1), milliseconds(alone, 0.9));
    std::printf("SUMMARY A click on the display (milliseconds from starting xdotool to the handled WM_LBUTTONDOWN): "
                "xdotool click 1 %.2f\n",
                milliseconds(handled, 0.5));
    DestroyWindow(top);
    benchHandleWaiting();
}

std::string benchProgramFolder()
{
    const std::string& path = RunningProgramPath();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

} // namespace

int main()
{
    const char* named = std::getenv("DISPLAY");
    if (!named || !*named) {
        std::printf("display_bench: no DISPLAY; nothing measured (scripts/bench runs it under Xvfb)\n");
        return 0;
    }
    // The paint's display side waits for the display's next frame, which takes no processor time.
    setenv("SIDEBYSIDE_CLOCK", "cpu", 1);
    InstallStandardControls();
    DisplaySession display(std::vector<std::string>{benchProgramFolder()});
    if (!display.opened())
        benchFail("the display did not open: " + display.error());
    DisplayConnection* connection = GetActiveDisplay();
    benchPaint(display, *connection);
    benchClick(display);
    return display.lost() ? 1 : 0;
}
