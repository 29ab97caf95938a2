#pragma once
// The platform's digests and encodings (OpenSSL libcrypto underneath).

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// MD5 of the bytes as 32 upper-case hexadecimal digits.
std::string Md5UpperHex(std::string_view bytes);

// Standard Base64 with its padding.
std::string EncodeBase64(std::string_view bytes);
// Standard padded Base64; white space between the characters is allowed. None when the text
// is not Base64.
std::optional<std::string> DecodeBase64(std::string_view text);

enum class BlockCipher { Aes128Cbc, Aes192Cbc, Aes256Cbc, Aes256Ecb, DesEdeCbc, DesEde3Cbc };

// Enciphers or deciphers `in` with PKCS#7 padding. The key and vector must have the cipher's
// lengths (the vector is ignored for ECB). None when the cipher fails: a wrong key or padding
// on the way back.
std::optional<std::string> RunBlockCipher(BlockCipher cipher, std::string_view key, std::string_view iv,
                                          std::string_view in, bool encrypt);

}  // namespace eng
