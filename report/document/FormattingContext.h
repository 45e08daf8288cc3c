#pragma once
// The formatting state of the report instance whose page or section is
// being formatted. The document holds it while a formatting event runs, so
// that what a handler asks of the report is answered for the page being
// formatted. Counted: the document takes a reference for the event and
// drops it afterwards; a holder that keeps it longer finds it detached from
// the formatting once the event is over.
class DSDataContext;
class FLFormulaState;

class FormattingContext {
public:
    virtual void addReference() = 0;
    virtual void releaseReference() = 0;
    // The formula state of the report instance being formatted, whose
    // variable values a handler reads and sets; none once detached.
    virtual FLFormulaState* getFormulaState() = 0;
    // The data engine's context over the records of the page being
    // formatted, whose field values a handler reads; none once detached or
    // where no data source is walked.
    virtual DSDataContext* getRecordDataContext() { return nullptr; }

protected:
    ~FormattingContext() = default;
};
