#pragma once

#include <QString>
#include <functional>

// The text of an access code: always 12 characters, shorter codes padded on the left with "0",
// never an apostrophe. The reserved text "0" never names a real code.
namespace access_code {

inline constexpr int kLength = 12;

// A draw in [0, 1): the source of random codes (tests hand in their own).
using RandomDraw = std::function<double()>;
RandomDraw systemRandom();

// What a typed code is worth before any database access.
enum class TypedCode { Ok, Empty, Invalid };  // Invalid: an apostrophe or more than 12 characters
TypedCode check(const QString& typed);

// The typed code padded on the left with "0" to 12 characters (typed 4711 is 000000004711).
QString padded(const QString& typed);

// A code as the dialogs show it: one "*" per character when [Codigo_Acesso] Ocultar is "1".
QString shown(const QString& code, bool hide);

// The generator of random codes: `digits` (1..12, anything else is 12) random digits, written
// with leading zeros to `digits` characters.
QString generate(int digits, const RandomDraw& random);

// A purely numeric code written with 12 digits ("000000000000"); other texts are padded.
QString twelveDigits(qint64 number);

}  // namespace access_code
