#pragma once
// A marker that page formatting puts before (kind 1) and after (kind 2)
// the substituted value of a field element in the copy of a text it builds
// for one record. Never stored.
#include "objects/text/RDParagraphElement.h"

class RDFieldElement;

class RDTagElement : public RDParagraphElement {
    DECLARE_DYNAMIC(RDTagElement)
public:
    static constexpr int32_t Opening = 1;
    static constexpr int32_t Closing = 2;

    RDTagElement(int32_t kind, RDFieldElement* element) : m_kind(kind), m_element(element) {}

    bool isTagElement() const override { return true; }
    CString getText() const override { return CString(); }
    int32_t getLength() const override { return 0; }
    int32_t getKind() const { return m_kind; }
    // The field element it marks; not owned.
    RDFieldElement* getElement() const { return m_element; }

private:
    int32_t m_kind;
    RDFieldElement* m_element;
};
