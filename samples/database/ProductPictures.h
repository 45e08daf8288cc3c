#pragma once
// The products' pictures of the sample database, drawn here rather than
// kept as image files: a square in a colour of the product's own with its
// number written on it in white, encoded as PNG. The same number always
// gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace samplepictures {

constexpr int PictureSize = 32;

// The PNG of product `productId`; empty, with `error` set, when libpng
// fails.
std::vector<uint8_t> productPicture(int64_t productId, std::string& error);

} // namespace samplepictures
