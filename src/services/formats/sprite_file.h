// A sprite bank file (.spr; the opening pictures, opening.img, in the same
// layout), all fields little-endian:
//   s16 count                    the number of frames
//   count times:
//     s16 width, s16 height      the frame's size in pixels
//     s16 offsetX, s16 offsetY   where its top-left corner sits from the
//                                position it is drawn at
//     u32 size                   the bytes of pixel data that follow
//     size bytes                 the pixel data
// The pixel data of a .spr frame is run-length coded, row after row: a code 0
// is followed by a count of transparent pixels to skip; any other code n is
// followed by n palette indices to draw. Runs never cross the end of a row.
// The opening pictures hold raw rows instead: width x height indices.
#pragma once
#include <cstddef>
#include <cstdint>

namespace formats {

inline constexpr size_t kSpriteCountSize = 2;
inline constexpr size_t kSpriteFrameHeaderSize = 12;  // four s16 fields and the u32 size
inline constexpr uint8_t kSpriteRunSkip = 0;
inline constexpr int kSpriteRunLongest = 255;  // the most pixels one code covers

}  // namespace formats
