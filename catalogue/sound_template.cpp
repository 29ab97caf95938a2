/*
 * Turns a constant list of sounds into the table's records. Each row names a key, one or more
 * clips and, where needed, a delay, a loop flag and the keys it excludes; FillTable copies these
 * into a record and gives it full volume. Keys and clips are separate names, so several keys can
 * share a clip while differing in delay or exclusions. Callers ask for the key, and the clip names
 * matter only inside the record.
 */
#include "catalogue/sound_template.h"

namespace {

// The defaults let a plain row give just its key and clips. Designated initializers must follow
// the order of declaration, so moving a field here breaks the rows that name fields out of the new
// order.
struct Row {
  // The id need not match the clip: "Common:013" plays Common_002 and "Common:014" plays
  // princess_050. Look a clip up in its row rather than deriving it from the key.
  std::string_view key;
  // One name plays the same clip each time; a list such as "prince_011:prince_013" gives a choice
  // of two. The colon separates clips here, whereas in key it is part of the text.
  std::string_view name;
  // Seconds. "Home:005" waits 2 and the cheers after a makeover wait 3; rows that leave it out
  // start without delay.
  float delay = 0.0f;
  // Set for the water, blower and perfume sounds; the other rows play once through.
  bool loop = false;
  // Often the row's own key, which refuses a second request while the first still plays. The
  // exclusion goes by key, not by clip: "Particles:change003" and "Particles:change005" share a
  // clip, yet each lists only itself, so neither holds the other back.
  std::string_view mutex = {};
  // Differs from mutex in who gives way: a key listed here is stopped in favour of this row, while
  // a key in mutex makes this row wait its turn by being refused. "Home:007" uses both, with a
  // different key in each.
  std::string_view mutexAndStop = {};
};

// Voice lists that three makeover scenes share.
constexpr std::string_view kMakeoverVoices =
    "princess_007:princess_008:princess_009:princess_010:princess_011:princess_012:princess_013:"
    "princess_014:princess_015";
// Used by "P001:002", "P002:002" and "P003:002", so a change here reaches all three scenes. Clip
// names are joined with colons and no spaces.
constexpr std::string_view kMakeoverCheers = "princess_016:princess_017:princess_018";

// Every row, in table order; the volume is 1 in all of them.
constexpr Row kRows[] = {
    {"Common:button", "button"},
    {"Common:camera", "camera"},
    {"Common:close", "close"},
    {"Common:popup", "popup"},
    {"Common:001", "Common_001"},
    {"Common:002", "Common_002"},
    {"Common:006", "Common_006"},
    {.key = "Common:007", .name = "Common_007", .mutex = "Common:007"},
    {"Common:012", "Common_012"},
    {"Common:013", "Common_002"},
    {"Common:014", "princess_050"},
    {"Common:015", "princess_051"},
    {"Common:016", "Common_016"},
    {"CG:001", "CG_001"},
    {"CG:002", "CG_002"},
    {"CG:003", "CG_003"},
    {"CG:004", "CG_004"},
    {"CG:005", "CG_005"},
    {"BGM:Homepage", "BGM_Homepage"},
    {"BGM:001", "BGM_001"},
    {"BGM:002", "BGM_002"},
    {"BGM:003", "BGM_003"},
    {"BGM:004", "BGM_004"},
    {"BGM:005", "BGM_005"},
    {"Home:001", "Princess_001:Princess_002:Princess_003:Prince_001:prince_002"},
    {"Home:002", "Princess_004"},
    {"Home:003", "Princess_005"},
    {"Home:004", "Princess_006"},
    {.key = "Home:005", .name = "Prince_003", .delay = 2.0f},
    {"Home:006", "Prince_007"},
    {.key = "Home:007",
     .name = "prince_011:prince_013",
     .mutex = "P002:002",
     .mutexAndStop = "P002:003"},
    {.key = "Particles:choice", .name = "Particles_choice", .mutex = "Particles:choice"},
    {.key = "Particles:makeupface01",
     .name = "Particles_makeup001",
     .mutex = "Particles:makeupface01"},
    {.key = "Particles:makeupface02",
     .name = "Particles_makeup003",
     .mutex = "Particles:makeupface02"},
    {.key = "Particles:changedress",
     .name = "Particles_change001",
     .mutex = "Particles:changedress"},
    {.key = "Particles:change003", .name = "Particles_change003", .mutex = "Particles:change003"},
    {.key = "Particles:change005", .name = "Particles_change003", .mutex = "Particles:change005"},
    {.key = "Particles:change007", .name = "Particles_change003", .mutex = "Particles:change007"},
    {.key = "Particles:change006", .name = "Particles_change006", .mutex = "Particles:change006"},
    {.key = "Particles:change009", .name = "Particles_change006", .mutex = "Particles:change009"},
    {.key = "Particles:change004", .name = "Particles_change004", .mutex = "Particles:change004"},
    {.key = "Particles:change008", .name = "Particles_change004", .mutex = "Particles:change008"},
    {.key = "Particles:finger", .name = "Particles_finger", .mutex = "Particles:finger"},
    {.key = "Particles:show", .name = "Particles_show", .mutex = "Particles:show"},
    {.key = "Particles:man001", .name = "Particles_man001", .mutex = "Particles:man001"},
    {.key = "Particles:man002", .name = "Particles_man001", .mutex = "Particles:man002"},
    {.key = "Particles:water", .name = "Particles_water", .loop = true},
    {.key = "Particles:blower", .name = "Particles_blower", .loop = true},
    {.key = "Particles:perfume", .name = "Particles_perfume", .loop = true},
    {"Particles:finish", "Particles_finish"},
    {"Particles:tea", "Particles_tea"},
    {.key = "Particles:color", .name = "Particles_color", .mutex = "Particles:color"},
    {"Particles:getheart", "Particles_getheart"},
    {"P001:001", kMakeoverVoices},
    {.key = "P001:002", .name = kMakeoverCheers, .delay = 3.0f},
    {"P002:001", kMakeoverVoices},
    {.key = "P002:002", .name = kMakeoverCheers, .delay = 3.0f},
    {"P003:001", kMakeoverVoices},
    {.key = "P003:002", .name = kMakeoverCheers, .delay = 3.0f},
    {"P004:001", "prince_004:prince_005:prince_006"},
    {"P004:002", "prince_008:prince_009:prince_010"},
    {"P005:001", "prince_008:prince_009:prince_010"},
    {.key = "P005:002", .name = "P005_002", .mutex = "P005:002"},
    {.key = "P005:003", .name = "P005_003", .mutex = "P005:003"},
    {.key = "P005:004", .name = "P005_004", .mutex = "P005:004"},
    {.key = "P005:005", .name = "P005_005", .mutex = "P005:005"},
    {"P005:006", "P005_006"},
    {"P006:001", "princess_019"},
    {"P006:002", "princess_020:princess_021:princess_022"},
    {"P006:003", "prince_012"},
    {"P006:004", "P006_004"},
    {"P006:005", "P006_005_1:P006_005_2:P006_005_3"},
    {"P006:006", "P006_006_1:P006_006_2:P006_006_3"},
    {"P006:007", "P006_007"},
    {.key = "P007:001", .name = "princess_023", .delay = 3.0f},
    {.key = "P007:002", .name = "princess_023:princess_014:princess_015", .delay = 3.0f},
    {"P007:003", "princess_024:princess_025:princess_012"},
    {"P007:004", "prince_015:prince_016"},
    {"P007:005", "prince_017:princess_014:princess_029:princess_027"},
    {"P007:006", "princess_008:princess_012:princess_013:princess_015:prince_004"},
    {"P007:007", "P007_007"},
    {"P007:008", "P006_004"},
    {"P008:001", "prince_018"},
    {"P008:001_1", "princess_026"},
    {"P008:002", "princess_027"},
    {"P008:002_1", "prince_001"},
    {"P008:003", "princess_014"},
    {"P008:003_1", "prince_019"},
    {"P008:004", "princess_029"},
    {"P008:004_1", "prince_016"},
    {"P008:006", "princess_025"},
    {"P008:006_1", "prince_013"},
    {"P008:005_Delete", "princess_014"},
    {"P008:007", "princess_031"},
    {"P008:007_1", "princess_032"},
    {"P008:008",
     "princess_027:princess_028:princess_029:princess_030:prince19:prince_020:prince21"},
    {"P008:009", "P008_009"},
    {"P008:010", "P008_010"},
    {"P008:011", "P008_011"},
};

}  // namespace

// Adds the records in the order of kRows. The row's views point at literals, and assigning them to
// the record's strings makes copies that the record owns.
void SoundTemplate::FillTable(CatalogueTable<SoundTemplate>& table) {
  for (const Row& row : kRows) {
    // A fresh record for each row, since the previous one has been moved from.
    SoundTemplate sound;
    sound.key = row.key;
    sound.MutexSoundID = row.mutex;
    sound.MutexAndStopSoundID = row.mutexAndStop;
    sound.Name = row.name;
    sound.Delay = row.delay;
    sound.IsLoop = row.loop;
    // Must be set here, because a record starts with volume 0 and would otherwise be silent.
    sound.Volume = 1.0f;
    table.Add(std::move(sound));
  }
}
