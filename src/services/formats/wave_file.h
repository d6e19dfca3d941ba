// The sound effect files: RIFF WAVE with PCM samples. Chunks are a four-letter
// id, a u32 payload size (little-endian) and the payload, padded to an even
// length. The game reads the first RIFF form of type "WAVE", takes its first
// chunk as the format (format tag 1, PCM; 18 bytes are read from it whatever
// its size), and plays the payload of the first "data" chunk after it as 8-bit
// unsigned mono at 11025 Hz. krolan-data writes exactly that: a 16-byte "fmt "
// chunk, then "data".
#pragma once
#include <cstddef>
#include <cstdint>

namespace formats {

inline constexpr char kWaveRiff[] = "RIFF";
inline constexpr char kWaveForm[] = "WAVE";
inline constexpr char kWaveFormatChunk[] = "fmt ";
inline constexpr char kWaveDataChunk[] = "data";
inline constexpr size_t kWaveChunkHeaderSize = 8;
inline constexpr uint16_t kWaveFormatPcm = 1;
inline constexpr size_t kWaveFormatWritten = 16;  // the PCM format chunk's size
inline constexpr size_t kWaveFormatRead = 18;     // what the game reads of it
inline constexpr int kWaveBitsPerSample = 8;
inline constexpr int kWaveSamplesPerSecond = 11025;
inline constexpr int kWaveChannels = 1;

}  // namespace formats
