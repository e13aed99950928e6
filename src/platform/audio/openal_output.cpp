#include "platform/audio/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace platform {

OpenAlOutput::OpenAlOutput(int sampleRate, const Report& report) : sampleRate_(sampleRate) {
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    if (report) report("sound: no sound device; playing silently");
    return;
  }
  device_ = device;
  context_ = context;
  alGenSources(1, &source_);
}

OpenAlOutput::~OpenAlOutput() {
  if (!context_) return;
  alSourceStop(source_);
  alDeleteSources(1, &source_);
  if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlOutput::Reclaim() {
  ALint played = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
  for (; played > 0; --played) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    free_.push_back(buffer);
  }
}

int OpenAlOutput::queuedBlocks() const {
  if (!context_) return 0;
  ALint queued = 0;
  ALint played = 0;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
  return queued - played;
}

void OpenAlOutput::Queue(std::span<const std::int16_t> block) {
  if (!context_ || block.empty()) return;
  Reclaim();
  if (free_.empty()) {
    if (static_cast<int>(buffers_.size()) >= kMostBlocks) {
      ++dropped_;  // the game ran ahead of the sound card; the card catches up
      return;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    buffers_.push_back(buffer);
    free_.push_back(buffer);
  }
  const ALuint buffer = free_.back();
  free_.pop_back();
  alBufferData(buffer, AL_FORMAT_MONO16, block.data(), static_cast<ALsizei>(block.size_bytes()), sampleRate_);
  alSourceQueueBuffers(source_, 1, &buffer);
  // A source that ran dry stops; it starts again once a few blocks wait, so it does not stutter.
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING && queuedBlocks() >= kStartBlocks) alSourcePlay(source_);
}

}  // namespace platform
