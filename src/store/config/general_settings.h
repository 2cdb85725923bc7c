#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "store/config/regional.h"

class Database;
class OperatorPrompt;
class Settings;

// Every key the general settings dialog (frmconfigurações_gerais) owns, as the dialog shows it.
struct GeneralSettings {
  QString language;        // [Config_Regional] Idioma, a file name such as "Portuguese.tcl"
  QString currencySymbol;  // [Moeda] Simbolo (the built-in default when unset)

  bool soundsOn = true;           // [Som] Ativo
  bool cashSound = true;          // [Som] Caixa Reg
  bool messageSound = true;       // [Som] Msg
  bool criticalSound = true;      // [Som] Critico
  bool reconnectionSound = true;  // [Som] Reconectar
  bool notificationSound = true;  // [Som] Notificação
  bool birthdaySound = true;      // [Som] Aniversario
  bool prizeDrawSound = true;     // [Som] Sorteio

  bool startWithSystem = false;   // [Iniciar] Ativo (and the autostart entry)
  bool startNormal = true;        // [Iniciar] Normal: normal window, or minimised

  bool nickSequence = false;      // [Nick] Sequencia
  bool dotMatrix = false;         // [Matricial] Ativo
  QString dotMatrixPort;          // [Matricial] Porta: "LPT1" or "LPT2"
  bool autoTransfer = false;      // [Auto Transf] Ativo
  bool blockUnsoldCodes = false;  // [Bloq Nao Vendidos] Ativo
  bool countedCash = false;       // [Valor Caixa] Ativo
  bool externalModule = false;    // [Modulo Externo] Ativo
  bool printMonitorOn = true;     // [Monitor Impressao] Desativar, inverted
  bool stationClocksSet = true;   // [NTP] Desativado, inverted
  bool hideAccessCodes = false;   // [Codigo_Acesso] Ocultar
  int networkLevel = kDefaultNetworkLevel;  // [Tempo Rede] Nivel, 1..kNetworkLevels

  bool quickCodesPrepaid = true;  // [Codigo Rapido] Tipo "1" (prepaid) or "2"
  QString quickCodeUrl;           // [Codigo Rapido] Url
  QString quickCodeCredit;        // [Codigo Rapido] Valor Disp, money text

  // The dialog's list of network load levels: level N supervises every N + 4 seconds. Level 2
  // equals the built-in timers, so an unset key shows as level 2.
  static constexpr int kNetworkLevels = 5;
  static constexpr int kDefaultNetworkLevel = 2;
};

GeneralSettings loadGeneralSettings(const Settings& settings);

struct SaveGeneralSettings {
  OperatorPrompt& prompt;
  RegionalFormat regional;               // money texts are written with its decimal character
  std::function<bool()> sessionRunning;  // a session runs: the language cannot change now
  // Renames the default names the database holds from one language's texts to the other's.
  std::function<void(const QString& oldLanguage, const QString& newLanguage)> renameDefaultNames;
  QString autostartFolder;               // where the start-with-system entry goes
  QString program;                       // the program the entry starts
};

struct SaveOutcome {
  bool saved = false;            // false: refused or not written; the operator was told
  bool languageChanged = false;  // the new language is in config.ini
};

// Writes every key on confirmation. Refusals (frmconfigurações_gerais): MsgBox2 for a credit
// that is not an amount (nothing written); MsgBox1 when the language would change while a
// session runs (the other keys are written, the language is kept); MsgBox3 when config.ini or
// the start-with-system entry cannot be written.
SaveOutcome saveGeneralSettings(const Settings& settings, GeneralSettings values, const SaveGeneralSettings& with);

// True while a session runs: a Log row with status 'S'.
bool sessionRunning(Database& database);

// A money text typed by the operator in the shop's form "#0.00" ("" stays ""), or nothing when
// it is not an amount. A text the shop's own decimal and grouping characters read is read that
// way; otherwise both '.' and ',' are taken as the decimal character when only one appears.
std::optional<QString> normaliseMoneyText(const QString& typed, const RegionalFormat& regional);
