#include "station_link/wire/elements.h"

#include <algorithm>

namespace wire {
namespace {

QByteArray opening(const QByteArray& tag) { return '<' + tag + '>'; }
QByteArray closing(const QByteArray& tag) { return "</" + tag + '>'; }

}  // namespace

std::optional<QByteArray> element(const QByteArray& chunk, const QByteArray& tag) {
  const QByteArray open = opening(tag);
  const qsizetype p1 = chunk.indexOf(open);
  if (p1 < 0) return std::nullopt;
  const qsizetype p2 = chunk.indexOf(closing(tag));
  const qsizetype start = p1 + open.size();
  if (p2 < start) return std::nullopt;
  return chunk.mid(start, p2 - start);
}

bool hasPair(const QByteArray& chunk, const QByteArray& tag) {
  return chunk.contains(opening(tag)) && chunk.contains(closing(tag));
}

QByteArray trimmed(const QByteArray& content) {
  qsizetype b = 0, e = content.size();
  while (b < e && content[b] == ' ') ++b;
  while (e > b && content[e - 1] == ' ') --e;
  return content.mid(b, e - b);
}

bool nonBlank(const QByteArray& content) { return !trimmed(content).isEmpty(); }

bool hasControl(const QByteArray& content) {
  return std::any_of(content.begin(), content.end(), [](char c) { return uchar(c) < 32 || uchar(c) == 127; });
}

QByteArray wrap(const QByteArray& tag, const QByteArray& content) { return opening(tag) + content + closing(tag); }

}  // namespace wire
