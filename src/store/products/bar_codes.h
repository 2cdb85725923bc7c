#pragma once

#include <QString>
#include <optional>
#include <vector>

// The bar codes of the labels of access codes (frmcodigo_barra), encoded by libzint: the
// symbology's own character set, start and stop patterns and check characters.
namespace bar_codes {

enum class Symbology { Code39, Code128, Interleaved2of5, Codabar };

// The modules of one symbol from left to right: true for a bar, false for a space.
struct Pattern {
  std::vector<bool> modules;
  QString text;  // the human-readable text printed beneath
};

// The symbol of `text`, or empty when the symbology cannot carry one of its characters
// (Interleaved 2 of 5 carries digits only, and an even count of them: an odd count is refused
// rather than padded, so that the label reads back as the code).
std::optional<Pattern> encode(Symbology symbology, const QString& text);

}  // namespace bar_codes
