#pragma once
// The make-up pictures of the persistent data folder, written by the face make-up scene's
// exit. A picture whose write failed (a full disk, a folder that cannot be written) is kept for
// the run, as the preferences keep their pending values: the next visit shows it, and every
// later save writes it again until a write succeeds or the look is cleared.

#include <map>
#include <string>

#include "engine/render/image.h"

namespace eng {
class Runtime;
class Texture2D;
}  // namespace eng

class MakeUpPictures {
 public:
  static MakeUpPictures& Of(eng::Runtime& rt);

  // Writes the texture as the picture `name`; false (logged) when it cannot be, the picture
  // then kept. A picture kept under that name is dropped either way: this one is newer.
  bool Write(const eng::Texture2D& texture, const std::string& name);
  // Writes every kept picture again; those written are no longer kept.
  void WritePending();
  // The picture kept under `name`; none when there is none.
  const eng::Image* Pending(const std::string& name) const;
  void Forget(const std::string& name) { pending_.erase(name); }

 private:
  std::map<std::string, eng::Image> pending_;
};
