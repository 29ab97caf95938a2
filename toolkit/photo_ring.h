#pragma once
// The game's own photo ring: "SavedPhoto" + slot + ".png" in the persistent data folder,
// slots 0 to 7, the next slot kept in GameProgressData::PhotoIndex. The play scenes' save
// hook writes the capture of the open photo popup through it.

namespace eng {
class Texture2D;
}

inline constexpr int kPhotoRingSlots = 8;

// Writes `capture` into the next slot and advances the ring; a write that fails logs an
// error and keeps the slot, so no slot is used up by a photo that was not saved. The slot
// that is next after the save, or -1 when nothing was written.
int SavePhotoToRing(const eng::Texture2D* capture);
