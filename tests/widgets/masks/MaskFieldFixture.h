/*
 * Gives tests derived from it a live edit and combo box under one parent, plus helpers that act on
 * them and read them back. SetUp installs m_driver as the process's event source and creates the
 * windows. A test then calls type, key or click, each of which queues input through the driver and
 * drains it with pump, so control text, selection and clipboard can be checked straight
 * afterwards. The event source and clipboard are shared state, so TearDown puts the former source
 * back and empties the clipboard.
 */
#pragma once
// A shown top-level window holding a bordered edit (id 100) and a drop-down
// combo box (id 200), driven by the input driver as a person would: clicks,
// keys and typed characters, each step's messages handled before the next.
#include "platform/controls/StandardControls.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/InputDriver.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <string>

class MaskFieldFixture : public ::testing::Test {
protected:
    static constexpr int EditId = 100;
    static constexpr int ComboId = 200;

    void SetUp() override
    {
        InstallStandardControls();
        // The driver is a member of this fixture, so the former source is kept and must be put
        // back before the fixture is destroyed.
        m_previousSource = SetEventSource(&m_driver);
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = DefWindowProcW;
        parentClass.lpszClassName = u"LumoraMaskFieldFixtureParent";
        RegisterClassExW(&parentClass);
        m_parent = CreateWindowExW(0, u"LumoraMaskFieldFixtureParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200,
                                   nullptr, nullptr, nullptr, nullptr);
        m_editWindow = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 10, 200,
                                       22, m_parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(EditId)), nullptr,
                                       nullptr);
        // For a drop-down combo box the height of 120 takes in the opened list, not just the
        // closed field.
        m_comboWindow = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 10,
                                        50, 200, 120, m_parent,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ComboId)), nullptr, nullptr);
        EmptyClipboard();
    }
    void TearDown() override
    {
        SetEventSource(m_previousSource);
        // Destroying the parent destroys both child windows too, and its class can be unregistered
        // only once no window uses it.
        DestroyWindow(m_parent);
        UnregisterClassW(u"LumoraMaskFieldFixtureParent", nullptr);
        EmptyClipboard();
    }
    void pump()
    {
        MSG msg;
        // PeekMessageW returns zero on an empty queue, so the loop ends there; GetMessageW would
        // wait for more.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    void type(const std::u16string& text)
    {
        m_driver.type(text);
        pump();
    }
    void key(int virtualKey, bool shift = false, bool control = false)
    {
        m_driver.key(virtualKey, shift, control);
        pump();
    }
    void click(int id)
    {
        m_driver.click(id);
        pump();
    }
    static std::u16string textOf(HWND window) { return ControlText(window); }
    static void putOnClipboard(const std::u16string& text)
    {
        // The extra unit stores the terminating null: "ab" is put as 6 bytes.
        SetClipboardBytes(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    }
    static std::u16string clipboardText()
    {
        std::vector<uint8_t> bytes;
        if (!GetClipboardBytes(CF_UNICODETEXT, bytes))
            return u"";
        std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
        std::copy_n(bytes.data(), text.size() * sizeof(char16_t), reinterpret_cast<uint8_t*>(text.data()));
        // Cuts at the first null; without one, find gives npos and the whole text is returned.
        return text.substr(0, text.find(u'\0'));
    }
    // The selection in UTF-16 units.
    static std::pair<DWORD, DWORD> selectionOf(HWND edit)
    {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    InputDriver m_driver;
    EventSource* m_previousSource = nullptr;
    HWND m_parent = nullptr;
    HWND m_editWindow = nullptr;
    HWND m_comboWindow = nullptr;
};
