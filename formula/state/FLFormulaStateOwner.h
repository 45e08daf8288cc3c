#pragma once
// What a formula state asks of the object that owns it: the state to
// which its shared variables climb (a subreport's names the main
// report's), or none.
class FLFormulaState;

class FLFormulaStateOwner {
public:
    virtual FLFormulaState* getParentFormulaState() = 0;

protected:
    ~FLFormulaStateOwner() = default;
};
