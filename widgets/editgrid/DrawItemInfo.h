#pragma once
// The content of one cell of the editing grid: a text and, optionally, an
// image of the grid's image list. The owners of a grid give their cells
// subclasses of their own; a plain text cell is a DefaultStringDrawItemInfo.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DrawItemInfo {
public:
    virtual ~DrawItemInfo() = default;
    virtual CString getText() const = 0;
    virtual bool hasImage() const = 0;
    // The index into the grid's image list; -1 for none (the cell still
    // keeps the image's room when it has an image).
    virtual int32_t getImageIndex() const = 0;
};

class DefaultStringDrawItemInfo : public DrawItemInfo {
public:
    explicit DefaultStringDrawItemInfo(const CString& text) : m_text(text) {}

    CString getText() const override { return m_text; }
    bool hasImage() const override { return false; }
    int32_t getImageIndex() const override { return -1; }

private:
    CString m_text;
};
