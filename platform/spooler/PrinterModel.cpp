/*
 * Scans the papers in order; the pointer returned points into the model.
 */
#include "platform/spooler/PrinterModel.h"

const PaperOption* PrinterModel::findPaper(SHORT number) const
{
    for (const PaperOption& paper : papers)
        if (paper.number == number)
            return &paper;
    return nullptr;
}
