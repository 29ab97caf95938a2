#pragma once
// A shared library opened at run time, for facilities only some runs need (the network, a
// window): the program's loader then maps and binds them only for those runs. A library once
// opened stays for the process, as its handles and threads may outlive any one user.

#include <string>

namespace eng {

class DynamicLibrary {
 public:
  // Opens `file` (a soname such as "libcurl.so.4"); Ok() tells whether it was found.
  explicit DynamicLibrary(const char* file);
  bool Ok() const { return handle_ != nullptr; }
  // Why the library or the last symbol asked for is missing, naming it.
  const std::string& Error() const { return error_; }

  // Sets `into` to the function `name`; false (Error() set) when the library lacks it.
  template <class F>
  bool Resolve(const char* name, F& into) {
    into = reinterpret_cast<F>(Symbol(name));
    return into != nullptr;
  }

 private:
  void* Symbol(const char* name);

  std::string file_;
  void* handle_ = nullptr;
  std::string error_;
};

// The function table `Api` of library `file`, opened once for the process (racing threads
// included): `fill` resolves the table from the library and may initialise it, giving false
// (with `why` set, or the library's own error) when it cannot. A failure is remembered, and
// every later caller gets it in `error` and a null table.
template <class Api, bool (*fill)(DynamicLibrary& lib, Api& api, std::string& why)>
const Api* LoadOnce(const char* file, std::string& error) {
  struct Loaded {
    Api api{};
    std::string error;
    bool ok = false;
  };
  static const Loaded loaded = [file] {
    Loaded l;
    DynamicLibrary lib(file);
    l.ok = lib.Ok() && fill(lib, l.api, l.error);
    if (!l.ok && l.error.empty()) l.error = lib.Error();
    return l;
  }();
  if (!loaded.ok) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.api;
}

}  // namespace eng
