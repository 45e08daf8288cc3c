#pragma once
// What page formatting asks of the data context it walks the records with:
// the record it stands on, its moves, its passes and flags, the values a
// section reads. The data layer adapts its data context to it; tests drive
// the page loop and the section formatter with doubles.
#include <cstdint>

class PFFormattingContext;

class PFFormattingDataContext {
public:
    virtual ~PFFormattingDataContext() = default;

    // The context report objects make their formatted objects in, for the
    // record the data context stands on.
    virtual PFFormattingContext& getFormattingContext() = 0;
    // Polls the data source for a cancel; true when cancelled.
    virtual bool checkCancel() = 0;
};
