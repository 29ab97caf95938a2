// The IDAT stream of a PNG, made in parallel: every row is Paeth-filtered (the filter that
// keeps rendered pictures and photos smallest at a fixed choice), then strips of rows are
// deflated on their own, each primed with the 8 KiB before it and ended on a byte boundary,
// so the strips joined are one deflate stream (as parallel gzip tools do). Adler-32 sums
// of the strips are combined. The strips are fixed by the image, not by the thread count.
//
// A strip whose every row repeats the row above (the flat backgrounds of rendered screens)
// filters to filter bytes and zeros alone, whatever its colours: all such strips of a picture
// deflate to the same bytes, made once without priming so that they fit anywhere in the stream.

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/platform/worker_pool.h"
#include "engine/render/codec_internal.h"

namespace eng::codec {
namespace {

constexpr int kSmallLevel = 6, kFastLevel = 1;
constexpr int kStripRows = 32;
constexpr std::size_t kWindow = 8192;
// At most this many bytes a strip: with the priming before it, a strip then fits in zlib's
// window buffer (twice its 32 KiB window), which never has to slide. Each slide rewrites all
// of the hash chains, as costly as deflating the strip at the fastest level.
constexpr std::size_t kStripBytes = 56000;
// (zlib slides once its position passes twice the window less its 262 bytes of look-ahead.)
static_assert(kWindow + kStripBytes < 2 * 32768 - 262, "a strip and its priming fit the window");

// The Paeth predictor, as the PNG format defines it.
inline int Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Paeth on bytes [from, n) of a row that has one above it.
void PaethSpan(const std::uint8_t* row, const std::uint8_t* prev, std::size_t from, std::size_t n, std::size_t bpp,
               std::uint8_t* out) {
  for (std::size_t i = from; i < n; ++i)
    out[i] = static_cast<std::uint8_t>(row[i] - Paeth(row[i - bpp], prev[i], prev[i - bpp]));
}

#if defined(__SSE2__)
// The same eight bytes at a time, in 16-bit lanes: the predictor is picked by masks, exactly as
// the scalar rule picks it (ties go to a, then b).
std::size_t PaethEights(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, std::size_t bpp,
                        std::uint8_t* out) {
  const __m128i zero = _mm_setzero_si128();
  auto load = [&](const std::uint8_t* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  };
  auto abs16 = [&](__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(zero, x)); };
  std::size_t i = bpp;
  for (; i + 8 <= n; i += 8) {
    const __m128i a = load(row + i - bpp), b = load(prev + i), c = load(prev + i - bpp);
    const __m128i pa = abs16(_mm_sub_epi16(b, c));
    const __m128i pb = abs16(_mm_sub_epi16(a, c));
    const __m128i pc = abs16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
    // a where pa <= pb and pa <= pc; else b where pb <= pc; else c.
    const __m128i not_a = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i not_b = _mm_cmpgt_epi16(pb, pc);
    const __m128i b_or_c = _mm_or_si128(_mm_andnot_si128(not_b, b), _mm_and_si128(not_b, c));
    const __m128i pred = _mm_or_si128(_mm_andnot_si128(not_a, a), _mm_and_si128(not_a, b_or_c));
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i));
    const __m128i filtered = _mm_sub_epi8(bytes, _mm_packus_epi16(pred, zero));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), filtered);
  }
  return i;
}
#endif

// One filtered row: the filter type byte, then n bytes. `prev` is null for the top row.
void FilterRow(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, std::size_t bpp, std::uint8_t* out) {
  *out++ = 4;  // Paeth
  if (!prev) {  // above the top row everything reads 0: Paeth picks the left neighbour
    for (std::size_t i = 0; i < bpp; ++i) out[i] = row[i];
    for (std::size_t i = bpp; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - row[i - bpp]);
    return;
  }
  for (std::size_t i = 0; i < bpp; ++i) out[i] = static_cast<std::uint8_t>(row[i] - prev[i]);
#if defined(__SSE2__)
  PaethSpan(row, prev, PaethEights(row, prev, n, bpp, out), n, bpp, out);
#else
  PaethSpan(row, prev, bpp, n, bpp, out);
#endif
}

}  // namespace

std::uint32_t Adler32(std::uint32_t adler, std::span<const std::uint8_t> bytes) {
  constexpr std::uint32_t kBase = 65521;
  // Bytes summed before the sums are reduced, as zlib's NMAX: b stays within 32 bits.
  constexpr std::size_t kRun = 5552;
  std::uint32_t a = adler & 0xFFFFu, b = adler >> 16;
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
#if defined(__SSE2__)
  // Per step of sixteen bytes x0 .. x15: a grows by their sum and b by 16 a + sum (16 - i) xi.
  const __m128i zero = _mm_setzero_si128();
  const __m128i weights_low = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i weights_high = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  while (n >= 16) {
    const std::size_t steps = std::min(n, kRun) / 16;
    __m128i sums = zero, weighted = zero, earlier = zero;  // earlier: the sums before each step
    for (std::size_t k = 0; k < steps; ++k, p += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      earlier = _mm_add_epi32(earlier, sums);
      sums = _mm_add_epi32(sums, _mm_sad_epu8(x, zero));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(x, zero), weights_low));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(x, zero), weights_high));
    }
    const auto total = [](__m128i v) {
      alignas(16) std::uint32_t lanes[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
      return static_cast<std::uint64_t>(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
    };
    const std::uint64_t bytes_in = steps * 16;
    b = static_cast<std::uint32_t>((b + bytes_in * a + 16 * total(earlier) + total(weighted)) % kBase);
    a = static_cast<std::uint32_t>((a + total(sums)) % kBase);
    n -= bytes_in;
  }
#endif
  while (n > 0) {
    const std::size_t run = std::min(n, kRun);
    for (std::size_t k = 0; k < run; ++k) {
      a += *p++;
      b += a;
    }
    a %= kBase;
    b %= kBase;
    n -= run;
  }
  return (b << 16) | a;
}

namespace {

struct Strip {
  std::vector<std::uint8_t> bytes;
  uLong adler = 1;
  bool ok = false;
  bool repeats = false;  // every row repeats the row above; deflated as the shared repeat strip
};

// Deflates bytes [begin, end) of `data`, primed with what lies before `begin` unless `primed`
// is false.
bool DeflateStrip(const std::uint8_t* data, std::size_t begin, std::size_t end, bool last, bool primed, int level,
                  Strip& strip) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK) return false;
  bool ok = true;
  if (begin > 0 && primed) {
    const std::size_t from = begin - std::min(begin, kWindow);
    ok = deflateSetDictionary(&z, data + from, static_cast<uInt>(begin - from)) == Z_OK;
  }
  // Rendered pictures deflate to a small part of their size; the loop below grows the room.
  strip.bytes.resize(std::min<std::size_t>(deflateBound(&z, static_cast<uLong>(end - begin)) + 16,
                                           (end - begin) / 8 + 4096));
  z.next_in = const_cast<Bytef*>(data + begin);
  z.avail_in = static_cast<uInt>(end - begin);
  const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
  while (ok) {
    z.next_out = strip.bytes.data() + z.total_out;
    z.avail_out = static_cast<uInt>(strip.bytes.size() - z.total_out);
    const int result = deflate(&z, flush);
    if (result == Z_STREAM_END || (result == Z_OK && z.avail_out > 0 && z.avail_in == 0 && !last)) break;
    if (result != Z_OK && result != Z_BUF_ERROR) ok = false;
    else strip.bytes.resize(strip.bytes.size() * 2);
  }
  strip.bytes.resize(z.total_out);
  deflateEnd(&z);
  strip.adler = Adler32(1, std::span<const std::uint8_t>(data + begin, end - begin));
  return ok;
}

}  // namespace

std::string DeflatePngRows(const Image& image, std::vector<std::uint8_t>& out, PngCompression compression,
                           PngChannels channels) {
  const int level = compression == PngCompression::Fast ? kFastLevel : kSmallLevel;
  const std::size_t width = static_cast<std::size_t>(image.Width());
  const std::size_t height = static_cast<std::size_t>(image.Height());
  // RGBA rows stored as RGB are converted a row at a time as the strips filter them.
  const bool drop_alpha = channels == PngChannels::Rgb && image.Channels() == 4;
  const std::size_t source_bpp = static_cast<std::size_t>(image.Channels());
  const std::size_t bpp = drop_alpha ? 3 : source_bpp;
  const std::size_t row_bytes = width * bpp;
  const std::size_t line = row_bytes + 1;
  // Wide rows make shorter strips; a row of more than kStripBytes is a strip of its own (and
  // well within the 32 bits of zlib's counts).
  const std::size_t strip_rows = std::max<std::size_t>(1, std::min<std::size_t>(kStripRows, kStripBytes / line));
  const int strips = static_cast<int>((height + strip_rows - 1) / strip_rows);
  std::unique_ptr<std::uint8_t[]> filtered;  // every byte is written by the filter pass
  std::unique_ptr<std::uint8_t[]> converted;  // two rows a strip, when the alpha is dropped
  std::vector<Strip> parts;
  try {
    filtered.reset(new std::uint8_t[line * height]);
    if (drop_alpha) converted.reset(new std::uint8_t[static_cast<std::size_t>(strips) * 2 * row_bytes]);
    parts.resize(static_cast<std::size_t>(strips));
  } catch (const std::bad_alloc&) {
    return "PNG: out of memory";
  }
  const std::uint8_t* pixels = image.Bytes().data();
  // File rows go top-down; ours are stored bottom-up.
  auto source_row = [&](std::size_t y) { return pixels + (height - 1 - y) * width * source_bpp; };
  WorkerPool& pool = WorkerPool::Shared();
  pool.Run(strips, [&](int s) {
    const std::size_t y0 = static_cast<std::size_t>(s) * strip_rows, y1 = std::min(height, y0 + strip_rows);
    // File row y as stored: the image's own, or converted into one of the strip's two rows
    // (the row above is converted just before, or kept from the step before).
    std::uint8_t* const own_rows = drop_alpha ? converted.get() + static_cast<std::size_t>(s) * 2 * row_bytes : nullptr;
    auto row_at = [&](std::size_t y) -> const std::uint8_t* {
      if (!drop_alpha) return source_row(y);
      return own_rows + (y & 1) * row_bytes;
    };
    if (drop_alpha && y0 > 0) RgbaToRgb(source_row(y0 - 1), own_rows + ((y0 - 1) & 1) * row_bytes, width);
    bool all_repeat = y0 > 0;
    for (std::size_t y = y0; y < y1; ++y) {
      if (drop_alpha) RgbaToRgb(source_row(y), own_rows + (y & 1) * row_bytes, width);
      std::uint8_t* out = filtered.get() + y * line;
      // A row equal to the one above filters to zeros (each byte's predictor is the byte above).
      if (y > 0 && std::memcmp(row_at(y), row_at(y - 1), row_bytes) == 0) {
        out[0] = 4;
        std::memset(out + 1, 0, row_bytes);
      } else {
        FilterRow(row_at(y), y ? row_at(y - 1) : nullptr, row_bytes, bpp, out);
        all_repeat = false;
      }
    }
    // The last strip ends the stream and may be shorter: it is always deflated on its own.
    parts[static_cast<std::size_t>(s)].repeats = all_repeat && s + 1 < strips;
  });
  // The shared repeat strip, from the filtered rows of the first strip that repeats, is one
  // more job.
  Strip repeat;
  const auto first_repeat = std::find_if(parts.begin(), parts.end(), [](const Strip& p) { return p.repeats; });
  const std::size_t repeat_y0 = static_cast<std::size_t>(first_repeat - parts.begin()) * strip_rows;
  const bool any_repeat = first_repeat != parts.end();
  pool.Run(strips + (any_repeat ? 1 : 0), [&](int s) {
    const bool shared = s == strips;
    const std::size_t y0 = shared ? repeat_y0 : static_cast<std::size_t>(s) * strip_rows;
    const std::size_t y1 = std::min(height, y0 + strip_rows);
    Strip& strip = shared ? repeat : parts[static_cast<std::size_t>(s)];
    if (strip.repeats) return;
    try {
      strip.ok = DeflateStrip(filtered.get(), y0 * line, y1 * line, s + 1 == strips, !shared, level, strip);
    } catch (const std::bad_alloc&) {
      strip.ok = false;
    }
  });
  std::size_t total = 6;
  uLong adler = 1;
  for (std::size_t s = 0; s < parts.size(); ++s) {
    const Strip& part = parts[s].repeats ? repeat : parts[s];
    if (!part.ok) return "PNG: deflate failed";
    total += part.bytes.size();
    const std::size_t y0 = s * strip_rows, y1 = std::min(height, y0 + strip_rows);
    adler = adler32_combine(adler, part.adler, static_cast<z_off_t>((y1 - y0) * line));
  }
  std::vector<std::uint8_t> stream;
  try {
    stream.reserve(total);
  } catch (const std::bad_alloc&) {
    return "PNG: out of memory";
  }
  stream.push_back(0x78);  // deflate, 32 KiB window
  // The level (default or fastest), no preset dictionary: 0x789c and 0x7801 are multiples of 31.
  stream.push_back(compression == PngCompression::Fast ? 0x01 : 0x9c);
  for (const Strip& strip : parts) {
    const Strip& part = strip.repeats ? repeat : strip;
    stream.insert(stream.end(), part.bytes.begin(), part.bytes.end());
  }
  for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<std::uint8_t>(adler >> shift));
  out = std::move(stream);
  return {};
}

}  // namespace eng::codec
