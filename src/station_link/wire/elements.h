#pragma once

#include <QByteArray>
#include <QVarLengthArray>
#include <optional>

// Elements of a station message: an opening tag, its content and the closing tag, with no
// framing and no escaping. Both tags are searched by their first occurrence in the chunk, each
// on its own; the element is present only when both are found with the closing tag after the
// opening one. Tags are case-sensitive and the search is on bytes.
namespace wire {

// The content between the first "<tag>" and the first "</tag>"; nothing when absent.
std::optional<QByteArray> element(const QByteArray& chunk, QByteArrayView tag);

// True when both "<tag>" and "</tag>" occur anywhere in the chunk (the order is not checked,
// as the reception path tests only for their presence).
bool hasPair(const QByteArray& chunk, QByteArrayView tag);

// The tags of one chunk, found in one pass: the dispatcher asks some forty elements of every
// chunk a station sends, most of them absent, and a search of the whole chunk for each was the
// largest part of reading a report. Answers exactly as element() and hasPair() on the chunk.
class ElementIndex {
 public:
  explicit ElementIndex(const QByteArray& chunk);
  std::optional<QByteArray> element(QByteArrayView tag) const;
  bool hasPair(QByteArrayView tag) const;

 private:
  // Where "<name>" first occurs, by what lies between '<' and '>' ("/tag" for a closing tag),
  // or -1. The names are kept in a small open-addressing table with a cheap hash: a chunk holds
  // a few dozen names and Qt's seeded hash costs more than the searches it replaces. A chunk of
  // more names than the table takes (a file's bytes) is searched for the names left out.
  qsizetype first(QByteArrayView name) const;
  qsizetype closing(QByteArrayView tag) const;
  void keepFirst(QByteArrayView name, qsizetype at);

  struct Slot {
    QByteArrayView name;
    qsizetype at = -1;  // -1: empty
  };
  QByteArray chunk_;  // shared, never changed: the names point into it
  QVarLengthArray<Slot, 64> slots_;
  qsizetype names_ = 0;
  bool complete_ = true;  // every name of the chunk is in the table
};

// The content with leading and trailing blanks removed is not empty.
bool nonBlank(const QByteArray& content);

// The content with leading and trailing blanks removed.
QByteArray trimmed(const QByteArray& content);

// The content holds a control character (a byte below 32, or 127): such values from a station
// are refused, so that no NUL, line break or escape reaches a record, a file or the database.
bool hasControl(const QByteArray& content);

// "<tag>" + content + "</tag>".
QByteArray wrap(const QByteArray& tag, const QByteArray& content);

}  // namespace wire
