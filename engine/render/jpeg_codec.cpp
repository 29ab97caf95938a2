// JPEG through libjpeg(-turbo). libjpeg reports fatal errors through error_exit, which must not
// return, so it longjmps back into the function that called setjmp. That function and the
// error hooks hold only plain C data: no object with a destructor lives in a frame that a
// longjmp can skip or land in. Anything that allocates runs in a helper that returns first.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "engine/render/codec_internal.h"

namespace eng::codec {
namespace {

// A progressive file can hold any number of scans, each re-decoding the whole picture; past
// this many the file is refused rather than allowed to spin.
constexpr int kMaxJpegScans = 500;

struct JpegFailure {
  jpeg_error_mgr manager;  // first, so that a j_common_ptr's err leads back here
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX + 64];
};

JpegFailure* FailureOf(j_common_ptr cinfo) { return reinterpret_cast<JpegFailure*>(cinfo->err); }

[[noreturn]] void FailWith(j_common_ptr cinfo, const char* text) {
  JpegFailure* failure = FailureOf(cinfo);
  std::snprintf(failure->message, sizeof failure->message, "JPEG: %s", text);
  std::longjmp(failure->jump, 1);
}

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  FailWith(cinfo, text);
}

// Warnings are not printed. A premature end of data is fatal: libjpeg would otherwise pad the
// picture with grey and call the truncated file a success. Damage inside the data stays a
// warning: the picture decodes with the visible errors a viewer would show.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) OnJpegError(cinfo);
}

void OnJpegProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
    FailWith(cinfo, "too many progressive scans");
  }
}

// Clears a (de)compression struct and points its error handling at `failure`.
template <typename Info>
void InstallFailure(Info& cinfo, JpegFailure& failure) {
  std::memset(&cinfo, 0, sizeof cinfo);
  jpeg_std_error(&failure.manager);
  failure.manager.error_exit = OnJpegError;
  failure.manager.emit_message = OnJpegMessage;
  failure.progress.progress_monitor = OnJpegProgress;
  failure.message[0] = '\0';
  cinfo.err = &failure.manager;
}

// The landing of a failure: hands the message over and frees what libjpeg holds.
bool Abandon(j_common_ptr cinfo, const JpegFailure& failure, char* message, std::size_t size) {
  std::snprintf(message, size, "%s", failure.message);
  jpeg_destroy(cinfo);
  return false;
}

// Everything the decoding frame needs, handed over by pointer.
struct DecodeJob {
  const std::uint8_t* data;
  std::size_t size;
  const DecodeLimits* limits;
  Image* image;  // receives the pixels; owned by the caller's frame
  char message[JMSG_LENGTH_MAX + 64];
};

// Returns before libjpeg runs again, so its strings and any bad_alloc stay in this frame.
bool PrepareImage(DecodeJob* job, JDIMENSION width, JDIMENSION height) {
  std::string error = CheckDecodedSize(width, height, *job->limits);
  try {
    if (error.empty() && !job->image->Reinitialize(static_cast<int>(width),
                                                   static_cast<int>(height), PixelFormat::RGB8)) {
      error = "JPEG: cannot hold an image of that size";
    }
  } catch (const std::bad_alloc&) {
    error = "JPEG: out of memory";
  }
  std::snprintf(job->message, sizeof job->message, "%s", error.c_str());
  return error.empty();
}

// libjpeg counts scanlines from the top; our rows go from the bottom.
int RowFromTop(const Image& image, JDIMENSION scanline) {
  return image.Height() - 1 - static_cast<int>(scanline);
}

bool RunDecode(DecodeJob* job) {
  jpeg_decompress_struct cinfo;
  JpegFailure failure;
  InstallFailure(cinfo, failure);
  if (setjmp(failure.jump)) {
    return Abandon(reinterpret_cast<j_common_ptr>(&cinfo), failure, job->message,
                   sizeof job->message);
  }
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &failure.progress;
  jpeg_mem_src(&cinfo, job->data, static_cast<unsigned long>(job->size));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  if (!PrepareImage(job, cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
      cinfo.output_components != 3) {
    FailWith(reinterpret_cast<j_common_ptr>(&cinfo), "unexpected output layout");
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = job->image->Row(RowFromTop(*job->image, cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Compressed bytes go to a malloc'd buffer that this sink alone owns, so that it is freed
// whatever point a failure longjmps from (libjpeg's own memory destination can leave its
// caller's pointer dangling after a failure).
struct JpegSink {
  jpeg_destination_mgr manager;  // first, so that cinfo->dest leads back here
  unsigned char* data;
  std::size_t capacity;
  std::size_t size;
};

constexpr std::size_t kJpegSinkStart = 64 * 1024;

void SinkInit(j_compress_ptr cinfo) {
  auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
  sink->data = static_cast<unsigned char*>(std::malloc(kJpegSinkStart));
  if (sink->data == nullptr) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  sink->capacity = kJpegSinkStart;
  sink->manager.next_output_byte = sink->data;
  sink->manager.free_in_buffer = sink->capacity;
}

boolean SinkGrow(j_compress_ptr cinfo) {
  auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
  auto* grown = static_cast<unsigned char*>(std::realloc(sink->data, sink->capacity * 2));
  if (grown == nullptr) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 1);
  sink->data = grown;
  sink->manager.next_output_byte = grown + sink->capacity;
  sink->manager.free_in_buffer = sink->capacity;
  sink->capacity *= 2;
  return TRUE;
}

void SinkTerm(j_compress_ptr cinfo) {
  auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
  sink->size = sink->capacity - sink->manager.free_in_buffer;
}

struct EncodeJob {
  const Image* image;
  int quality;
  JpegSink sink;  // sink.data is freed by the caller on every path
  char message[JMSG_LENGTH_MAX + 64];
};

bool RunEncode(EncodeJob* job) {
  jpeg_compress_struct cinfo;
  JpegFailure failure;
  InstallFailure(cinfo, failure);
  if (setjmp(failure.jump)) {
    return Abandon(reinterpret_cast<j_common_ptr>(&cinfo), failure, job->message,
                   sizeof job->message);
  }
  jpeg_create_compress(&cinfo);
  job->sink.manager.init_destination = SinkInit;
  job->sink.manager.empty_output_buffer = SinkGrow;
  job->sink.manager.term_destination = SinkTerm;
  cinfo.dest = &job->sink.manager;
  const Image* image = job->image;
  cinfo.image_width = static_cast<JDIMENSION>(image->Width());
  cinfo.image_height = static_cast<JDIMENSION>(image->Height());
  cinfo.input_components = image->Channels();
  cinfo.in_color_space = image->Channels() == 4 ? JCS_EXT_RGBA : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, job->quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg's API takes non-const rows but only reads them when compressing.
    JSAMPROW row = const_cast<JSAMPROW>(image->Row(RowFromTop(*image, cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

std::string DecodeJpeg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits,
                       Image& out) {
  Image decoded;
  DecodeJob job{bytes.data(), bytes.size(), &limits, &decoded, {}};
  if (!RunDecode(&job)) return job.message;
  out = std::move(decoded);
  return {};
}

std::string EncodeJpeg(const Image& image, int quality, std::vector<std::uint8_t>& out) {
  EncodeJob job{};
  job.image = &image;
  job.quality = quality;
  const bool ok = RunEncode(&job);
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(job.sink.data, &std::free);
  if (!ok) return job.message;
  out.assign(job.sink.data, job.sink.data + job.sink.size);
  return {};
}

}  // namespace eng::codec
