/*
 * Turns a text into a row of bars and spaces with libzint. Before encoding, encode refuses
 * characters that the chosen symbology would reject or change. It then builds a zint_symbol and
 * reads its first row, bit by bit, into Pattern.modules.
 */
#include "store/products/bar_codes.h"

#include <memory>
#include <zint.h>

namespace bar_codes {
namespace {

struct SymbolDelete {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// A value outside the four cases falls back to Code 128.
int zintType(Symbology s) {
  switch (s) {
    case Symbology::Code39: return BARCODE_CODE39;
    case Symbology::Code128: return BARCODE_CODE128;
    case Symbology::Interleaved2of5: return BARCODE_C25INTER;
    case Symbology::Codabar: return BARCODE_CODABAR;
  }
  return BARCODE_CODE128;
}

}  // namespace

std::optional<Pattern> encode(Symbology symbology, const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  QByteArray data = text.toLatin1();
  // Characters outside Latin-1 do not survive toLatin1, and this round-trip comparison catches
  // them.
  if (QString::fromLatin1(data) != text) return std::nullopt;
  if (symbology == Symbology::Interleaved2of5 && data.size() % 2 != 0) return std::nullopt;
  if (symbology == Symbology::Code39)
    for (const char c : data)  // upper-case letters only: a lower-case one would read back changed
      if (c >= 'a' && c <= 'z') return std::nullopt;
  // Codabar's start and stop characters frame the code (A ... A); the text itself is digits and -$:/.+
  if (symbology == Symbology::Codabar) {
    for (const char c : data)
      if (QByteArrayView("0123456789-$:/.+").indexOf(c) < 0) return std::nullopt;
    // For example, "12-34" is encoded as "A12-34A", while Pattern.text stays "12-34".
    data = 'A' + data + 'A';
  }
  std::unique_ptr<zint_symbol, SymbolDelete> symbol(ZBarcode_Create());
  symbol->symbology = zintType(symbology);
  symbol->show_hrt = 0;
  const int error = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
  // Results from ZINT_ERROR upward mean failure; lower codes are warnings, and the symbol is kept.
  if (error >= ZINT_ERROR) return std::nullopt;
  Pattern pattern;
  pattern.text = text;
  for (int x = 0; x < symbol->width; ++x)
    pattern.modules.push_back((symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1);
  return pattern;
}

}  // namespace bar_codes
