#pragma once
// One reachable instance of a class, found or made in four ways:
//   Singleton<T>           a plain object, made on first use, for the whole run
//   PrefabSingleton<T>     the component of that type placed in the loaded scene
//   ComponentSingleton<T>  a component added to the application object (lives with it)
//   CustomSingleton<T>     a component on a fresh object of its own (ends with its scene)
//   ActivatorSingleton<T>  a plain object made whenever the slot holds none
// A "run" is one engine runtime: the plain kinds are that runtime's services, so a fresh
// runtime (a relaunch, the next test) starts without them.

#include <memory>
#include <string>

#include "engine/core/check.h"
#include "engine/core/runtime.h"
#include "framework/app/yx_application.h"

// The registered name of a closed singleton type, "Kind<T>": each closed type is a type of
// its own ("PrefabSingleton<GameUtils>").
template <template <class> class Kind, class T>
const char* ClosedSingletonName(const char* kind) {
  static const std::string name = std::string(kind) + "<" + T::TypeName() + ">";
  return name.c_str();
}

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
  static const char* TypeName() { return ClosedSingletonName<PrefabSingleton, T>("PrefabSingleton"); }
  ENG_COMPONENT_DECLARED(PrefabSingleton)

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
class ComponentSingleton : public eng::Component {
 public:
  using BaseComponent = eng::Component;
  static const char* TypeName() { return ClosedSingletonName<ComponentSingleton, T>("ComponentSingleton"); }
  ENG_COMPONENT_DECLARED(ComponentSingleton)

  // When the slot holds none: a new T on the application object's object, then its Init.
  // None (with an error) before the application object exists.
  static T* Instance() {
    if (!sInstance) {
      YxApplication* app = YxApplication::AppInstance();
      if (!eng::Check(app != nullptr, std::string(TypeName()) + ": no application object to carry the instance"))
        return nullptr;
      T* made = app->GetObject().template AddComponent<T>();
      sInstance = made;
      static_cast<ComponentSingleton&>(*made).Init();
    }
    return sInstance.Get();
  }

 protected:
  // Set-up of a new instance; runs once per created component, right after it was added.
  virtual void Init() {}
  // Overrides call the base (after their own clean-up).
  void OnDestroy() override {
    // Only the instance itself empties the slot: a stray T destroyed elsewhere must not
    // make the next read add a second live instance.
    if (sInstance.Get() == this) sInstance.Reset();
  }

 private:
  inline static eng::Ref<T> sInstance;
};

template <class T>
class CustomSingleton : public eng::Component {
 public:
  using BaseComponent = eng::Component;
  static const char* TypeName() { return ClosedSingletonName<CustomSingleton, T>("CustomSingleton"); }
  ENG_COMPONENT_DECLARED(CustomSingleton)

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
