#pragma once
// The record slots of the dance scene: slot n (0 to 3) is "SavedVideo<n>.xml" (the record),
// the folder "SavedDress<n>" (the princess's look), "SavedVideo<n>.png" (the capture) and the
// preference "Data<n>"; the preference "SavedVideo" names the slot the next save writes.
//
// A save makes everything it writes on the frame's thread (the look's files, the record's
// XML, the capture's PNG) and hands the writing, which waits for the disk, to the engine's
// background writes. There the look goes into a temporary folder that is renamed into place,
// then the record into a temporary file that is renamed over the old one: a save cut short
// leaves the slot as it was (or with the new look and the old record), never a record without
// its look. Once both are on disk the slot is marked filled and the ring moves on, on the
// main thread; a quit waits for that.

#include <optional>
#include <string>

#include "scenes/date/dance/saved_type.h"

namespace eng {
class Texture2D;
}
class RoleXML;
class UserControlAI;

namespace dance_slot {

std::string RecordName(int slot);  // "SavedVideo<n>"
std::string LookName(int slot);    // "SavedDress<n>"

// Saves `record`'s holder, the princess's look and the capture (none: no picture, an older
// one stays) into the slot the preference names; the ring moves on when they are written.
// False, with "Save Error" logged, when nothing can be saved (no princess model, a slot
// outside the data folder); a write that fails later is logged ("Save Error") and leaves the
// slot and the ring as they were. An earlier save still being written is waited for first,
// so that each save takes the next slot.
bool Save(RoleXML& record, UserControlAI* princess, const eng::Texture2D* capture);

// Waits for the saves being written and runs what follows them (the slot marked, the ring).
void FinishSaves();

// Reads the slot's record into `record` and, when there was one, puts its look on the
// princess. None (logged "No XML files") without a readable record. A save of it still being
// written is waited for first.
std::optional<SavedType> Load(RoleXML& record, UserControlAI* princess, int slot);

}  // namespace dance_slot
