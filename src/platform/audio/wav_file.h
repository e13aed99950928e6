// Mixed sound as a 16-bit mono PCM WAV file, for recordings of headless runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

// False when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate);

}  // namespace platform
