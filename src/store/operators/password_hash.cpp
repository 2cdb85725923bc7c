/*
 * Turns a typed password into a libsodium password-hash string, and checks a typed password
 * against such a string, both over the same significant part of the text.
 */
#include "store/operators/password_hash.h"

#include <sodium.h>

namespace password_hash {
namespace {

constexpr int kSignificantLength = 25;

bool ready() {
  // The static local runs sodium_init once; it returns 0 or 1 on success and -1 on failure, and
  // later calls reuse that result.
  static const bool initialised = sodium_init() >= 0;
  return initialised;
}

}  // namespace

Cost Cost::interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

Cost Cost::minimum() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

QString significant(const QString& password) {
  qsizetype start = 0;
  while (start < password.size() && password.at(start).isSpace()) ++start;
  // Example: "  secret  " keeps "secret"; a 30-character password keeps 25 characters after its
  // leading blanks, then loses any blanks at the cut.
  QString kept = password.mid(start, kSignificantLength);
  while (!kept.isEmpty() && kept.back().isSpace()) kept.chop(1);
  return kept;
}

QByteArray hash(const QString& password, const Cost& cost) {
  if (!ready()) return {};
  const QByteArray plain = significant(password).toUtf8();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, plain.constData(), size_t(plain.size()), cost.opsLimit, cost.memLimit) != 0) return {};
  return QByteArray(out);
}

bool verify(const QByteArray& stored, const QString& password) {
  // The stored string and the terminator appended below must fit in crypto_pwhash_STRBYTES, the
  // size of the string the library writes.
  if (!ready() || stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
  const QByteArray plain = significant(password).toUtf8();
  const QByteArray terminated = stored + '\0';
  return crypto_pwhash_str_verify(terminated.constData(), plain.constData(), size_t(plain.size())) == 0;
}

}  // namespace password_hash
