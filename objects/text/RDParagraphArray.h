#pragma once
// The paragraphs of a text definition, in order. The array holds them; the
// definition that owns the array deletes them.
#include "foundation/containers/CSObArray.h"

class RDParagraphArray : public CSObjectArray {
public:
    RDParagraphArray() : CSObjectArray(0, 0) {}
    RDParagraphArray(const RDParagraphArray&) = delete;
    RDParagraphArray& operator=(const RDParagraphArray&) = delete;
    ~RDParagraphArray() override = default;
};
