#pragma once
// The record slots of the dance scene: slot n (0 to 3) is "SavedVideo<n>.xml" (the record),
// the folder "SavedDress<n>" (the princess's look), "SavedVideo<n>.png" (the capture) and the
// preference "Data<n>"; the preference "SavedVideo" names the slot the next save writes.
//
// A save writes the look into a temporary folder and the record into a temporary file, and
// renames them into place, the look first: a save cut short leaves the slot as it was (or
// with the new look and the old record), never a record without its look.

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
// one stays) into the slot the preference names, then moves the ring on. False, with the
// error logged, when the look or the record cannot be written; the ring then stays.
bool Save(RoleXML& record, UserControlAI* princess, const eng::Texture2D* capture);

// Reads the slot's record into `record` and, when there was one, puts its look on the
// princess. None (logged "No XML files") without a readable record.
std::optional<SavedType> Load(RoleXML& record, UserControlAI* princess, int slot);

}  // namespace dance_slot
