/*
 * Wraps OpenSSL's EVP calls for MD5 text, base64 and block ciphers, working on whole buffers held
 * in strings. The functions share no state, so they can be called in any order. Decoding and the
 * cipher report bad input or a failed call as nullopt, never as partial output.
 */
#include "engine/platform/crypto.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace eng {

std::string Md5UpperHex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digest_length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &digest_length, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * digest_length);
  for (unsigned int i = 0; i < digest_length; ++i) {
    // High half first, so the byte 0xAF becomes "AF" and the 16-byte digest gives 32 characters.
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0x0F];
  }
  return text;
}

std::string EncodeBase64(std::string_view bytes) {
  // The extra byte is for the terminating zero that EVP_EncodeBlock writes but does not count.
  // Four input bytes need 8 characters, so the buffer is 9 long and is cut back to 8.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact.push_back(c);
  const auto valid = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/'; };
  // For empty text or nothing but '=', find_last_not_of returns npos and the + 1 wraps to 0, so
  // the whole length counts as padding: "====" gives 4 and is refused below.
  const std::size_t padding = compact.size() - std::min(compact.size(), compact.find_last_not_of('=') + 1);
  // Only the trailing run counts as padding, so an '=' further in, as in "A=BC", fails the
  // character test.
  const bool shaped = compact.size() % 4 == 0 && padding <= 2 &&
                      std::all_of(compact.begin(), compact.end() - static_cast<std::ptrdiff_t>(padding), valid);
  if (!shaped) return std::nullopt;
  std::string out(compact.size() / 4 * 3, '\0');
  // "YWI=" decodes to 3 bytes here; taking off its padding of 1 leaves "ab".
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(compact.data()), static_cast<int>(compact.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts the padding as zero bytes.
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

std::optional<std::string> RunBlockCipher(BlockCipher cipher, std::string_view key, std::string_view iv,
                                          std::string_view in, bool encrypt) {
  const EVP_CIPHER* kind = nullptr;
  switch (cipher) {
    case BlockCipher::Aes128Cbc: kind = EVP_aes_128_cbc(); break;
    case BlockCipher::Aes192Cbc: kind = EVP_aes_192_cbc(); break;
    case BlockCipher::Aes256Cbc: kind = EVP_aes_256_cbc(); break;
    case BlockCipher::Aes256Ecb: kind = EVP_aes_256_ecb(); break;
    // The two-key form takes 16 key bytes, the three-key form below 24.
    case BlockCipher::DesEdeCbc: kind = EVP_des_ede_cbc(); break;
    case BlockCipher::DesEde3Cbc: kind = EVP_des_ede3_cbc(); break;
  }
  // EVP takes bare pointers and would read past a short key or iv, so the lengths must match
  // exactly. ECB has no iv, and whatever is passed for it is ignored.
  if (key.size() != static_cast<std::size_t>(EVP_CIPHER_key_length(kind)) ||
      (EVP_CIPHER_iv_length(kind) > 0 && iv.size() != static_cast<std::size_t>(EVP_CIPHER_iv_length(kind))))
    return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  const auto* iv_bytes = EVP_CIPHER_iv_length(kind) > 0 ? reinterpret_cast<const unsigned char*>(iv.data()) : nullptr;
  if (!ctx || EVP_CipherInit_ex(ctx.get(), kind, nullptr, reinterpret_cast<const unsigned char*>(key.data()), iv_bytes,
                                encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // Block padding is on by default, so encrypting can add up to a whole block: 16 bytes of AES
  // input become 32.
  std::string out(in.size() + EVP_MAX_BLOCK_LENGTH, '\0');
  int written = 0;
  int tail = 0;
  auto* out_bytes = reinterpret_cast<unsigned char*>(out.data());
  // When decrypting, the final call checks and strips the padding, and fails if it is malformed or
  // the input is not whole blocks.
  if (EVP_CipherUpdate(ctx.get(), out_bytes, &written, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out_bytes + written, &tail) != 1)
    return std::nullopt;
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

}  // namespace eng
