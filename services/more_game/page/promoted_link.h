#pragma once
// The way out of the more-games page to a promoted game: a parent answers the gate first, and
// only a store link or an https address is opened (anything else is refused with an error and
// raises no gate that could lead nowhere).

#include <string>

#include "engine/core/object.h"

void OpenPromotedLink(eng::Object* from, const std::string& url);
