/*
 * Reads input files, replaces output files in one step, and supplies the LZMA limits and ASCII
 * text bytes. A file that cannot be opened or replaced surfaces as an exception naming the path.
 */
#include "services/crypto/crypt_support.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/runtime.h"
#include "engine/core/utf8.h"
#include "engine/platform/files.h"
#include "services/crypto/crypt_settings.h"

std::ifstream OpenForReading(const std::string& path) {
  std::error_code ec;
  // With an error code the test returns false instead of throwing, so a directory or an
  // inaccessible path gets this message too.
  if (!std::filesystem::is_regular_file(path, ec)) throw std::runtime_error("Could not find file '" + path + "'");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Could not open file '" + path + "'");
  return in;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in = OpenForReading(path);
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) throw std::runtime_error("Could not read file '" + path + "'");
  return std::move(all).str();
}

void WriteFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write) {
  // Named as the engine's atomic writes name theirs: a kill's leftover goes at the next launch.
  const std::optional<std::filesystem::path> made = eng::CreateTemporaryBeside(path);
  if (!made) throw std::runtime_error("'" + path + "': its temporary file cannot be created");
  const std::string temp = made->string();
  try {
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      if (!out) throw std::runtime_error("cannot be created");
      write(out);
      // Closing flushes the last buffered bytes, so the check after it also catches a disk that
      // fills up at the end.
      out.close();
      if (!out) throw std::runtime_error("cannot be written");
    }
    std::filesystem::rename(temp, path);
  } catch (const LzmaError& e) {
    // A failed removal must not replace the error being reported.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    // LzmaError derives from std::runtime_error, so it is handled first; the general handler below
    // would lose its type.
    throw LzmaError("'" + path + "': " + e.what());
  } catch (const std::exception& e) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw std::runtime_error("'" + path + "': " + e.what());
  }
}

LzmaLimits CurrentLzmaLimits() {
  if (!eng::Runtime::Current()) return {};
  const CryptSettings* settings = CryptSettingsReader::ScriptableObject();
  if (!settings) return {};
  return {settings->LzmaMaxLength, settings->LzmaMemoryLimit};
}

std::string AsciiBytes(std::string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // NextCodePoint moves i past the whole sequence, so the loop has no step of its own: "é1" has
    // three bytes and gives "?1".
    const char32_t c = eng::NextCodePoint(text, i);
    ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  return ascii;
}
