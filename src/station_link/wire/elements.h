#pragma once

#include <QByteArray>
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
