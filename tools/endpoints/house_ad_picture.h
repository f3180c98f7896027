#pragma once
// The house-ad picture, drawn by code: an evening sky, hills, a line with a train on it and a
// play badge, at the sizes the start-up ad expects (600 x 372 landscape, 338 x 600 portrait).
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
};

Picture DrawHouseAd(bool portrait);
// PNG bytes of the picture.
std::string EncodePng(const Picture& picture);

}  // namespace tools
