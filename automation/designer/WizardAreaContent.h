#pragma once
// What a wizard run puts into one area besides its fields: a text, held
// with a use, a picture, and, taking a report up again, the text object an
// earlier build placed for it.
#include "foundation/ole/OlePresentation.h"
#include "objects/text/RDTextDefinition.h"

#include <memory>
#include <utility>

class RDReportObject;

class WizardAreaContent {
public:
    WizardAreaContent() = default;
    ~WizardAreaContent() { setText(nullptr); }
    WizardAreaContent(const WizardAreaContent&) = delete;
    WizardAreaContent& operator=(const WizardAreaContent&) = delete;
    WizardAreaContent(WizardAreaContent&& other) noexcept
        : textObject(std::exchange(other.textObject, nullptr)), picture(std::move(other.picture)),
          m_text(std::exchange(other.m_text, nullptr))
    {
    }
    WizardAreaContent& operator=(WizardAreaContent&& other) noexcept
    {
        if (this != &other) {
            setText(nullptr);
            m_text = std::exchange(other.m_text, nullptr);
            textObject = std::exchange(other.textObject, nullptr);
            picture = std::move(other.picture);
        }
        return *this;
    }

    RDTextDefinition* getText() const { return m_text; }
    // Takes a use of `text` and gives back the one of the text held before.
    void setText(RDTextDefinition* text)
    {
        if (text)
            text->addUse();
        if (m_text)
            (void)m_text->release();
        m_text = text;
    }

    bool hasPicture() const { return picture != nullptr; }

    RDReportObject* textObject = nullptr;
    // The picture to place at the top left of the area.
    std::unique_ptr<OlePresentation::Picture> picture;

private:
    RDTextDefinition* m_text = nullptr;
};
