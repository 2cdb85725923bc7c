/*
 * Gives typed access to the shop's config.ini, where each getter reads one key through LerINI and
 * turns the text into a value. isOne, notZero and orDefault hold the three reading rules: exactly
 * "1", anything but "0", and empty means the default. leadingNumber turns numeric texts into
 * numbers. Writes go to the same file through GravarINI or, for several keys at once,
 * ini::writeEntries. managedTerminals is the only getter that also writes.
 */
#include "store/config/settings.h"

#include <QDir>

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "store/config/ini_file.h"

namespace {
// Section names such as "Bloquear Conexão" hold non-ASCII characters, so the literals are read as
// UTF-8.
QString s(const char* latin) { return QString::fromUtf8(latin); }
}  // namespace

// Reads an optional sign and digits with '.' as the only decimal character, ignoring the rest of
// the text. For example, " 3.7s" gives 3.7, while ",5" or "abc" give 0, which is also the result
// for an empty text.
double leadingNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(\\d+(\\.\\d*)?|\\.\\d+))"));
  const QRegularExpressionMatch m = number.match(text);
  return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

Settings::Settings(ShopFolder shop) : shop_(std::move(shop)) {}

QString Settings::read(const QString& section, const QString& key) const {
  return LerINI(shop_.configIni(), section, key);
}

bool Settings::write(const QString& section, const QString& key, const QString& value) const {
  return GravarINI(shop_.configIni(), section, key, value);
}

bool Settings::writeAll(const QList<ini::Entry>& entries) const { return ini::writeEntries(shop_.configIni(), entries); }

// A missing key is off for isOne but on for notZero; a value like "01" or "yes" is off for isOne.
bool Settings::isOne(const char* section, const char* key) const { return read(s(section), s(key)) == u"1"; }
bool Settings::notZero(const char* section, const char* key) const { return read(s(section), s(key)) != u"0"; }
QString Settings::orDefault(const char* section, const char* key, const QString& absent) const {
  const QString v = read(s(section), s(key));
  return v.isEmpty() ? absent : v;
}

QString Settings::databasePath() const {
  // A full path of the operator's choice (another disk, say); a bare name or a relative path is
  // taken from the shop folder.
  const QString configured = QString(read(QStringLiteral("SQL"), QStringLiteral("servidor"))).trimmed();
  // With no configured name, the database is the built-in file name inside the shop folder.
  if (configured.isEmpty()) return shop_.file(s(kDatabaseFileName));
  // An absolute path stays as it is and a relative one is joined to the shop root, after which
  // cleanPath removes "." and ".." parts.
  return QDir::cleanPath(QDir(shop_.root()).absoluteFilePath(QDir::fromNativeSeparators(configured)));
}
bool Settings::skipUpgrade() const { return isOne("BD", "Exit"); }
QString Settings::languageFile() const { return orDefault("Config_Regional", "Idioma", QStringLiteral("Portuguese.tcl")); }

// This is the raw key, empty when unset; shownCurrencySymbol supplies the built-in symbol instead.
QString Settings::currencySymbol() const { return read(QStringLiteral("Moeda"), QStringLiteral("Simbolo")); }
QString Settings::shownCurrencySymbol() const {
  return orDefault("Moeda", "Simbolo", QString::fromUtf8(kDefaultCurrencySymbol));
}
QString Settings::currencyPosition() const { return orDefault("Moeda", "Pos", QStringLiteral("0")); }

bool Settings::soundsOn() const { return notZero("Som", "Ativo"); }
// Any [Som] switch is on unless its key holds exactly "0", so a missing key is on.
bool Settings::soundSwitchOn(const QString& key) const { return read(QStringLiteral("Som"), key) != u"0"; }
bool Settings::prizeDrawOnline() const { return isOne("Som", "Sorteio OnLine"); }

bool Settings::startWithSystem() const { return isOne("Iniciar", "Ativo"); }
bool Settings::startNormal() const { return read(QStringLiteral("Iniciar"), QStringLiteral("Normal")) != u"0"; }
bool Settings::nickSequence() const { return isOne("Nick", "Sequencia"); }
bool Settings::dotMatrixReceipts() const { return isOne("Matricial", "Ativo"); }
QString Settings::dotMatrixPort() const { return orDefault("Matricial", "Porta", QStringLiteral("LPT1")); }
bool Settings::autoTransfer() const { return isOne("Auto Transf", "Ativo"); }
bool Settings::blockUnsoldCodes() const { return isOne("Bloq Nao Vendidos", "Ativo"); }
bool Settings::countedCashOnClosing() const { return isOne("Valor Caixa", "Ativo"); }
bool Settings::externalModule() const { return isOne("Modulo Externo", "Ativo"); }
// These two keys disable a feature, so the result is inverted: a missing key leaves the feature
// on.
bool Settings::printMonitorOn() const { return !isOne("Monitor Impressao", "Desativar"); }
bool Settings::stationClocksSet() const { return !isOne("NTP", "Desativado"); }
bool Settings::hideAccessCodes() const { return isOne("Codigo_Acesso", "Ocultar"); }
int Settings::networkLevel() const {
  // The number is truncated and negatives become 0, so "3.9" gives 3, while a missing key gives 0.
  return std::max(0, int(leadingNumber(read(QStringLiteral("Tempo Rede"), QStringLiteral("Nivel")))));
}

// A missing Tipo counts as "1"; any other value, "2" included, means not prepaid.
bool Settings::quickCodesPrepaid() const { return orDefault("Codigo Rapido", "Tipo", QStringLiteral("1")) == u"1"; }
QString Settings::quickCodeUrl() const { return read(QStringLiteral("Codigo Rapido"), QStringLiteral("Url")); }
QString Settings::quickCodeCredit() const { return read(QStringLiteral("Codigo Rapido"), QStringLiteral("Valor Disp")); }

// The number must equal 1, so "1.0" turns the log on and "2" does not.
bool Settings::infoLogOn() const { return leadingNumber(read(QStringLiteral("Log_Info"), QStringLiteral("Ativo"))) == 1; }
int Settings::lastConnectionsShown(int builtIn) const {
  const QString v = read(QStringLiteral("Ultimas conexoes"), QStringLiteral("Numero"));
  // Only an empty value falls back to builtIn; a non-numeric text such as "abc" gives 0.
  return v.isEmpty() ? builtIn : std::max(0, int(leadingNumber(v)));
}
bool Settings::customersByNick() const { return read(QStringLiteral("Ordenar_Lista"), QStringLiteral("Tipo")) == u"2"; }
int Settings::managedTerminals() const {
  const QString v = read(QStringLiteral("Computadores"), QStringLiteral("Gerenciar"));
  // Reading an unset key stores 100, so later reads find it in the file; the 100 is returned
  // whatever the write reports.
  if (v.isEmpty()) {
    write(QStringLiteral("Computadores"), QStringLiteral("Gerenciar"), QStringLiteral("100"));
    return 100;
  }
  // Values are truncated and held to 0..255, so "300" gives 255.
  return std::clamp(int(leadingNumber(v)), 0, 255);
}
bool Settings::blockConnections() const { return isOne("Bloquear Conexão", "Ativo"); }
bool Settings::waitingListOn() const { return isOne("Lista Espera", "Ativar"); }
bool Settings::messagesInBackground() const { return isOne("Msg Seg Plano", "Ativo"); }
bool Settings::blockCustomersByDebt() const { return isOne("Bloqueio Clientes", "Ativo"); }
QString Settings::mileageSystem() const { return read(QStringLiteral("Milhagem"), QStringLiteral("Sistema")); }
bool Settings::notifyAutomaticRecharge() const { return isOne("Recarga Automatica", "Msg"); }
bool Settings::automaticRechargePostPaid() const { return isOne("Recarga Automatica", "Pos_Pago"); }
QString Settings::defaultCustomerGroup() const { return orDefault("Grupo Clientes", "Padrao", QStringLiteral("NORMAL")); }
QString Settings::defaultDiscountReason() const { return orDefault("Descontos", "Padrao", QStringLiteral("PADRÃO")); }
QString Settings::defaultCategory() const { return orDefault("Categorias", "Padrao", QStringLiteral("DIVERSOS")); }
QString Settings::defaultService() const { return read(QStringLiteral("Conexão Serviços"), QStringLiteral("Padrao")); }
bool Settings::databaseWarningSilenced() const { return isOne("Limite Reg", "Alerta"); }
int Settings::receiptCopies() const {
  const QString v = read(QStringLiteral("Recibo"), QStringLiteral("Via"));
  // Only exactly "2" gives two copies; "3" or a missing key gives one.
  return v == u"2" ? 2 : 1;
}
bool Settings::printCodeReceipt() const { return isOne("Recibo Codigo", "Imprimir"); }
bool Settings::printPaymentReceipt() const { return isOne("Recibo Pagamento", "Imprimir"); }
bool Settings::printSaleReceipt() const { return isOne("Recibo Produtos", "Imprimir"); }
bool Settings::printQuickCodeLabel() const { return isOne("Imprimir Etiqueta", "Ativo"); }
// The margin is truncated and not clamped, so "-4.5" gives -4.
int Settings::labelMargin() const { return int(leadingNumber(read(QStringLiteral("Config_Impressora"), QStringLiteral("Margem")))); }
bool Settings::offerChangeAsCredit() const { return isOne("Converter Troco", "Utilizar"); }
bool Settings::offerPayWithCredit() const { return isOne("Credito", "Utilizar"); }
// With no folder configured, backups go to the shop root.
QString Settings::backupFolder() const { return orDefault("Backup", "Caminho", shop_.root()); }
bool Settings::automaticBackup() const { return isOne("Backup", "Auto"); }
bool Settings::partnershipShown() const { return isOne("Parceria", "Ativa"); }
