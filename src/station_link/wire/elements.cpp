#include "station_link/wire/elements.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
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

namespace {
// Longer names are not kept (a file's bytes may hold anything between '<' and '>'); a longer tag,
// or one holding '<' or '>', is searched in the chunk itself.
constexpr qsizetype kLongestName = 62;
// The most names kept: a megabyte of "<a1><a2>…" from a station does not become megabytes here.
constexpr qsizetype kMostNames = 4096;

quint32 hashOf(QByteArrayView name) {
  quint32 h = 2166136261u;  // FNV-1a
  for (char c : name) h = (h ^ uchar(c)) * 16777619u;
  return h;
}

bool indexed(QByteArrayView tag) { return tag.size() < kLongestName && !tag.contains('<') && !tag.contains('>'); }
}  // namespace

ElementIndex::ElementIndex(const QByteArray& chunk) : chunk_(chunk), slots_(64) {
  const char* d = chunk_.constData();
  const qsizetype n = chunk_.size();
  qsizetype i = 0;
  while (i < n) {
    const void* lt = std::memchr(d + i, '<', size_t(n - i));
    if (!lt) break;
    const qsizetype at = static_cast<const char*>(lt) - d;
    // The name runs to the next '>'; a '<' before it starts another candidate, which is where the
    // search goes on, so that "<<msg>" holds "<msg>" as a substring search finds it.
    qsizetype j = at + 1;
    while (j < n && d[j] != '>' && d[j] != '<' && j - at - 1 < kLongestName) ++j;
    if (j < n && d[j] == '>') {
      keepFirst(QByteArrayView(d + at + 1, j - at - 1), at);
    }
    i = j;
  }
}

void ElementIndex::keepFirst(QByteArrayView name, qsizetype at) {
  if (names_ == kMostNames) {
    complete_ = complete_ && first(name) >= 0;
    return;
  }
  if (2 * (names_ + 1) > slots_.size()) {
    const QVarLengthArray<Slot, 64> kept = slots_;
    slots_.clear();
    slots_.resize(2 * kept.size());
    names_ = 0;
    for (const Slot& s : kept)
      if (s.at >= 0) keepFirst(s.name, s.at);
  }
  const qsizetype mask = slots_.size() - 1;
  for (qsizetype i = hashOf(name) & mask;; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (s.at < 0) {
      s = {name, at};
      ++names_;
      return;
    }
    if (s.name == name) return;  // an earlier occurrence stays
  }
}

qsizetype ElementIndex::first(QByteArrayView name) const {
  const qsizetype mask = slots_.size() - 1;
  for (qsizetype i = hashOf(name) & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.at < 0) return -1;
    if (s.name == name) return s.at;
  }
}

qsizetype ElementIndex::closing(QByteArrayView tag) const {
  QVarLengthArray<char, 64> name;
  name.append('/');
  name.append(tag.constData(), tag.size());
  return first(QByteArrayView(name.constData(), name.size()));
}

std::optional<QByteArray> ElementIndex::element(QByteArrayView tag) const {
  if (!indexed(tag)) return wire::element(chunk_, tag);
  const qsizetype p1 = first(tag);
  const qsizetype p2 = closing(tag);
  if (!complete_ && (p1 < 0 || p2 < 0)) return wire::element(chunk_, tag);
  if (p1 < 0) return std::nullopt;
  const qsizetype start = p1 + tag.size() + 2;
  if (p2 < start) return std::nullopt;
  return chunk_.mid(start, p2 - start);
}

bool ElementIndex::hasPair(QByteArrayView tag) const {
  if (!indexed(tag)) return wire::hasPair(chunk_, tag);
  const bool found = first(tag) >= 0 && closing(tag) >= 0;
  if (found || complete_) return found;
  return wire::hasPair(chunk_, tag);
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
