#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

class Settings;
class ShopFolder;

// config.ini [Painel Web]: the owner's web page, off unless Ativo is "1".
struct WebPanelSettings {
  static constexpr quint16 kDefaultPort = 8080;
  static const char* const kSection;  // "Painel Web"

  bool active = false;                                 // Ativo "1"
  QString address = QStringLiteral("127.0.0.1");       // Endereco
  quint16 port = kDefaultPort;                         // Porta
  QString certificate, key;                            // Certificado, Chave: files in the shop folder
  QByteArray metricsTokenHash;                         // Token_Metricas: hash of the /metrics token

  static WebPanelSettings read(const Settings& settings);
  bool https() const { return !certificate.isEmpty() && !key.isEmpty(); }
  // Plain HTTP on an address other computers reach: the page warns.
  bool insecure() const;
  // A certificate or key file setting as a path: its base name inside the shop folder.
  static QString shopFile(const ShopFolder& shop, const QString& setting);
};

// The /metrics bearer token: a random token the owner copies once; config.ini keeps only its
// hash, so reading the file does not give the token away.
namespace metrics_token {
QString generate();
QByteArray hash(const QString& token);
bool matches(const QByteArray& storedHash, const QString& token);
}  // namespace metrics_token
