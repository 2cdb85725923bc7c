#pragma once

#include <QByteArray>
#include <QString>

// Operator passwords are kept only as salted password hashes (Argon2id through libsodium's
// crypto_pwhash_str); nothing reversible is stored.
namespace password_hash {

// The work a hash costs. The server uses the library's interactive limits; tests that hash
// often may hand in the minimum.
struct Cost {
  unsigned long long opsLimit;
  size_t memLimit;
  static Cost interactive();
  static Cost minimum();
};

// What of a typed password counts: leading blanks dropped, the first 25 characters, trailing
// blanks dropped.
QString significant(const QString& password);

// The stored form of a password; empty when the library fails (out of memory).
QByteArray hash(const QString& password, const Cost& cost);
bool verify(const QByteArray& stored, const QString& password);

}  // namespace password_hash
