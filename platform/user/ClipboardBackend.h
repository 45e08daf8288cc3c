#pragma once
// The seam between the process's clipboard (Clipboard.h) and a desktop's.
// The clipboard layer turns format numbers into MIME types and Windows text
// into desktop text (ClipboardMimeTypes.h) before it calls the backend, so a
// backend deals only in MIME types and bytes and keeps no format table of
// its own. Without a backend the clipboard stays in the process, as for
// headless runs. Every call comes on the thread that owns the display.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a backend may be asked to move, checked once where the clipboard
// layer hands a block over or takes one in.
struct ClipboardLimits {
    // The most bytes one block may hold, either way.
    size_t maxBlockBytes = size_t(64) << 20;
    // How long a read of the desktop clipboard may wait for its owner.
    unsigned readTimeoutMilliseconds = 5000;
    // The most MIME types of one offer the layer looks at.
    size_t maxOfferedTypes = 256;
};

// One block this process offers: its MIME type and its bytes as the desktop sees them.
struct ClipboardOffer {
    std::string mimeType;
    std::vector<uint8_t> bytes;
};

enum class ClipboardReadStatus {
    Read,
    // The clipboard offers none of the types asked for.
    NotOffered,
    // The block would pass ClipboardLimits::maxBlockBytes.
    TooLarge,
    // The clipboard's owner did not answer within the read timeout.
    TimedOut,
    // The display is gone, or the owner failed the transfer.
    Failed,
};

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Takes the desktop clipboard for this process with nothing on it.
    virtual bool empty() = 0;
    // Takes the desktop clipboard for this process offering exactly these
    // blocks (in order of preference), replacing what it offered before.
    virtual bool set(const std::vector<ClipboardOffer>& offers) = 0;
    // Reads the first of `mimeTypes` (in order of preference) the clipboard
    // offers into `bytes`, waiting for its owner at most the limits'
    // timeout and taking at most their block size; `bytes` is emptied on
    // any status but Read.
    virtual ClipboardReadStatus read(const std::vector<std::string>& mimeTypes, const ClipboardLimits& limits,
        std::vector<uint8_t>& bytes)
        = 0;
    // The MIME types the desktop clipboard offers now, in its order.
    virtual std::vector<std::string> offeredTypes() = 0;
    // Whether what the clipboard holds is what this process set on it (no
    // other program has taken it since).
    virtual bool ownsContent() = 0;
};

// Installs the backend (null: the clipboard of the process alone) and
// returns the previous one; the caller keeps ownership and uninstalls it
// before freeing it. Installing one forgets what the process had copied.
ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend);
ClipboardBackend* GetClipboardBackend();

// The limits in force; set once at start, before the clipboard is used.
const ClipboardLimits& GetClipboardLimits();
void SetClipboardLimits(const ClipboardLimits& limits);
