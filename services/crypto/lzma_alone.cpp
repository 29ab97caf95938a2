/*
 * Encodes and decodes LZMA-alone streams with liblzma's raw coder, handling the 13-byte header
 * itself. Both directions loop the same way: refill the input buffer once it is used up, run the
 * coder, write what it produced. The decoder takes its settings and length from the header and
 * checks them before the coder starts. An LzmaError can come after part of the output has been
 * written, so the caller has to discard that output.
 */
#include "services/crypto/lzma_alone.h"

#include <lzma.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kChunk = 1u << 20;

// Frees the coder on every exit, including a throw. It must not be copied, as both copies would
// end the same coder.
struct Stream {
  lzma_stream s = LZMA_STREAM_INIT;
  ~Stream() { lzma_end(&s); }
};

std::string CoderError(lzma_ret r) {
  switch (r) {
    case LZMA_MEM_ERROR: return "out of memory";
    case LZMA_MEMLIMIT_ERROR: return "over the memory limit";
    case LZMA_FORMAT_ERROR: return "not LZMA data";
    case LZMA_OPTIONS_ERROR: return "unsupported coder properties";
    case LZMA_DATA_ERROR: return "the compressed data is corrupt";
    case LZMA_BUF_ERROR: return "the compressed data ends early";
    default: return "coder error " + std::to_string(static_cast<int>(r));
  }
}

void Write(std::ostream& out, const std::uint8_t* data, std::size_t n) {
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
  if (!out) throw LzmaError("LZMA: the output cannot be written");
}

}  // namespace

void LzmaAloneEncode(std::istream& in, std::uint64_t length, std::ostream& out) {
  lzma_options_lzma options;
  if (lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT)) throw LzmaError("LZMA: no default coder settings");
  // These values must agree with kLzmaDefaultProperties, which goes into the header as it stands:
  // (pb 2 * 5 + lp 0) * 9 + lc 3 = 93 = 0x5D, and 4 MiB is 0x00400000, stored as 00 00 40 00.
  options.dict_size = 4u << 20;
  options.lc = 3;
  options.lp = 0;
  options.pb = 2;
  options.ext_flags = 0;  // the length is in the header; no end marker
  const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  Stream stream;
  if (const lzma_ret r = lzma_raw_encoder(&stream.s, filters); r != LZMA_OK)
    throw LzmaError("LZMA: the encoder cannot start: " + CoderError(r));

  std::uint8_t header[13];
  std::copy(std::begin(kLzmaDefaultProperties), std::end(kLzmaDefaultProperties), header);
  // A length of 300 (0x12C) is stored as 2C 01 and six zero bytes.
  for (int i = 0; i < 8; ++i) header[5 + i] = static_cast<std::uint8_t>(length >> (8 * i));
  Write(out, header, sizeof header);

  std::vector<std::uint8_t> inbuf(kChunk), outbuf(kChunk);
  std::uint64_t left = length;
  lzma_action action = LZMA_RUN;
  for (;;) {
    if (stream.s.avail_in == 0 && action == LZMA_RUN) {
      // 2.5 MiB is read as 1, 1 and 0.5 MiB. A length of 0 reads nothing and goes straight to
      // LZMA_FINISH.
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
      in.read(reinterpret_cast<char*>(inbuf.data()), static_cast<std::streamsize>(want));
      const auto got = static_cast<std::size_t>(in.gcount());
      if (got < want) throw LzmaError("LZMA: the input ends before its stated length");
      left -= got;
      stream.s.next_in = inbuf.data();
      stream.s.avail_in = got;
      // LZMA_FINISH has to accompany the last input and stay set until the stream ends.
      if (left == 0) action = LZMA_FINISH;
    }
    stream.s.next_out = outbuf.data();
    stream.s.avail_out = outbuf.size();
    const lzma_ret r = lzma_code(&stream.s, action);
    // Written before r is examined, because the call that returns LZMA_STREAM_END can also yield
    // bytes.
    Write(out, outbuf.data(), outbuf.size() - stream.s.avail_out);
    if (r == LZMA_STREAM_END) break;
    if (r != LZMA_OK) throw LzmaError("LZMA: compression failed: " + CoderError(r));
  }
  out.flush();
  if (!out) throw LzmaError("LZMA: the output cannot be written");
}

std::uint64_t LzmaAloneDecode(std::istream& in, std::ostream& out, const LzmaLimits& limits) {
  std::uint8_t header[13];
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (in.gcount() != static_cast<std::streamsize>(sizeof header))
    throw LzmaError("LZMA: the data is shorter than its 13-byte header");
  std::uint64_t raw_length = 0;
  for (int i = 0; i < 8; ++i) raw_length |= static_cast<std::uint64_t>(header[5 + i]) << (8 * i);
  const auto length = static_cast<std::int64_t>(raw_length);
  // Eight FF bytes, the format's mark for an unknown length, read as -1 and are refused here.
  if (length < 0) throw LzmaError("LZMA: the header states a negative length (" + std::to_string(length) + ")");
  if (raw_length > limits.max_length)
    throw LzmaError("LZMA: the header states " + std::to_string(raw_length) + " bytes, more than the limit of " +
                    std::to_string(limits.max_length));

  lzma_filter filter{LZMA_FILTER_LZMA1EXT, nullptr};
  if (const lzma_ret r = lzma_properties_decode(&filter, nullptr, header, 5); r != LZMA_OK)
    throw LzmaError("LZMA: the header's coder properties are invalid: " + CoderError(r));
  // Without an allocator liblzma uses malloc, so free matches. The filters below share this
  // pointer, so it has to live until the decoder has started.
  const std::unique_ptr<void, void (*)(void*)> options(filter.options, std::free);
  auto* lzma = static_cast<lzma_options_lzma*>(filter.options);
  lzma->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;  // a marker right at the stated end is accepted
  lzma_set_ext_size(*lzma, raw_length);
  const lzma_filter filters[] = {filter, {LZMA_VLI_UNKNOWN, nullptr}};
  const std::uint64_t need = lzma_raw_decoder_memusage(filters);
  // UINT64_MAX is liblzma's answer for settings it does not support. The check comes before
  // lzma_raw_decoder, which allocates the dictionary.
  if (need == UINT64_MAX || need > limits.memory_limit)
    throw LzmaError("LZMA: decoding needs " + std::to_string(need) + " bytes of memory, more than the limit of " +
                    std::to_string(limits.memory_limit));
  Stream stream;
  if (const lzma_ret r = lzma_raw_decoder(&stream.s, filters); r != LZMA_OK)
    throw LzmaError("LZMA: the decoder cannot start: " + CoderError(r));

  std::vector<std::uint8_t> inbuf(kChunk), outbuf(kChunk);
  std::uint64_t written = 0;
  lzma_action action = LZMA_RUN;
  // A stated length of 0 skips the loop and yields an empty output.
  while (written < raw_length) {
    if (stream.s.avail_in == 0 && action == LZMA_RUN) {
      in.read(reinterpret_cast<char*>(inbuf.data()), static_cast<std::streamsize>(inbuf.size()));
      const auto got = static_cast<std::size_t>(in.gcount());
      stream.s.next_in = inbuf.data();
      stream.s.avail_in = got;
      // A short read marks the end of the input. If the input fills its last block exactly, the
      // next read gets 0 bytes and sets the action then.
      if (got < inbuf.size()) action = LZMA_FINISH;
    }
    stream.s.next_out = outbuf.data();
    stream.s.avail_out = outbuf.size();
    const lzma_ret r = lzma_code(&stream.s, action);
    const std::size_t produced = outbuf.size() - stream.s.avail_out;
    Write(out, outbuf.data(), produced);
    written += produced;
    if (r == LZMA_STREAM_END) break;
    if (r != LZMA_OK) throw LzmaError("LZMA: decompression failed: " + CoderError(r));
    // liblzma reports LZMA_BUF_ERROR at the second call in a row without progress; this stops at
    // the first.
    if (produced == 0 && stream.s.avail_in == 0 && action == LZMA_FINISH)
      throw LzmaError("LZMA: the compressed data ends early");
  }
  // LZMA_STREAM_END also leaves the loop, so the count still has to be compared.
  if (written != raw_length)
    throw LzmaError("LZMA: the data gives " + std::to_string(written) + " bytes, not the stated " +
                    std::to_string(raw_length));
  out.flush();
  if (!out) throw LzmaError("LZMA: the output cannot be written");
  return written;
}
