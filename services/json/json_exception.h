#pragma once
// The failure type of the JSON object model.
//
// Made with a detail text (what every operation of the model does), it writes the line
// "JSONException=" + detail to standard output and to the engine log as a warning, while its
// own message stays the generic text of an application exception. Made with a detail text and
// the failure it wraps, the detail is its message and nothing is written.

#include <exception>
#include <string>

class JSONException : public std::exception {
 public:
  static constexpr const char* kGenericMessage = "An application exception has occurred.";

  JSONException();
  explicit JSONException(std::string detail);
  JSONException(std::string detail, std::exception_ptr inner);

  const char* what() const noexcept override { return message_.c_str(); }
  // The detail text (empty for the no-argument form).
  const std::string& Detail() const { return detail_; }
  const std::exception_ptr& Inner() const { return inner_; }

 private:
  std::string detail_;
  std::string message_;
  std::exception_ptr inner_;
};
