/*
 * Gives callers a set of named-line operations whose bodies are empty, so calls may come in any
 * order and leave no state behind.
 */
#pragma once
// SimpleDrawLine: the line-drawing facade; its operations draw nothing in this program.

#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/types.h"

// All methods are static: no instance has to be created, kept or freed before calling them.
class SimpleDrawLine {
 public:
  struct LineInfo {
    bool IsFlowing = true;
    float FlowingSpeed = 1;
    bool IsClosingToDestColor = false;
    eng::Color StartColor{1, 1, 1, 1};
    eng::Color DestColor{1, 1, 1, 1};
    float Duration = 1;
    float Elapse = 0;
  };
  static constexpr const char* s_control_gameobject_name = "_SimpleDrawLine_";
  static constexpr const char* s_end_cap_name = "SimpleDrawLineEndCap";

  // Names go unchecked in these operations: Draw with a name that was never passed to Create
  // simply returns, without an error.
  static void Create(std::string_view) {}
  static void Draw(std::string_view, const std::vector<eng::Vec3>&) {}
  static void Clear() {}
  static void Hide(std::string_view, float) {}
  static void Show(std::string_view, float) {}
  static void SetColor(std::string_view, eng::Color, float) {}
  static void SetWidth(std::string_view, float) {}
  static void PlayTexFlow(std::string_view, float) {}
  static void StopTexFlow(std::string_view) {}
  static void OpenLineCap(std::string_view) {}
  static void CloseLineCap(std::string_view) {}

 private:
  // Whether the name was created; an error naming it otherwise.
  static bool CheckLine(std::string_view lineName);
};
