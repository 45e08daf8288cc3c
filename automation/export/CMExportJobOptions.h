#pragma once
// One export's job description: which format library and which format in
// it, which destination library and which destination in it, and the
// option block handed to each. A job lives for one request; whoever built
// a block frees it (freeJobOptionBlocks for blocks built from the record,
// freePromptedOptionBlocks for blocks a library made).
//
// An option block is packed little-endian bytes starting with its 16-bit
// size. A field the layouts mark as text holds a 32-bit handle into the
// job's text table (0 for none, else the 1-based number of a text), never
// an address, so a block means the same on every word size; the texts are
// the job's own copies and are wiped when the job's blocks are freed.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <string>
#include <vector>

// The texts a job's option blocks refer to by handle.
class CMExportJobTexts {
public:
    CMExportJobTexts() = default;
    ~CMExportJobTexts() { wipe(); }
    CMExportJobTexts(const CMExportJobTexts&) = delete;
    CMExportJobTexts& operator=(const CMExportJobTexts&) = delete;

    // A copy of `text` kept; its handle (from 1).
    uint32_t add(const CString& text);
    // The text of `handle`; null for 0 or a handle the table does not hold.
    const char16_t* find(uint32_t handle) const;
    uint32_t count() const { return static_cast<uint32_t>(m_texts.size()); }
    // Overwrites every text with zero units, then forgets them all: the
    // copies of passwords leave nothing behind in memory.
    void wipe();

private:
    std::vector<std::u16string> m_texts;
};

struct CMExportJobOptions {
    CMExportJobOptions() = default;
    CMExportJobOptions(const CMExportJobOptions&) = delete;
    CMExportJobOptions& operator=(const CMExportJobOptions&) = delete;

    // Base name of the format library ("XRFPDF.DLL" from the record, the
    // file's lower-case base name from a prompt).
    CString formatLibraryName;
    uint32_t formatIndex = 0;
    // The format block (null when there is none).
    uint8_t* formatOptions = nullptr;
    CString destinationLibraryName;
    uint32_t destinationIndex = 0;
    uint8_t* destinationOptions = nullptr;
    // The sizes of blocks a prompt made, in bytes.
    uint16_t formatOptionsSize = 0;
    uint16_t destinationOptionsSize = 0;
    // Whether each block holds wide-character strings.
    int32_t formatOptionsWide = 1;
    int32_t destinationOptionsWide = 1;
    // The texts the blocks built from the record refer to.
    CMExportJobTexts texts;
};
