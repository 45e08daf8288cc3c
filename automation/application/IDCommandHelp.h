#pragma once
// The designer host's sink of help requests, advised on the application
// object's command-help connection point.
#include "platform/com/IUnknown.h"

constexpr IID IID_IDCommandHelp = {0xC3E6A412, 0x5B2F, 0x4E91, {0xA7, 0xC4, 0x8D, 0x1F, 0x06, 0xB2, 0xE5, 0xA9}};

struct IDCommandHelp : IUnknown {
    // One help request; its help data is a help context number.
    virtual HRESULT commandHelp(DWORD helpData) = 0;

protected:
    ~IDCommandHelp() = default;
};
