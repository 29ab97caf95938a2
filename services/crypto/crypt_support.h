#pragma once
// Helpers shared by the sources of CryptUtils: files on full paths, the settings, text bytes.

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "services/crypto/lzma_alone.h"

// The whole file; std::runtime_error naming the file when it is missing or unreadable.
std::string ReadWholeFile(const std::string& path);
// An open binary stream; std::runtime_error naming the file when it cannot be opened.
std::ifstream OpenForReading(const std::string& path);
// Runs `write` on a temporary file beside `path` and renames it to `path` when `write`
// returned; on a throw the temporary file is removed, `path` is left as it was, and the
// failure passes on with the path named.
void WriteFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write);
// DecompressFileLZMA with the limits given (worker threads read no settings).
void DecompressFileWithLimits(const std::string& inFile, const std::string& outFile, const LzmaLimits& limits);
// The limits of the current run's settings; the built-in limits without a run.
LzmaLimits CurrentLzmaLimits();
// The text's ASCII bytes: every other character (one UTF-8 sequence) becomes "?".
std::string AsciiBytes(std::string_view text);
