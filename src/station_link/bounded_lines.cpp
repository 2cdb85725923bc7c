/*
 * Keeps a mirrored log bounded: take() cuts long lines, collapses lines that differ only in their
 * leading time, and reports how many were left out once a different line arrives.
 */
#include "station_link/bounded_lines.h"

namespace {

// A line without the "hh:mm:ss" it starts with: what makes two lines the same.
QString withoutTime(const QString& text) {
  // Only positions 2 and 5 are checked, so "12:34:56 x" keys as " x".
  const bool timed = text.size() >= 8 && text[2] == u':' && text[5] == u':';
  return timed ? text.mid(8) : text;
}

}  // namespace

QStringList BoundedLines::take(const QString& text, const QString& notePrefix) {
  QString cut = text;
  if (cut.size() > kMaxLineChars)
    cut = cut.left(kMaxLineChars) + QStringLiteral(" … (%1 caracteres)").arg(text.size());
  const QString key = withoutTime(cut);
  if (key == last_) {
    // After a first line, three repeats are written and later ones only counted: five repeats
    // leave repeats_ at 5, and the note then says 2.
    if (++repeats_ <= kMaxRepeats) return {cut};
    return {};
  }
  QStringList out;
  if (repeats_ > kMaxRepeats)
    out << notePrefix + QStringLiteral("(linha anterior repetida %1 vezes)").arg(repeats_ - kMaxRepeats);
  last_ = key;
  repeats_ = 0;
  out << cut;
  return out;
}
