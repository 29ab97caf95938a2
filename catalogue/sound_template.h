#pragma once
// Every sound the game plays by key ("Common:button", "BGM:001", "Particles:changedress"): its
// clips, start delay, loop, volume and mutual exclusions.

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

class SoundTemplate : public Catalogue<SoundTemplate> {
 public:
  std::string key;                  // group, ":", id
  std::string MutexSoundID;         // ","-separated keys; while one plays, this one is refused
  std::string MutexAndStopSoundID;  // ","-separated keys stopped just before this one starts
  std::string Name;    // ":"-separated clip names under "Audio/"; one is drawn per play
  float Delay = 0.0f;  // seconds between the request and the start
  bool IsLoop = false;
  float Volume = 0.0f;  // 0 to 1

  static constexpr std::string_view kTableName = "SoundTemplate";
  static void FillTable(CatalogueTable<SoundTemplate>& table);
};
