#pragma once

#include <string>
#include <string_view>

namespace korvanta {

// Base64 of RFC 4648: the standard alphabet ("+" "/") and the URL-safe one ("-" "_").
enum class Base64Alphabet { Standard, UrlSafe, Either };

inline constexpr char kBase64FormatMessage[] = "النص ليس ترميز Base64 صالحًا";

std::string encodeBase64(std::string_view bytes);    // standard alphabet, "=" padding
std::string encodeBase64Url(std::string_view bytes); // URL-safe alphabet, no padding

// True when text is Base64 in the alphabet: no blanks; the padding may be left out, but when
// present it must complete the last group of four.
bool isBase64(std::string_view text, Base64Alphabet alphabet = Base64Alphabet::Standard);

// Decodes text accepted by isBase64; throws FormatError with kBase64FormatMessage otherwise.
std::string decodeBase64(std::string_view text, Base64Alphabet alphabet = Base64Alphabet::Standard);

} // namespace korvanta
