#include "platform/audio/wav_file.h"

#include <fstream>
#include <string>

namespace platform {
namespace {

// WAV fields are little-endian whatever the machine.
void PutLittle(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate) {
  constexpr std::uint32_t kChannels = 1;
  constexpr std::uint32_t kBytesPerSample = 2;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
  std::string file;
  file.reserve(44 + dataBytes);
  file += "RIFF";
  PutLittle(file, 36 + dataBytes, 4);
  file += "WAVEfmt ";
  PutLittle(file, 16, 4);  // the format chunk's size
  PutLittle(file, 1, 2);   // plain PCM
  PutLittle(file, kChannels, 2);
  PutLittle(file, static_cast<std::uint32_t>(sampleRate), 4);
  PutLittle(file, static_cast<std::uint32_t>(sampleRate) * kChannels * kBytesPerSample, 4);
  PutLittle(file, kChannels * kBytesPerSample, 2);
  PutLittle(file, 8 * kBytesPerSample, 2);
  file += "data";
  PutLittle(file, dataBytes, 4);
  for (const std::int16_t sample : samples) PutLittle(file, static_cast<std::uint16_t>(sample), 2);
  std::ofstream out(path, std::ios::binary);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace platform
