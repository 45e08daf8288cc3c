#pragma once
// What the print setup dialogs show and answer, apart from their windows:
// the printers of the spooler and the one chosen, the no-printer mode (a
// page layout for one of five paper sizes and an orientation, without any
// printer), the paper, the paper source and the orientation, and the
// device mode that the choice makes.
#include "foundation/printers/DevModeHelpers.h"
#include "platform/mfc/core/CString.h"
#include "platform/spooler/PrinterCatalog.h"

#include <array>
#include <vector>

// The papers offered without a printer, in their order: A4, A5, B5, Legal, Letter.
inline constexpr std::array<SHORT, 5> NoPrinterPapers = {9, 11, 13, 5, 1};
// A paper's name without a printer is the string of this id plus its number.
inline constexpr UINT NoPrinterPaperNameBase = 0x2000;
// The index of the paper among NoPrinterPapers; Letter's when it is not one of them.
int NoPrinterPaperIndex(SHORT paper);

// The controls enabled only with a printer, and those of the paper and orientation.
inline constexpr std::array<int, 3> PrinterGroupIds = {1136, 1025, 1138};
inline constexpr std::array<int, 3> PaperGroupIds = {1137, 1056, 1057};

struct PaperChoice {
    SHORT number;
    CString name;
};

struct PrintSetupModel {
    std::vector<PrinterModelRef> printers;
    // Index into `printers`; -1 when there is none.
    int printer = -1;
    bool noPrinter = false;
    SHORT paperSize = 1;
    SHORT orientation = 1;
    SHORT paperSource = 0;

    // On the printer the names block names (the default printer when it
    // names none of them), with the device mode's paper, source and
    // orientation where it sets them and the printer's defaults otherwise.
    static PrintSetupModel open(std::vector<PrinterModelRef> printers, const DevNamesText* names,
        const DEVMODEW* devMode, bool noPrinter);

    const PrinterModel* chosenPrinter() const;
    // The five sizes in no-printer mode, else the chosen printer's papers.
    std::vector<PaperChoice> paperChoices() const;
    // The index of the current paper among paperChoices; -1 when it is not there.
    int paperIndex() const;
    // Another printer: its default source, and its default paper unless it has the current one.
    void choosePrinter(int index);
    // Turning the mode on keeps the paper when it is one of the five, else takes Letter.
    void setNoPrinter(bool on);

    // The device mode of the choice: a copy of `given` (a new public block
    // when it cannot be used) with the orientation, the paper and, with a
    // printer, the source set. Null when memory runs out.
    DevModePtr devModeOf(const DEVMODEW* given) const;
};
