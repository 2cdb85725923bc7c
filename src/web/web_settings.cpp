/*
 * Reads the [Painel Web] section into a WebPanelSettings and handles the /metrics bearer token.
 * Each setting that is blank, non-numeric or out of range keeps its default. Certificate and key
 * settings become plain file names inside the shop folder. The token is made from libsodium random
 * bytes, kept only as a hex crypto_generichash digest, and checked by hashing the presented token
 * and comparing the two in constant time.
 */
#include "web/web_settings.h"

#include <QFileInfo>
#include <sodium.h>

#include "store/config/settings.h"

const char* const WebPanelSettings::kSection = "Painel Web";

WebPanelSettings WebPanelSettings::read(const Settings& settings) {
  const QString section = QString::fromLatin1(kSection);
  WebPanelSettings s;
  // Only the exact text "1" turns the panel on; "true", "yes" or any other value leaves it off.
  s.active = settings.read(section, QStringLiteral("Ativo")) == QStringLiteral("1");
  const QString address = settings.read(section, QStringLiteral("Endereco")).trimmed();
  if (!address.isEmpty()) s.address = address;
  bool numeric = false;
  const int port = settings.read(section, QStringLiteral("Porta")).toInt(&numeric);
  // A value that is not a number, 0, or something like 70000 keeps kDefaultPort, so the field
  // never holds an impossible port.
  if (numeric && port > 0 && port <= 65535) s.port = quint16(port);
  // A blank setting stays empty, so https() is false unless both files are named.
  s.certificate = shopFile(settings.shop(), settings.read(section, QStringLiteral("Certificado")));
  s.key = shopFile(settings.shop(), settings.read(section, QStringLiteral("Chave")));
  s.metricsTokenHash = settings.read(section, QStringLiteral("Token_Metricas")).toLatin1();
  return s;
}

bool WebPanelSettings::insecure() const {
  return !https() && !QHostAddress(address).isLoopback();
}

QString WebPanelSettings::shopFile(const ShopFolder& shop, const QString& setting) {
  // Any directory part is dropped, so "C:/certs/panel.pem" becomes panel.pem in the shop folder; a
  // value ending in a slash leaves no name and yields an empty path.
  const QString name = QFileInfo(setting.trimmed()).fileName();
  return name.isEmpty() ? QString() : shop.file(name);
}

namespace metrics_token {

QString generate() {
  // If libsodium cannot start, the empty result tells the caller no token was made.
  if (sodium_init() < 0) return {};
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  // 32 bytes give 43 URL-safe characters once the padding is left off.
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes)
                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The token has 256 random bits: a fast hash keeps it as safe as a slow one would, and a
// scrape every few seconds costs nothing.
QByteArray hash(const QString& token) {
  const QByteArray t = token.toUtf8();
  unsigned char out[crypto_generichash_BYTES];
  // Unkeyed, so the same token always gives the same digest, which is what lets config.ini keep
  // it.
  crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(t.constData()), size_t(t.size()), nullptr, 0);
  // The hex is lowercase, so a stored hash only matches when it is written the same way.
  return QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex();
}

bool matches(const QByteArray& storedHash, const QString& token) {
  // With no stored hash, no token is accepted, even an empty one.
  if (storedHash.isEmpty() || token.isEmpty()) return false;
  const QByteArray candidate = hash(token);
  // The length check comes first because sodium_memcmp compares a fixed length from both buffers.
  return candidate.size() == storedHash.size() &&
         sodium_memcmp(candidate.constData(), storedHash.constData(), size_t(candidate.size())) == 0;
}

}  // namespace metrics_token
