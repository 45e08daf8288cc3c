/*
 * Draws a product's number on a coloured square and encodes it as PNG in memory. productPicture
 * fills an RGB buffer with the colour computed from the number, has the digits stamped over it in
 * white and passes the buffer to encode. libpng writes through appendBytes into the result vector
 * and reports errors through failEncoding, which stores the message and jumps back into encode. A
 * failure therefore comes out as an empty vector and a message.
 */
#include "samples/database/ProductPictures.h"

#include <png.h>

#include <array>
#include <cmath>
#include <csetjmp>

namespace samplepictures {
namespace {

// Digits 0 to 9 in a 3 by 5 grid, one row of three bits per entry, the
// leftmost bit first.
constexpr std::array<std::array<uint8_t, 5>, 10> kDigits{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 3, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 2, 2, 2},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};
// Each grid cell becomes a square of three by three pixels, so a digit is 9 wide and 15 high, with
// two pixels between digits.
constexpr int kScale = 3;
constexpr int kGap = 2;

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// A colour of the hue wheel, far enough from its neighbours that products
// following each other differ at a glance.
Rgb colourOf(int64_t productId)
{
    // 47 shares no factor with 360, so 360 consecutive numbers get 360 different hues: product 7
    // has 329 and product 8 wraps to 16. The number must not be negative, or the remainder would
    // be too.
    const double hue = static_cast<double>((productId * 47) % 360);
    const double saturation = 0.6;
    const double value = 0.75;
    const double chroma = value * saturation;
    const double sector = hue / 60.0;
    // The second strongest component rises and falls between 0 and chroma across the sectors. For
    // product 1 the hue is 47, the sector 0.783 and this 0.3525; with the lift of 0.3 added, red
    // becomes 191 and green 166.
    const double second = chroma * (1 - std::fabs(std::fmod(sector, 2.0) - 1));
    double red = 0;
    double green = 0;
    double blue = 0;
    switch (static_cast<int>(sector)) {
    case 0: red = chroma; green = second; break;
    case 1: red = second; green = chroma; break;
    case 2: green = chroma; blue = second; break;
    case 3: green = second; blue = chroma; break;
    case 4: red = second; blue = chroma; break;
    default: red = chroma; blue = second; break;
    }
    const double lift = value - chroma;
    auto byte = [&](double part) { return static_cast<uint8_t>(std::lround((part + lift) * 255)); };
    return Rgb{byte(red), byte(green), byte(blue)};
}

using Image = std::vector<uint8_t>;

void drawDigits(Image& pixels, const std::string& digits)
{
    // The gap after the last digit is taken off. Three digits take 31 of the 32 pixels and start
    // at 0, two take 20 and start at 6; four need 42 and start at -5, so both ends are cut.
    const int width = static_cast<int>(digits.size()) * (3 * kScale + kGap) - kGap;
    const int left = (PictureSize - width) / 2;
    const int top = (PictureSize - 5 * kScale) / 2;
    for (size_t place = 0; place < digits.size(); ++place) {
        // The text may hold only the characters 0 to 9, as the index is not checked; the caller
        // passes the number without its sign.
        const auto& glyph = kDigits[static_cast<size_t>(digits[place] - '0')];
        const int glyphLeft = left + static_cast<int>(place) * (3 * kScale + kGap);
        for (int row = 0; row < 5 * kScale; ++row) {
            for (int column = 0; column < 3 * kScale; ++column) {
                // Scaled pixels map back to a grid cell, and the leftmost cell is bit 2. The
                // second row of digit 1 is 6, binary 110, so its left and middle cells are
                // painted.
                if (!(glyph[static_cast<size_t>(row / kScale)] >> (2 - column / kScale) & 1))
                    continue;
                const int x = glyphLeft + column;
                const int y = top + row;
                // Pixels of numbers too wide for the square are dropped here; without this they
                // would land in a neighbouring row or outside the buffer.
                if (x < 0 || x >= PictureSize || y < 0 || y >= PictureSize)
                    continue;
                uint8_t* pixel = &pixels[static_cast<size_t>((y * PictureSize + x) * 3)];
                pixel[0] = pixel[1] = pixel[2] = 255;
            }
        }
    }
}

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    // The pointer is the vector given to png_set_write_fn. libpng delivers the file in pieces, so
    // each call appends.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passed explicitly because libpng replaces a null flush function with one that treats the output
// pointer as a FILE.
void flushNothing(png_structp) {}

// libpng reports its failures here; the encoder unwinds to its setjmp.
void failEncoding(png_structp png, png_const_charp message)
{
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error)
        *error = message ? message : "libpng failed";
    // libpng requires that its error function does not return.
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

bool encode(const Image& pixels, std::vector<uint8_t>& out, std::string& error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, failEncoding, ignoreWarning);
    if (!png) {
        error = "cannot start libpng";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "cannot start libpng";
        return false;
    }
    // Built before setjmp, so that a jump back does not leave its scope and skip its destructor.
    // The rows point into the pixel buffer and are not copies.
    std::vector<png_const_bytep> rows(PictureSize);
    for (int y = 0; y < PictureSize; ++y)
        rows[static_cast<size_t>(y)] = &pixels[static_cast<size_t>(y * PictureSize * 3)];
    // Reached a second time, with a nonzero value, when failEncoding jumps. The error text is
    // already set by then; bytes written so far are dropped, so that the caller never sees half a
    // PNG.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, PictureSize, PictureSize, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::vector<uint8_t> productPicture(int64_t productId, std::string& error)
{
    // The sign is ignored for both colour and digits, so -7 and 7 give the same picture.
    const Rgb colour = colourOf(productId < 0 ? -productId : productId);
    Image pixels(static_cast<size_t>(PictureSize * PictureSize * 3));
    for (size_t at = 0; at < pixels.size(); at += 3) {
        pixels[at] = colour.red;
        pixels[at + 1] = colour.green;
        pixels[at + 2] = colour.blue;
    }
    drawDigits(pixels, std::to_string(productId < 0 ? -productId : productId));
    std::vector<uint8_t> out;
    if (!encode(pixels, out, error))
        return {};
    return out;
}

} // namespace samplepictures
