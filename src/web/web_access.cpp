/*
 * Tracks signed-in web sessions in a table keyed by the libsodium generic hash of each token, and
 * drops expired ones before every open and use. Failed sign-ins are counted per address to compute
 * a doubling delay, and a success clears that count.
 */
#include "web/web_access.h"

#include <algorithm>
#include <sodium.h>

#include "store/config/clock.h"

namespace {

QByteArray keyOf(const QString& token) {
  const QByteArray t = token.toLatin1();
  unsigned char out[crypto_generichash_BYTES];
  crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(t.constData()), size_t(t.size()), nullptr, 0);
  return QByteArray(reinterpret_cast<const char*>(out), sizeof out);
}

}  // namespace

QString WebAccess::open(const QString& operatorName) {
  dropExpired();
  // If libsodium cannot be initialised, the caller gets an empty token and no session is stored.
  if (sodium_init() < 0) return {};
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  const QString token = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes)
                                                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
  const qint64 now = clock_.monotonicMs();
  sessions_.insert(keyOf(token), Session{operatorName, now, now});
  return token;
}

QString WebAccess::use(const QString& token) {
  if (token.isEmpty()) return {};
  dropExpired();
  auto it = sessions_.find(keyOf(token));
  if (it == sessions_.end()) return {};
  it->usedMs = clock_.monotonicMs();
  return it->operatorName;
}

void WebAccess::close(const QString& token) { sessions_.remove(keyOf(token)); }

void WebAccess::dropExpired() {
  const qint64 now = clock_.monotonicMs();
  for (auto it = sessions_.begin(); it != sessions_.end();) {
    // A session ends at whichever limit it reaches first: 30 minutes unused or 12 hours since it
    // opened.
    if (now - it->usedMs >= kIdleLimitMs || now - it->openedMs >= kLifetimeMs) it = sessions_.erase(it);
    else ++it;
  }
}

qint64 WebAccess::delayFor(const QString& address) const {
  const int beyond = failures_.value(address) - kFreeFailures;
  if (beyond <= 0) return 0;
  // With 3 failures, beyond is 1 and the delay is 1000 << 0, which is 1 s. With 4 failures it is 2
  // s. With 9 failures, 1000 << 6 is 64 s and is capped at 60 s. The clamp at 16 keeps the shift
  // bounded.
  return std::min(kLongestDelayMs, kFirstDelayMs << std::min(beyond - 1, 16));
}

void WebAccess::failed(const QString& address) { ++failures_[address]; }
