#pragma once
// Princess: the seated princess; she speaks the voice of each gesture and answers the
// prince's question whether she is eating.

#include <string>

#include "scenes/date/eat/role_base.h"

class Princess : public RoleBase {
  ENG_COMPONENT(Princess, RoleBase)
 public:
  static void Describe(eng::TypeBuilder<Princess>&) {}

  void Communicate(int index) override;
  int GetAnimatorState(const std::string& name) const { return AnimatorInt(name); }
  // "P008:00" + (index + 2), or "P008:007_1" for gesture 6.
  static std::string VoiceKey(int index);

 protected:
  void OnStart() override;
};
