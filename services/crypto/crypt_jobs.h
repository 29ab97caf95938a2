#pragma once
// The pollers of CryptUtils' worker jobs: a hidden scene object per job whose component
// starts the worker at its first frame, polls it every frame, runs the completion on the main
// thread once the worker has ended and then destroys its object. A poller that goes with its
// scene before the worker ends leaves the worker to finish alone; nothing completes.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/platform/worker_job.h"
#include "services/crypto/crypt_utils.h"

class CryptWorkerPoller : public eng::Component {
  ENG_COMPONENT(CryptWorkerPoller, eng::Component)
 public:
  // Makes the object `objectName` with a poller of type P; `work` runs on the worker and
  // returns the value handed to the completion.
  template <class P>
  static P* Start(const char* objectName, std::function<std::string()> work, std::string failureLabel,
                  CryptUtils::JobFinished onFinished);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Setup(std::function<std::string()> work, std::string failureLabel, CryptUtils::JobFinished onFinished);

  std::function<std::string()> work_;
  std::string failure_label_;  // names the job and its file in the error logged on failure
  CryptUtils::JobFinished on_finished_;
  std::unique_ptr<eng::WorkerJob> job_;
};

class CryptUtils::LZMAThread : public CryptWorkerPoller {
  ENG_COMPONENT(LZMAThread, CryptWorkerPoller)
 public:
  std::string mName;
  std::array<std::string, 2> mFilePaths;  // input, output
};

class CryptUtils::MD5Thread : public CryptWorkerPoller {
  ENG_COMPONENT(MD5Thread, CryptWorkerPoller)
};
