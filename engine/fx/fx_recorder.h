#pragma once
// What the effects were asked to do, in order (particle plays and stops, emitter
// switches), for tests and the trace.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class FxEvent { Play, Stop, Pause, Clear, EmitOn, EmitOff };

const char* FxEventName(FxEvent event);

struct FxRecord {
  FxEvent event = FxEvent::Play;
  std::string object;  // the effect's object name
  int object_id = 0;   // its instance id
  std::uint64_t frame = 0;
  float time = 0;  // game seconds
};

class FxRecorder {
 public:
  void Add(FxRecord record) { records_.push_back(std::move(record)); }
  const std::vector<FxRecord>& Records() const { return records_; }
  std::size_t Count(FxEvent event, std::string_view object) const;
  void Clear() { records_.clear(); }

 private:
  std::vector<FxRecord> records_;
};

}  // namespace eng
