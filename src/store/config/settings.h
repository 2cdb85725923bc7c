#pragma once

#include <QString>

#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"

// The shop's settings in config.ini, each key with the meaning its absence has. Every call reads
// the file afresh (settings are read at their point of use); the switches tested often are the
// start-up cache of settings_cache.h instead.
//
// On/off keys come in two kinds: "on unless '0'" (sounds) and "on only when '1'" (options).
class Settings {
 public:
  explicit Settings(ShopFolder shop);

  const ShopFolder& shop() const { return shop_; }
  QString read(const QString& section, const QString& key) const;
  bool write(const QString& section, const QString& key, const QString& value) const;
  // Keys that belong together, in one atomic rewrite of config.ini (all or none).
  bool writeAll(const QList<ini::Entry>& entries) const;

  // The database file in the shop folder: the file name of [SQL] servidor, or Cronoleta.db.
  QString databasePath() const;
  // [BD] Exit "1" skips the schema upgrade and repair at start-up.
  bool skipUpgrade() const;
  // [Config_Regional] Idioma, "Portuguese.tcl" when unset (written on first use by the languages).
  QString languageFile() const;

  // [Moeda] Simbolo as stored ("" when unset; the settings dialog shows kDefaultCurrencySymbol).
  QString currencySymbol() const;
  // The symbol written before an amount: [Moeda] Simbolo, kDefaultCurrencySymbol when unset.
  QString shownCurrencySymbol() const;
  QString currencyPosition() const;  // [Moeda] Pos, "0" when unset

  // Sounds: [Som] Ativo and each sound's own switch are on unless "0".
  bool soundsOn() const;
  bool soundSwitchOn(const QString& key) const;
  bool prizeDrawOnline() const;  // [Som] Sorteio OnLine "1"

  bool startWithSystem() const;      // [Iniciar] Ativo "1"
  bool startNormal() const;          // [Iniciar] Normal: "0" opens minimised, anything else normal
  bool nickSequence() const;         // [Nick] Sequencia "1"
  bool dotMatrixReceipts() const;    // [Matricial] Ativo "1"
  QString dotMatrixPort() const;     // [Matricial] Porta, "LPT1" when unset
  bool autoTransfer() const;         // [Auto Transf] Ativo "1"
  bool blockUnsoldCodes() const;     // [Bloq Nao Vendidos] Ativo "1"
  bool countedCashOnClosing() const; // [Valor Caixa] Ativo "1"
  bool externalModule() const;       // [Modulo Externo] Ativo "1"
  bool printMonitorOn() const;       // [Monitor Impressao] Desativar is not "1"
  bool stationClocksSet() const;     // [NTP] Desativado is not "1"
  bool hideAccessCodes() const;      // [Codigo_Acesso] Ocultar "1"
  int networkLevel() const;          // [Tempo Rede] Nivel, 0 when unset (built-in timers)

  bool quickCodesPrepaid() const;    // [Codigo Rapido] Tipo: "1" (or unset) makes type E codes
  QString quickCodeUrl() const;      // [Codigo Rapido] Url
  QString quickCodeCredit() const;   // [Codigo Rapido] Valor Disp (money text)

  bool infoLogOn() const;            // [Log_Info] Ativo read as a number, on when 1
  int lastConnectionsShown(int builtIn) const;  // [Ultimas conexoes] Numero
  bool customersByNick() const;      // [Ordenar_Lista] Tipo "2" sorts by nick, otherwise by name
  // [Computadores] Gerenciar (0..255); writes "100" when unset, as the station start-up does.
  int managedTerminals() const;
  bool blockConnections() const;     // [Bloquear Conexão] Ativo "1"
  bool waitingListOn() const;        // [Lista Espera] Ativar "1"
  bool messagesInBackground() const; // [Msg Seg Plano] Ativo "1"
  bool blockCustomersByDebt() const; // [Bloqueio Clientes] Ativo "1"
  QString mileageSystem() const;     // [Milhagem] Sistema
  bool notifyAutomaticRecharge() const;     // [Recarga Automatica] Msg "1"
  bool automaticRechargePostPaid() const;   // [Recarga Automatica] Pos_Pago "1"
  QString defaultCustomerGroup() const;     // [Grupo Clientes] Padrao, "NORMAL"
  QString defaultDiscountReason() const;    // [Descontos] Padrao, "PADRÃO"
  QString defaultCategory() const;          // [Categorias] Padrao, "DIVERSOS"
  QString defaultService() const;           // [Conexão Serviços] Padrao
  bool databaseWarningSilenced() const;     // [Limite Reg] Alerta "1"
  int receiptCopies() const;                // [Recibo] Via, 1 when unset
  bool printCodeReceipt() const;            // [Recibo Codigo] Imprimir "1"
  bool printPaymentReceipt() const;         // [Recibo Pagamento] Imprimir "1"
  bool printSaleReceipt() const;            // [Recibo Produtos] Imprimir "1"
  bool printQuickCodeLabel() const;         // [Imprimir Etiqueta] Ativo "1"
  int labelMargin() const;                  // [Config_Impressora] Margem, 0
  bool offerChangeAsCredit() const;         // [Converter Troco] Utilizar "1"
  bool offerPayWithCredit() const;          // [Credito] Utilizar "1"
  QString backupFolder() const;             // [Backup] Caminho, the shop folder when unset
  bool automaticBackup() const;             // [Backup] Auto "1"
  bool partnershipShown() const;            // [Parceria] Ativa "1"

 private:
  bool isOne(const char* section, const char* key) const;
  bool notZero(const char* section, const char* key) const;
  QString orDefault(const char* section, const char* key, const QString& absent) const;

  ShopFolder shop_;
};

inline constexpr const char* kDefaultCurrencySymbol = "R$";
inline constexpr const char* kDatabaseFileName = "Cronoleta.db";

// The number at the start of a text, as the settings read numbers: "12 s" is 12, "" and "x" are 0.
double leadingNumber(const QString& text);
