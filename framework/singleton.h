#pragma once
// One reachable instance of a class, found or made in four ways:
//   Singleton<T>           a plain object, made on first use, for the whole run
//   PrefabSingleton<T>     the component of that type placed in the loaded scene
//   CustomSingleton<T>     a component on a fresh object of its own (ends with its scene)
//   ActivatorSingleton<T>  a plain object made whenever the slot holds none
// (ComponentSingleton<T>, on the application object, lives with the application object.)
// A "run" is one engine runtime: the plain kinds are that runtime's services, so a fresh
// runtime (a relaunch, the next test) starts without them.

#include <memory>
#include <string>

#include "engine/core/runtime.h"

template <class T>
class Singleton {
 public:
  static T& Instance() { return eng::Runtime::Current()->Service<T>(); }

 protected:
  Singleton() = default;
};

template <class T>
class PrefabSingleton : public eng::Component {
 public:
  using BaseComponent = eng::Component;
  // Each closed type is a type of its own: "PrefabSingleton<GameUtils>".
  static const char* TypeName() {
    static const std::string name = std::string("PrefabSingleton<") + T::TypeName() + ">";
    return name.c_str();
  }

  // The active component of type T in the loaded scenes; none (with the error "No Instance"
  // logged) when there is none. Looked up once and kept while it lives.
  static T* Instance() {
    if (!sInstance) {
      eng::Runtime* rt = eng::Runtime::Current();
      sInstance = nullptr;
      if (rt)
        for (T* t : rt->FindComponents<T>(true))
          if (t->GetObject().ActiveInHierarchy()) {
            sInstance = t;
            break;
          }
      if (!sInstance) eng::LogError("No Instance");
    }
    return sInstance.Get();
  }

 private:
  inline static eng::Ref<T> sInstance;
};

template <class T>
class CustomSingleton : public eng::Component {
 public:
  using BaseComponent = eng::Component;
  // Each closed type is a type of its own: "CustomSingleton<GameUtils>".
  static const char* TypeName() {
    static const std::string name = std::string("CustomSingleton<") + T::TypeName() + ">";
    return name.c_str();
  }

  static T* Instance() {
    if (!sInstance) sInstance = eng::Runtime::Current()->CreateObject()->AddComponent<T>();
    return sInstance.Get();
  }

 private:
  inline static eng::Ref<T> sInstance;
};

template <class T>
class ActivatorSingleton {
 public:
  static T& Instance() {
    Slot& slot = eng::Runtime::Current()->Service<Slot>();
    if (!slot.instance) slot.instance = std::make_unique<T>();
    return *slot.instance;
  }

 private:
  struct Slot {
    std::unique_ptr<T> instance;
  };
};
