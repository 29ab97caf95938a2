#pragma once
// A sound asset: its name and its length are all the model needs (no samples), so a
// source that plays it ends when the length has passed.

#include <string>

#include "engine/core/entity.h"

namespace eng {

class Runtime;

class AudioClip final : public Entity {
 public:
  // A clip in the runtime's store (so handles to it read as none once it is unloaded).
  // Logs an error naming the clip and gives nullptr when the length is negative or not
  // a number, or when channels or frequency are below 1.
  static AudioClip* Create(Runtime& rt, std::string name, float length_seconds, int channels = 1,
                           int frequency = 44100);

  const std::string& GetName() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  const char* KindName() const override { return "AudioClip"; }

  float Length() const { return length_; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }

 private:
  AudioClip(std::string name, float length, int channels, int frequency)
      : name_(std::move(name)), length_(length), channels_(channels), frequency_(frequency) {}

  std::string name_;
  float length_;
  int channels_;
  int frequency_;
};

}  // namespace eng
