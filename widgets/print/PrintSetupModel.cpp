/*
 * Holds the rules of the printer setup: which printer and paper a dialog opens on, how a change of
 * printer or mode corrects the paper, and what device mode results. open sets the state,
 * choosePrinter and setNoPrinter change it, and devModeOf reads it. The printer index stays set in
 * no-printer mode, so that leaving the mode returns to the same printer.
 */
#include "widgets/print/PrintSetupModel.h"

#include "foundation/strings/CSString.h"

#include <algorithm>

int NoPrinterPaperIndex(SHORT paper)
{
    const auto* found = std::find(NoPrinterPapers.begin(), NoPrinterPapers.end(), paper);
    // Letter is one of the five, so the index returned lies within the array and setNoPrinter can
    // use it unchecked.
    if (found == NoPrinterPapers.end())
        found = std::find(NoPrinterPapers.begin(), NoPrinterPapers.end(), DMPAPER_LETTER);
    return static_cast<int>(found - NoPrinterPapers.begin());
}

PrintSetupModel PrintSetupModel::open(std::vector<PrinterModelRef> printers, const DevNamesText* names,
    const DEVMODEW* devMode, bool noPrinter)
{
    PrintSetupModel model;
    model.printers = std::move(printers);
    model.noPrinter = noPrinter;
    for (size_t i = 0; i < model.printers.size(); ++i) {
        const PrinterModel& candidate = *model.printers[i];
        // The named printer beats the default one: with the default at 0 and the named one at 2,
        // printer is 0 first, then 2, and the loop stops.
        if ((names && candidate.name == names->device) || (model.printer < 0 && candidate.isDefault))
            model.printer = static_cast<int>(i);
        if (names && candidate.name == names->device)
            break;
    }
    if (model.printer < 0 && !model.printers.empty())
        model.printer = 0;
    if (const PrinterModel* chosen = model.chosenPrinter()) {
        model.paperSize = chosen->defaultPaper ? chosen->defaultPaper : DMPAPER_LETTER;
        model.paperSource = chosen->defaultBin;
    }
    // Device mode values override the printer's defaults, so this follows them; a size or source
    // of 0 or below is passed over.
    if (IsUsableDevMode(devMode)) {
        if ((devMode->dmFields & DM_PAPERSIZE) && devMode->dmPaperSize > 0)
            model.paperSize = devMode->dmPaperSize;
        if ((devMode->dmFields & DM_DEFAULTSOURCE) && devMode->dmDefaultSource > 0)
            model.paperSource = devMode->dmDefaultSource;
        if ((devMode->dmFields & DM_ORIENTATION) && devMode->dmOrientation == DMORIENT_LANDSCAPE)
            model.orientation = DMORIENT_LANDSCAPE;
    }
    // Comes last because it has to correct the paper the device mode brought in: A3 (8) becomes
    // Letter (1).
    if (noPrinter)
        model.setNoPrinter(true);
    return model;
}

const PrinterModel* PrintSetupModel::chosenPrinter() const
{
    return printer >= 0 && static_cast<size_t>(printer) < printers.size() ? printers[static_cast<size_t>(printer)].get()
                                                                          : nullptr;
}

std::vector<PaperChoice> PrintSetupModel::paperChoices() const
{
    std::vector<PaperChoice> choices;
    if (noPrinter) {
        for (SHORT paper : NoPrinterPapers) {
            // A4 is paper 9, so its name is string 0x2009.
            CSString name;
            (void)name.loadStringSafe(NoPrinterPaperNameBase + static_cast<UINT>(paper));
            choices.push_back({paper, name});
        }
    } else if (const PrinterModel* chosen = chosenPrinter()) {
        for (const PaperOption& paper : chosen->papers)
            choices.push_back({paper.number, CString(paper.name.c_str())});
    }
    return choices;
}

int PrintSetupModel::paperIndex() const
{
    const std::vector<PaperChoice> choices = paperChoices();
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].number == paperSize)
            return static_cast<int>(i);
    return -1;
}

void PrintSetupModel::choosePrinter(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= printers.size())
        return;
    printer = index;
    const PrinterModel& chosen = *printers[static_cast<size_t>(index)];
    if (!chosen.findPaper(paperSize))
        paperSize = chosen.defaultPaper ? chosen.defaultPaper : DMPAPER_LETTER;
    paperSource = chosen.defaultBin;
}

void PrintSetupModel::setNoPrinter(bool on)
{
    noPrinter = on;
    if (on)
        paperSize = NoPrinterPapers[static_cast<size_t>(NoPrinterPaperIndex(paperSize))];
    else if (const PrinterModel* chosen = chosenPrinter(); chosen && !chosen->findPaper(paperSize))
        paperSize = chosen->defaultPaper ? chosen->defaultPaper : DMPAPER_LETTER;
}

DevModePtr PrintSetupModel::devModeOf(const DEVMODEW* given) const
{
    // Without a printer the given block is not copied, so driver settings in it do not reach the
    // result.
    DevModePtr made = noPrinter || !IsUsableDevMode(given) ? NewPublicDevMode() : CopyDevMode(given);
    if (!made)
        return made;
    made->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    made->dmOrientation = orientation;
    made->dmPaperSize = paperSize;
    // A source of 0 leaves the copied block's own source and field bit as they were.
    if (!noPrinter && paperSource > 0) {
        made->dmFields |= DM_DEFAULTSOURCE;
        made->dmDefaultSource = paperSource;
    }
    return made;
}
