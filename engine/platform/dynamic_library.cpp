/*
 * Wraps dlopen and dlsym, keeping the reason for a failure in error_; every symbol is bound at
 * load, so an unresolved function shows up there.
 */
#include "engine/platform/dynamic_library.h"

#include <dlfcn.h>

namespace eng {

DynamicLibrary::DynamicLibrary(const char* file) : file_(file) {
  handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = "cannot load " + file_ + " (" + (why ? why : "unknown reason") + ")";
  }
}

void* DynamicLibrary::Symbol(const char* name) {
  if (!handle_) return nullptr;
  void* symbol = dlsym(handle_, name);
  if (!symbol) error_ = file_ + " has no " + name;
  return symbol;
}

}  // namespace eng
