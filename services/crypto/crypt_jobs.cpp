/*
 * Moves MD5 and LZMA work onto a worker thread and reports the outcome on the main thread. The
 * Asyn functions pack their arguments into a closure, Start hangs a poller holding it on a new
 * scene object, OnStart hands it to the job, and OnFrame polls until the object can go. The LZMA
 * limits are read before the job starts and travel with it.
 */
#include "services/crypto/crypt_jobs.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "services/crypto/crypt_support.h"

// The body is in this source file, so a call from another one would not link. Setup has to come
// before OnStart, which moves the work into the job.
template <class P>
P* CryptWorkerPoller::Start(const char* objectName, std::function<std::string()> work, std::string failureLabel,
                            CryptUtils::JobFinished onFinished) {
  eng::Runtime* rt = eng::Runtime::Current();
  if (!rt) throw std::logic_error(std::string(objectName) + ": worker jobs need a running engine");
  eng::Object* object = rt->CreateObject(objectName);
  P* poller = object->AddComponent<P>();
  poller->Setup(std::move(work), std::move(failureLabel), std::move(onFinished));
  return poller;
}

void CryptWorkerPoller::Setup(std::function<std::string()> work, std::string failureLabel,
                              CryptUtils::JobFinished onFinished) {
  work_ = std::move(work);
  failure_label_ = std::move(failureLabel);
  on_finished_ = std::move(onFinished);
}

void CryptWorkerPoller::OnStart() {
  // The worker owns its copies of the arguments: it may outlive this component.
  auto value = std::make_shared<std::string>();
  // The work writes value before the worker ends and the completion reads it afterwards, so no
  // lock is needed. If the work throws, value stays empty. The completion captures this bare
  // because job_ belongs to the component and is polled from its OnFrame.
  job_ = std::make_unique<eng::WorkerJob>(
      [work = std::move(work_), value] { *value = work(); },
      [this, value](std::exception_ptr error) {
        CryptUtils::JobResult result;
        result.value = *value;
        result.succeeded = !error;
        if (error) {
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& e) {
            result.error = e.what();
          } catch (...) {
            result.error = "unknown failure";
          }
          eng::LogError(failure_label_ + " failed: " + result.error);
        }
        if (on_finished_) on_finished_(result);
      });
}

void CryptWorkerPoller::OnFrame() {
  // job_ is null until OnStart has run.
  if (job_ && job_->Poll()) GetRuntime().Destroy(&GetObject());
}

namespace {

void StartLzmaJob(const std::string& inFile, const std::string& outFile, const std::string& key,
                  CryptUtils::JobFinished onFinished, bool compress, const LzmaLimits& limits) {
  // With key "ui" and input a.lzma, a failure is logged as: CryptUtils: LZMA decompression "ui" of
  // 'a.lzma' failed: and the reason.
  const std::string label = std::string(compress ? "CryptUtils: LZMA compression" : "CryptUtils: LZMA decompression") +
                            " \"" + key + "\" of '" + inFile + "'";
  auto work = [inFile, outFile, key, limits, compress]() -> std::string {
    if (compress)
      CryptUtils::CompressFileLZMA(inFile, outFile);
    else
      DecompressFileWithLimits(inFile, outFile, limits);
    return key;
  };
  // The name reaches the completion on failure too.
  auto finished = [key, onFinished = std::move(onFinished)](const CryptUtils::JobResult& r) {
    if (!onFinished) return;
    CryptUtils::JobResult named = r;
    named.value = key;
    onFinished(named);
  };
  auto* poller = CryptWorkerPoller::Start<CryptUtils::LZMAThread>("__LZMAThread__", std::move(work), label,
                                                                   std::move(finished));
  // The job works from its captured copies, so changing these fields does not redirect it.
  poller->mName = key;
  poller->mFilePaths = {inFile, outFile};
}

}  // namespace

void CryptUtils::CompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                      JobFinished onFinished) {
  StartLzmaJob(inFile, outFile, key, std::move(onFinished), true, CurrentLzmaLimits());
}

void CryptUtils::DecompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                        JobFinished onFinished) {
  StartLzmaJob(inFile, outFile, key, std::move(onFinished), false, CurrentLzmaLimits());
}

void CryptUtils::DecompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                        std::uint64_t max_length, JobFinished onFinished) {
  LzmaLimits limits = CurrentLzmaLimits();
  // A caller can tighten the configured limit but not raise it: with 256 MiB configured, 10 MiB
  // gives 10 MiB and 1 GiB gives 256 MiB.
  limits.max_length = std::min(limits.max_length, max_length);
  StartLzmaJob(inFile, outFile, key, std::move(onFinished), false, limits);
}

void CryptUtils::Md5Asyn(std::string bytes, JobFinished onfinished) {
  // std::function may copy its closure; sharing the bytes keeps such a copy cheap.
  auto shared = std::make_shared<const std::string>(std::move(bytes));
  CryptWorkerPoller::Start<MD5Thread>(
      "__MD5Thread__", [shared] { return Md5(*shared); }, "CryptUtils: MD5 job", std::move(onfinished));
}

void CryptUtils::Md5FromFileAsyn(const std::string& filePath, JobFinished onfinished) {
  // The file is read on the calling thread, so a missing one throws here and no completion
  // follows.
  Md5Asyn(ReadWholeFile(filePath), std::move(onfinished));
}
