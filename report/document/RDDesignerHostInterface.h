#pragma once
// What the report document tells the designer that hosts it. The designer
// implements it and hands it to the top-level document; a document without
// a host tells nobody.
class RDSection;

class RDDesignerHostInterface {
public:
    virtual ~RDDesignerHostInterface() = default;
    // The section is about to leave the report: the host drops whatever it
    // shows or keeps of it (its band, a selection in it).
    virtual void sectionRemoving(RDSection* section) = 0;
};
