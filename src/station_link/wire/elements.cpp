#include "station_link/wire/elements.h"

#include <QVarLengthArray>
#include <algorithm>
#include <string_view>

namespace wire {
namespace {

QByteArray opening(const QByteArray& tag) { return '<' + tag + '>'; }
QByteArray closing(const QByteArray& tag) { return "</" + tag + '>'; }

// "<tag>" or "</tag>" on the stack: the dispatcher looks for some forty elements in every chunk,
// most of them absent, so a search allocates nothing.
class Mark {
 public:
  Mark(QByteArrayView tag, bool closing) {
    text_.append('<');
    if (closing) text_.append('/');
    text_.append(tag.constData(), tag.size());
    text_.append('>');
  }
  qsizetype size() const { return text_.size(); }
  // The first occurrence in `chunk`, or -1. The search runs on the first character with memchr
  // (a chunk holds few '<'), several times faster than a general search over short texts.
  qsizetype in(const QByteArray& chunk) const {
    const std::string_view text(chunk.constData(), size_t(chunk.size()));
    const size_t at = text.find(std::string_view(text_.constData(), size_t(text_.size())));
    return at == std::string_view::npos ? -1 : qsizetype(at);
  }

 private:
  QVarLengthArray<char, 64> text_;
};

}  // namespace

std::optional<QByteArray> element(const QByteArray& chunk, QByteArrayView tag) {
  const Mark open(tag, false);
  const qsizetype p1 = open.in(chunk);
  if (p1 < 0) return std::nullopt;
  const qsizetype p2 = Mark(tag, true).in(chunk);
  const qsizetype start = p1 + open.size();
  if (p2 < start) return std::nullopt;
  return chunk.mid(start, p2 - start);
}

bool hasPair(const QByteArray& chunk, QByteArrayView tag) {
  return Mark(tag, false).in(chunk) >= 0 && Mark(tag, true).in(chunk) >= 0;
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
