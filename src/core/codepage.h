// Texts are held as Windows-1252 bytes, as the class and options files store
// them; these convert to and from UTF-8 for the screen and for JSON.
#pragma once

#include <string>
#include <string_view>

namespace vx
{

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// Building blocks for other single-byte code pages.
// True when every byte is below 0x80: the text reads the same in UTF-8 and
// in every code page here.
bool IsAscii(std::string_view bytes);
void AppendUtf8(std::string &out, char32_t c);
// Decodes UTF-8 and maps each character to one byte; broken sequences give '?'.
std::string Utf8ToSingleByte(std::string_view utf8, char (*map)(char32_t));

} // namespace vx
