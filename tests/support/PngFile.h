// Small PNG files made by the tests, stored without compression: RGBA pictures and paletted
// ones (SDL_image gives a paletted picture with a transparent index a colour key).
#pragma once

#include <string>
#include <vector>

namespace ruvtest {

// The bytes of a w x h PNG of colour type 6 (RGBA, 4 bytes a pixel, row by row) or 3 (one
// palette index a pixel, with `palette` as its PLTE chunk of 3 bytes a colour and `alphas`
// as its tRNS chunk, one alpha an index).
std::string MakePng(int w, int h, int colourType, const std::vector<unsigned char>& pixels,
                    const std::string& palette = "", const std::string& alphas = "");

}  // namespace ruvtest
