#include "audio/sound_bank.h"

#include <cstring>
#include <span>
#include <vector>

#include "formats/byte_reader.h"
#include "formats/wave_file.h"

namespace krolan {

const char* const kSoundSlotFiles[SoundSlotCount] = {
    "bexplo1.wav",  "bexplo2.wav",  "bossin.wav",   "damage1.wav",  "damage2.wav",
    "explode0.wav", "explode1.wav", "explode2.wav", "explode3.wav", "freak12.wav",
    "freak16.wav",  "menu.wav",     "pdeath.wav",   "start.wav",    "wselect.wav"};

namespace {

bool IsTag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// A chunk header: its four-letter id, the offset of its payload and the size
// it claims (which a damaged file may overstate).
struct Chunk {
    const uint8_t* id = nullptr;
    size_t payload = 0;
    uint32_t size = 0;
};

bool ReadChunkHeader(std::span<const uint8_t> file, size_t at, Chunk* out) {
    if (at > file.size()) return false;
    ByteReader reader(file.data() + at, file.size() - at);
    if (!reader.Bytes(4, &out->id) || !reader.U32(&out->size)) return false;
    out->payload = at + 8;
    return true;
}

// Where the chunk after `chunk` starts: chunks are padded to an even length.
size_t NextChunk(const Chunk& chunk) {
    return chunk.payload + size_t(chunk.size) + (chunk.size & 1u);
}

// Finds the sample chunk of a WAV file: the first RIFF form "WAVE", its first
// chunk taken as the format (PCM only), then "data" searched for among the
// chunks that follow. On success `data` is the payload offset and size; the
// size may run past the end of the file, which the caller treats as a short read.
bool FindSamples(std::span<const uint8_t> file, Chunk* data) {
    Chunk riff;
    size_t at = 0;
    for (;;) {
        if (!ReadChunkHeader(file, at, &riff)) return false;
        if (IsTag(riff.id, formats::kWaveRiff) && riff.size >= 4 &&
            file.size() >= riff.payload + 4 &&
            IsTag(file.data() + riff.payload, formats::kWaveForm)) {
            break;
        }
        at = NextChunk(riff);
    }
    // A RIFF size beyond the file is trusted only as far as the file goes.
    size_t formEnd = riff.payload + size_t(riff.size);
    if (formEnd > file.size()) formEnd = file.size();

    Chunk format;
    if (!ReadChunkHeader(file, riff.payload + 4, &format)) return false;
    // Eighteen bytes are read whatever the chunk's size: a 16-byte PCM format
    // takes its last two from the next chunk's header.
    const uint8_t* formatBytes = nullptr;
    ByteReader formatReader(file.data() + format.payload, file.size() - format.payload);
    if (!formatReader.Bytes(formats::kWaveFormatRead, &formatBytes)) return false;
    ByteReader fields(formatBytes, formats::kWaveFormatRead);
    uint16_t formatTag = 0;
    if (!fields.U16(&formatTag) || formatTag != formats::kWaveFormatPcm) return false;

    for (at = NextChunk(format); at + 8 <= formEnd; at = NextChunk(*data)) {
        if (!ReadChunkHeader(file, at, data)) return false;
        if (IsTag(data->id, formats::kWaveDataChunk)) return true;
    }
    return false;
}

}  // namespace

SoundBank::~SoundBank() {
    Release();
}

void SoundBank::Release() {
    for (int32_t slot = 0; slot < SoundSlotCount; ++slot) {
        if (slots[slot].voices[0] != 0) ReleaseSlot(slot);
        // A slot whose voices could not be made may still hold its samples.
        delete[] slots[slot].sampleBytes;
        slots[slot].sampleBytes = nullptr;
    }
    if (device) platform::SoundRelease();
    device = false;
}

bool SoundBank::Init() {
    device = platform::SoundCreate();
    return device && platform::SoundSetCooperative();
}

bool SoundBank::Load(int32_t slot, const char* fileName, int32_t bitsPerSample,
                     int32_t samplesPerSecond, int32_t channels) {
    if (slot < 0 || slot >= SoundSlotCount) return false;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, &bytes)) return false;
    return Parse(slot, bytes.data(), bytes.size(), bitsPerSample, samplesPerSecond, channels);
}

bool SoundBank::Parse(int32_t slot, const uint8_t* bytes, size_t size, int32_t bitsPerSample,
                      int32_t samplesPerSecond, int32_t channels) {
    if (slot < 0 || slot >= SoundSlotCount) return false;
    std::span<const uint8_t> file(bytes, size);
    Chunk data;
    if (!FindSamples(file, &data)) return false;
    // A sample chunk that claims more than the file holds is a short read.
    if (size_t(data.size) > file.size() - data.payload) return false;

    SoundSlot& s = slots[slot];
    // The game loads each slot once; loading one again replaces it whole.
    if (s.voices[0] != 0 || s.sampleBytes != nullptr) ReleaseSlot(slot);
    s.sampleBytes = new uint8_t[data.size ? data.size : 1];
    s.sampleSize = data.size;
    std::memcpy(s.sampleBytes, file.data() + data.payload, data.size);

    // The voices take the format the caller asks for; the file's own is ignored.
    platform::VoiceFormat format{channels, samplesPerSecond, bitsPerSample};
    s.voices[0] = platform::SoundCreateVoice(format, s.sampleBytes, s.sampleSize);
    if (s.voices[0] == 0) return true;
    for (int v = 1; v < SoundSlot::kVoices; ++v) {
        s.voices[v] = platform::SoundDuplicateVoice(s.voices[0]);
        if (s.voices[v] == 0) break;
    }
    return true;
}

bool SoundBank::Play(int32_t slot, bool loop) {
    return Start(slot, loop, 0);
}

bool SoundBank::PlayPanned(int32_t slot, bool loop, int32_t pan) {
    return Start(slot, loop, pan);
}

bool SoundBank::Start(int32_t slot, bool loop, int32_t pan) {
    if (slot < 0 || slot >= SoundSlotCount) return false;
    if (muted) return true;
    const SoundSlot& s = slots[slot];
    if (s.voices[0] == 0) return false;
    for (platform::VoiceId voice : s.voices) {
        if (voice == 0) break;
        uint32_t status = 0;
        if (!platform::SoundVoiceStatus(voice, &status)) return false;
        if (status != 0) continue;
        if (!platform::SoundSetPan(voice, pan)) return false;
        return platform::SoundPlayVoice(voice, loop);
    }
    return true;  // all busy: this start is dropped
}

bool SoundBank::ReleaseSlot(int32_t slot) {
    if (slot < 0 || slot >= SoundSlotCount) return false;
    SoundSlot& s = slots[slot];
    bool released = true;
    // Duplicates first, so the original's sample block goes last.
    for (int v = 1; v < SoundSlot::kVoices && released; ++v) {
        if (s.voices[v] == 0) continue;
        if (platform::SoundReleaseVoice(s.voices[v]) != 0) {
            released = false;
        } else {
            s.voices[v] = 0;
        }
    }
    if (released && s.voices[0] != 0) {
        if (platform::SoundReleaseVoice(s.voices[0]) != 0) {
            released = false;
        } else {
            s.voices[0] = 0;
        }
    }
    delete[] s.sampleBytes;
    s.sampleBytes = nullptr;
    s.sampleSize = 0;
    return released;
}

}  // namespace krolan
