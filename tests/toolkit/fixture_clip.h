#pragma once
// The fixture clip "Audio/titlesound" as a preview's button clip (apart from the toolkit
// headers: the resources' atlas record and the toolkit's share a name).

#include "engine/core/runtime.h"

class VnSnapshot;

namespace toolkit_test {

// Loads the clip from the fixture content, keeps its audio clip for the run and puts the
// content folder back; false when it is missing.
bool SetFixtureClickClip(eng::Runtime& rt, VnSnapshot& preview);

}  // namespace toolkit_test
