// The stage script (stage1.stg), all fields little-endian, signed 32-bit:
//   count                 the number of records
//   count records of 16 bytes:
//     type                which actor (the table of the stage actors)
//     screenX             its x on the screen when it appears
//     worldY              its y in the world
//     triggerX            the camera x at which it appears
#pragma once
#include <cstddef>

namespace formats {

inline constexpr size_t kScriptCountSize = 4;
inline constexpr size_t kScriptRecordSize = 16;

}  // namespace formats
