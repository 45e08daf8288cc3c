#pragma once
// What the spooler knows of one printer: its names and what it can do. The
// built-in printer and every CUPS destination are described this way, and
// every spooler call answers from it.
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

// Margins of the unprintable border, in hundredths of a point (1/7200 inch),
// so that the built-in printer's 1/6 inch is exact (1200).
struct PaperMargins {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const PaperMargins&) const = default;
};

constexpr int32_t MARGIN_UNITS_PER_INCH = 7200;

struct PaperOption {
    SHORT number;   // a paper table number, or above 256 for sizes of the printer's own
    int32_t width;  // tenths of a millimetre
    int32_t length; // tenths of a millimetre
    std::u16string name;
    PaperMargins margins;
};

struct BinOption {
    SHORT number;
    std::u16string name;
};

struct Resolution {
    int32_t x;
    int32_t y;
    bool operator==(const Resolution&) const = default;
};

enum class PrinterKind : WORD { builtIn = 1, cups = 2 };

struct PrinterModel {
    PrinterKind kind = PrinterKind::builtIn;
    std::u16string name;
    std::u16string driver;
    std::u16string port;
    std::u16string comment;
    std::u16string location;
    // The destination's name in CUPS calls (UTF-8), for CUPS printers.
    std::string cupsName;
    bool isDefault = false;

    std::vector<PaperOption> papers; // by rising number
    SHORT defaultPaper = 0;
    // Sizes of the caller's own (DMPAPER_USER), between these extents in
    // tenths of a millimetre, with these margins; none when maxWidth is 0.
    int32_t minWidth = 0;
    int32_t minLength = 0;
    int32_t maxWidth = 0;
    int32_t maxLength = 0;
    PaperMargins customMargins;

    std::vector<BinOption> bins;
    SHORT defaultBin = 0;

    std::vector<Resolution> resolutions; // rising
    Resolution defaultResolution{0, 0};

    bool color = false;
    bool duplex = false;
    bool collate = false;
    int32_t maxCopies = 1;
    WORD driverVersion = 0;

    const PaperOption* findPaper(SHORT number) const;
    bool takesCustomSize() const { return maxWidth > 0; }
};
