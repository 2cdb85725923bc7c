/*
 * Loads and saves the general-settings dialog. `loadGeneralSettings` reads the values from
 * Settings, mapping the dot-matrix port to LPT1 or LPT2 and keeping the network level in range.
 * `saveGeneralSettings` checks the quick-code credit with `normaliseMoneyText` and decides whether
 * the language may change. It then writes every key from `entriesOf` in one `writeAll` and updates
 * the autostart entry. Database names tied to the language are renamed before that write and
 * renamed back if it fails. `sessionRunning` reports whether the Log table holds a row with status
 * 'S'.
 */
#include "store/config/general_settings.h"

#include <cmath>

#include "store/config/autostart.h"
#include "store/config/ini_file.h"
#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"

namespace {

// The section whose message keys this dialog's prompts use.
const QString kSection = QStringLiteral("frmconfigurações_gerais");

// Switches are stored as "1" or "0".
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

QList<ini::Entry> entriesOf(const GeneralSettings& v) {
  const QString som = QStringLiteral("Som");
  const QString ativo = QStringLiteral("Ativo");
  // Two keys are stored inverted: Monitor Impressao/Desativar and NTP/Desativado hold "1" when the
  // feature is off. Codigo Rapido/Tipo is "1" for prepaid, else "2".
  return {
      {QStringLiteral("Moeda"), QStringLiteral("Simbolo"), v.currencySymbol},
      {som, ativo, flag(v.soundsOn)},
      {som, QStringLiteral("Caixa Reg"), flag(v.cashSound)},
      {som, QStringLiteral("Msg"), flag(v.messageSound)},
      {som, QStringLiteral("Critico"), flag(v.criticalSound)},
      {som, QStringLiteral("Reconectar"), flag(v.reconnectionSound)},
      {som, QStringLiteral("Notificação"), flag(v.notificationSound)},
      {som, QStringLiteral("Aniversario"), flag(v.birthdaySound)},
      {som, QStringLiteral("Sorteio"), flag(v.prizeDrawSound)},
      {QStringLiteral("Iniciar"), ativo, flag(v.startWithSystem)},
      {QStringLiteral("Iniciar"), QStringLiteral("Normal"), flag(v.startNormal)},
      {QStringLiteral("Nick"), QStringLiteral("Sequencia"), flag(v.nickSequence)},
      {QStringLiteral("Matricial"), ativo, flag(v.dotMatrix)},
      {QStringLiteral("Matricial"), QStringLiteral("Porta"), v.dotMatrixPort},
      {QStringLiteral("Auto Transf"), ativo, flag(v.autoTransfer)},
      {QStringLiteral("Bloq Nao Vendidos"), ativo, flag(v.blockUnsoldCodes)},
      {QStringLiteral("Valor Caixa"), ativo, flag(v.countedCash)},
      {QStringLiteral("Modulo Externo"), ativo, flag(v.externalModule)},
      {QStringLiteral("Monitor Impressao"), QStringLiteral("Desativar"), flag(!v.printMonitorOn)},
      {QStringLiteral("NTP"), QStringLiteral("Desativado"), flag(!v.stationClocksSet)},
      {QStringLiteral("Codigo_Acesso"), QStringLiteral("Ocultar"), flag(v.hideAccessCodes)},
      {QStringLiteral("Tempo Rede"), QStringLiteral("Nivel"), QString::number(v.networkLevel)},
      {QStringLiteral("Codigo Rapido"), QStringLiteral("Tipo"), v.quickCodesPrepaid ? QStringLiteral("1") : QStringLiteral("2")},
      {QStringLiteral("Codigo Rapido"), QStringLiteral("Url"), v.quickCodeUrl},
      {QStringLiteral("Codigo Rapido"), QStringLiteral("Valor Disp"), v.quickCodeCredit},
  };
}

}  // namespace

GeneralSettings loadGeneralSettings(const Settings& s) {
  GeneralSettings v;
  v.language = s.languageFile();
  v.currencySymbol = s.shownCurrencySymbol();
  v.soundsOn = s.soundsOn();
  v.cashSound = s.soundSwitchOn(QStringLiteral("Caixa Reg"));
  v.messageSound = s.soundSwitchOn(QStringLiteral("Msg"));
  v.criticalSound = s.soundSwitchOn(QStringLiteral("Critico"));
  v.reconnectionSound = s.soundSwitchOn(QStringLiteral("Reconectar"));
  v.notificationSound = s.soundSwitchOn(QStringLiteral("Notificação"));
  v.birthdaySound = s.soundSwitchOn(QStringLiteral("Aniversario"));
  v.prizeDrawSound = s.soundSwitchOn(QStringLiteral("Sorteio"));
  v.startWithSystem = s.startWithSystem();
  v.startNormal = s.startNormal();
  v.nickSequence = s.nickSequence();
  v.dotMatrix = s.dotMatrixReceipts();
  // Any port other than LPT2, including a device path or a file name, is loaded as LPT1.
  v.dotMatrixPort = s.dotMatrixPort().toUpper() == u"LPT2" ? QStringLiteral("LPT2") : QStringLiteral("LPT1");
  v.autoTransfer = s.autoTransfer();
  v.blockUnsoldCodes = s.blockUnsoldCodes();
  v.countedCash = s.countedCashOnClosing();
  v.externalModule = s.externalModule();
  v.printMonitorOn = s.printMonitorOn();
  v.stationClocksSet = s.stationClocksSet();
  v.hideAccessCodes = s.hideAccessCodes();
  const int level = s.networkLevel();
  // A level outside 1..kNetworkLevels falls back to the default level.
  v.networkLevel = level >= 1 && level <= GeneralSettings::kNetworkLevels ? level : GeneralSettings::kDefaultNetworkLevel;
  v.quickCodesPrepaid = s.quickCodesPrepaid();
  v.quickCodeUrl = s.quickCodeUrl();
  v.quickCodeCredit = s.quickCodeCredit();
  return v;
}

std::optional<QString> normaliseMoneyText(const QString& typed, const RegionalFormat& regional) {
  QString t = typed.trimmed();
  t.remove(u' ');
  // An empty credit is accepted as empty text rather than rejected.
  if (t.isEmpty()) return QString();
  // Read in the shop's own characters first: with "," as the decimal character "1.500" is one
  // thousand five hundred, not one and a half.
  if (const std::optional<double> amount = money::parseAmount(t, regional)) return money::format(*amount, regional);
  // This is the fallback for text that the regional parse refused. The grouping is dropped only
  // when the decimal character is present. With "," as the decimal, "1.500,25" becomes "1500,25"
  // and then "1500.25".
  if (t.contains(regional.decimal)) t.remove(regional.grouping);
  t.replace(regional.decimal, u'.');
  // A single comma with no dot is read as the decimal point. With "." as the shop's decimal,
  // "12,5" becomes "12.5".
  if (t.count(u',') == 1 && !t.contains(u'.')) t.replace(u',', u'.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  // Negative amounts and anything above 1e12 are refused.
  if (!ok || !std::isfinite(v) || v < 0 || v > 1e12) return std::nullopt;
  // Two decimals, a half rounded away from zero on the value taken to 15 significant digits.
  const double cents = std::round(QString::number(v * 100, 'g', 15).toDouble());
  QString out = QString::number(cents / 100, 'f', 2);
  // The result uses the shop's decimal character and has no grouping.
  out.replace(u'.', regional.decimal);
  return out;
}

bool sessionRunning(Database& database) {
  // LIMIT 1 stops at the first Log row with status 'S'.
  return !database.query(QStringLiteral("Select codigo from Log Where status='S' LIMIT 1")).empty();
}

SaveOutcome saveGeneralSettings(const Settings& settings, GeneralSettings values, const SaveGeneralSettings& with) {
  SaveOutcome outcome;
  const std::optional<QString> credit = normaliseMoneyText(values.quickCodeCredit, with.regional);
  // A credit that cannot be read stops the save before anything is written, and the outcome stays
  // unsaved.
  if (!credit) {
    with.prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox2")).withTitle(QStringLiteral("MsgBox1_2"))
                         .withIcon(PromptIcon::Warning));
    return outcome;
  }
  values.quickCodeCredit = *credit;

  const QString oldLanguage = settings.languageFile();
  // The language comparison ignores case. An empty choice never counts as a change.
  bool changeLanguage = values.language.compare(oldLanguage, Qt::CaseInsensitive) != 0 && !values.language.isEmpty();
  // The sessionRunning check is optional. When it is unset, the change goes ahead.
  if (changeLanguage && with.sessionRunning && with.sessionRunning()) {
    with.prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox1")).withTitle(QStringLiteral("MsgBox1_2"))
                         .withIcon(PromptIcon::Information));
    // The other settings are still saved, and the old language stays.
    changeLanguage = false;
  }

  // Every key of the dialog in one rewrite of config.ini: a crash or a full disk never leaves
  // half the settings of one confirmation. The names the database holds follow the language
  // first and go back when the file cannot take the new language.
  QList<ini::Entry> entries = entriesOf(values);
  // The lambda captures `outcome` by reference and returns it as it stands when called, so each
  // failure path can end with return tellNotWritten(...).
  const auto tellNotWritten = [&](const QString& why) {
    with.prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox3")).withTitle(QStringLiteral("MsgBox1_2"))
                         .thenText(why.isEmpty() ? QString() : QStringLiteral("\n") + why)
                         .withIcon(PromptIcon::Critical));
    return outcome;
  };
  if (changeLanguage) {
    entries.append({QStringLiteral("Config_Regional"), QStringLiteral("Idioma"), values.language});
    try {
      // The database names are renamed before the file. A database error ends the save with
      // nothing written to config.ini.
      if (with.renameDefaultNames) with.renameDefaultNames(oldLanguage, values.language);
    } catch (const DatabaseError& e) {
      return tellNotWritten(e.message());
    }
  }
  bool written = settings.writeAll(entries);
  // When config.ini was not written, the renaming is undone, from the new language back to the
  // old.
  if (!written && changeLanguage && with.renameDefaultNames) {
    try {
      with.renameDefaultNames(values.language, oldLanguage);
    } catch (const DatabaseError&) {
      // The names stay in the new language; the dialog reports the failed save below.
    }
  }
  // This is set only when the file took the new language. A later autostart failure does not clear
  // it.
  outcome.languageChanged = written && changeLanguage;
  if (!with.autostartFolder.isEmpty())
    written = autostart::apply(values.startWithSystem, with.autostartFolder, with.program, settings.shop().root()) && written;

  // One message covers both a failed settings write and a failed autostart update.
  if (!written) return tellNotWritten({});
  outcome.saved = true;
  return outcome;
}
