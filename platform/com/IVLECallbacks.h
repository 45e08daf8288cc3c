#pragma once
// The five interfaces through which the visual linking control reaches
// back into its host: browsing a field's values, opening the report's
// connections, the remembered data folder, enabling the host's buttons and
// the host's help. Each operation answers S_OK when done and S_FALSE when
// the object has nothing to act on.
#include "platform/com/Bstr.h"
#include "platform/com/IUnknown.h"
#include "platform/com/Variant.h"

constexpr IID IID_IVLEFieldBrowser = {0x759FAD51, 0x6162, 0x4BF8, {0xA3, 0x06, 0x20, 0x1E, 0x9A, 0x44, 0x55, 0x36}};
constexpr IID IID_IVLEDataInterface = {0x01553610, 0x91DE, 0x4647, {0xB8, 0x7F, 0xA0, 0x18, 0xF7, 0x0D, 0xFF, 0x3D}};
constexpr IID IID_IVLETovrinOptions = {0xF26FC31A, 0x80F6, 0x469C, {0x89, 0x71, 0xA8, 0x92, 0x51, 0x41, 0x36, 0xCA}};
constexpr IID IID_IVLEEnabler = {0x07D66A6D, 0xA4F3, 0x4198, {0x8B, 0x97, 0xF7, 0x7F, 0xF3, 0x12, 0xBF, 0x73}};
constexpr IID IID_IVLEHelp = {0x471CF98A, 0x68BF, 0x498B, {0x9B, 0xCC, 0x6B, 0x15, 0xED, 0x1B, 0xD8, 0xBA}};

struct IVLEFieldBrowser : IUnknown {
    // The values of the field `field` of the table `table` (its alias) shown.
    virtual HRESULT browseField(BSTR table, BSTR field) = 0;

protected:
    ~IVLEFieldBrowser() = default;
};

struct IVLEDataInterface : IUnknown {
    virtual HRESULT openConnections() = 0;
    virtual HRESULT canOpenConnections(VARIANT_BOOL* canOpen) = 0;

protected:
    ~IVLEDataInterface() = default;
};

struct IVLETovrinOptions : IUnknown {
    virtual HRESULT setFolder(BSTR path) = 0;
    // A new text the caller frees.
    virtual HRESULT getFolder(BSTR* path) = 0;

protected:
    ~IVLETovrinOptions() = default;
};

struct IVLEEnabler : IUnknown {
    virtual HRESULT enableDeleteLink(VARIANT_BOOL enable) = 0;
    virtual HRESULT enableLinkOptions(VARIANT_BOOL enable) = 0;
    virtual HRESULT enableClearLinks(VARIANT_BOOL enable) = 0;
    virtual HRESULT enableOrderLinks(VARIANT_BOOL enable) = 0;
    // The By Name and By Key choice and the Link button together.
    virtual HRESULT enableAutoLink(VARIANT_BOOL enable) = 0;

protected:
    ~IVLEEnabler() = default;
};

struct IVLEHelp : IUnknown {
    virtual HRESULT showHelp(LONG topic) = 0;

protected:
    ~IVLEHelp() = default;
};
