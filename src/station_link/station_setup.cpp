/*
 * Manages the station rows of the Computadores table. defineStations validates server name,
 * address and count; it then writes the server row (Codigo 0, Adm True) and numbered terminals at
 * the next addresses in one transaction. Afterwards it records the server's name, address and port
 * in Server.inf and the count in config.ini, and reloads the link. changeAddress moves one row to
 * a new unused address. list and listText read the rows back, the server first. Messages are keys
 * of the language sections frmcomputadores and frmnovo_ip.
 */
#include "station_link/station_setup.h"

#include "station_link/station_link.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"

namespace {

const QString kSection = QStringLiteral("frmcomputadores");
constexpr int kMaxStations = 255;

}  // namespace

StationSetup::StationSetup(Database& db, const ShopFolder& shop, const Language& language, OperatorPrompt& prompt,
                           StationLink& link)
    : db_(db), shop_(shop), language_(language), prompt_(prompt), link_(link) {}

void StationSetup::tell(const QString& key) {
  prompt_.tell(PromptMessage(kSection, key).withIcon(PromptIcon::Warning));
}

QString StationSetup::cleanAddress(const QString& masked) {
  const QStringList groups = masked.split(u'.');
  if (groups.size() != 4) return {};
  QStringList clean;
  for (const QString& g : groups) {
    const QString digits = g.trimmed();
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (digits.isEmpty() || digits.contains(u' ') || !ok || n < 0 || n > 255) return {};
    clean << QString::number(n);
  }
  return clean.join(u'.');
}

int StationSetup::terminalRows() const {
  // Counts terminal rows only; the server row has Adm True.
  return int(db_.scalar(QStringLiteral("Select Count(*) from Computadores Where Adm=False")).toLongLong());
}

std::optional<PromptMessage> StationSetup::refusal(const QString& serverName, const QString& masked, int count) {
  if (serverName.trimmed().isEmpty())
    return PromptMessage(kSection, QStringLiteral("MsgBox1")).withTitle(QStringLiteral("MsgBox1_2")).withIcon(PromptIcon::Warning);
  const QString address = cleanAddress(masked);
  if (address.isEmpty()) return PromptMessage(kSection, QStringLiteral("MsgBox2")).withIcon(PromptIcon::Warning);
  // The last group, with the count, bounds the terminal addresses: at .250 a count of 5 gives .251
  // to .255 and passes, while a count of 6 reaches 256 and is refused.
  const int last = address.section(u'.', 3).toInt();
  if (count < 1 || count > kMaxStations || last + count > 255)
    return PromptMessage(kSection, QStringLiteral("MsgBox6")).withIcon(PromptIcon::Warning);
  return std::nullopt;
}

StationSetup::Outcome StationSetup::defineStations(const QString& serverName, const QString& masked, int count) {
  if (const std::optional<PromptMessage> refused = refusal(serverName, masked, count)) {
    prompt_.tell(*refused);
    return Outcome::Refused;
  }
  const QString name = serverName.trimmed();
  const QString address = cleanAddress(masked);
  const int last = address.section(u'.', 3).toInt();
  try {
    // Only terminal rows are checked, so the server row's current address may be given again.
    if (!db_.query(QStringLiteral("Select Codigo from Computadores Where Adm=False And IP=?"), {address}).empty()) {
      tell(QStringLiteral("MsgBox3"));
      return Outcome::Refused;
    }
    bool replaceAll = true;
    // The operator is asked only when terminal rows exist; true is the unattended answer.
    if (terminalRows() > 0)
      replaceAll = prompt_.ask(PromptMessage(kSection, QStringLiteral("MsgBox7")).withIcon(PromptIcon::Question).unattendedAnswer(true));

    const QString inf = shop_.serverInf();
    QString port = LerINI(inf, QStringLiteral("Servidor"), QStringLiteral("Porta"));
    // Server.inf without a port gives 2000.
    if (port.isEmpty()) port = QStringLiteral("2000");
    // The first three groups with a trailing dot, e.g. "192.168.0.".
    const QString prefix = address.section(u'.', 0, 2) + u'.';
    const QString base = language_.text(kSection, QStringLiteral("tab_computadores3"));
    {
      Transaction tx(db_);
      if (replaceAll) {
        db_.exec(QStringLiteral("DELETE FROM Computadores Where Codigo >= 0"));
      } else {
        db_.exec(QStringLiteral("DELETE FROM Computadores Where Codigo = 0"));
        db_.exec(QStringLiteral("DELETE FROM Computadores Where Codigo > ?"), {count});
      }
      // The stored name has every space removed, e.g. " Front  Desk " becomes "FrontDesk";
      // Server.inf gets the name trimmed but with its inner spaces.
      db_.exec(QStringLiteral("Insert into Computadores (Codigo, Identificação,IP,Porta,Adm) values (0,?,?,?,True)"),
               {name.simplified().remove(u' '), address, port});
      // Cadastro_Automatico: the terminals still missing, at the addresses after the server's.
      for (int i = 1; i <= count; ++i) {
        // Codes already present keep their row, name and address.
        if (!db_.query(QStringLiteral("Select Codigo from Computadores Where Codigo=?"), {i}).empty()) continue;
        db_.exec(QStringLiteral("Insert into Computadores (Codigo, Identificação,IP,Porta,Adm) values (?,?,?,?,False)"),
                 {i, base + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), prefix + QString::number(last + i),
                  QStringLiteral("0")});
      }
      tx.commit();
    }
    // The INI files are written only after the commit, so a database failure leaves them
    // untouched.
    GravarINI(inf, QStringLiteral("Servidor"), QStringLiteral("Identificação"), name);
    GravarINI(inf, QStringLiteral("Servidor"), QStringLiteral("IP"), address);
    GravarINI(inf, QStringLiteral("Servidor"), QStringLiteral("Porta"), port);
    GravarINI(shop_.configIni(), QStringLiteral("Computadores"), QStringLiteral("Gerenciar"), QString::number(count));
  } catch (const DatabaseError&) {
    prompt_.tell(PromptMessage(kSection, QStringLiteral("MsgBox5")).withIcon(PromptIcon::Critical));
    return Outcome::Failed;
  }
  // The terminals are reloaded from the new rows before the operator is told of success.
  link_.Iniciar_Servidor();
  prompt_.tell(PromptMessage(kSection, QStringLiteral("MsgBox4")).withIcon(PromptIcon::Information));
  return Outcome::Done;
}

StationSetup::Outcome StationSetup::changeAddress(int code, const QString& masked) {
  const QString section = QStringLiteral("frmnovo_ip");
  // Input with only dots and blanks, e.g. "   .   .   .   ", counts as empty and gets its own
  // message.
  if (QString(masked).remove(u'.').trimmed().isEmpty()) {
    prompt_.tell(PromptMessage(section, QStringLiteral("MsgBox1")).withIcon(PromptIcon::Warning));
    return Outcome::Refused;
  }
  const QString address = cleanAddress(masked);
  if (address.isEmpty()) {
    prompt_.tell(PromptMessage(section, QStringLiteral("MsgBox2")).withIcon(PromptIcon::Warning));
    return Outcome::Refused;
  }
  try {
    // Any row holding the address refuses it, the server row and the station's own current address
    // included.
    if (!db_.query(QStringLiteral("Select * from Computadores Where IP=?"), {address}).empty()) {
      prompt_.tell(PromptMessage(section, QStringLiteral("MsgBox3")).withIcon(PromptIcon::Warning));
      return Outcome::Refused;
    }
    db_.exec(QStringLiteral("UPDATE Computadores SET IP=? WHERE Codigo=?"), {address, code});
  } catch (const DatabaseError&) {
    // A database failure returns Failed without a message, unlike defineStations.
    return Outcome::Failed;
  }
  return Outcome::Done;
}

std::vector<StationSetup::Station> StationSetup::list() const {
  std::vector<Station> out;
  // Adm descending puts the server row first, then terminals by Codigo.
  db_.forEach(QStringLiteral("Select * from Computadores Order By Adm Desc, Codigo"), {}, [&out](const Row& r) {
    out.push_back({int(r.integer(QStringLiteral("Codigo"))), r.text(QStringLiteral("Identificação")),
                   r.text(QStringLiteral("IP")), r.text(QStringLiteral("Porta")), r.flag(QStringLiteral("Adm"))});
  });
  return out;
}

QStringList StationSetup::listText() const {
  QStringList lines;
  auto caption = [this](const char* key) { return language_.text(kSection, QString::fromLatin1(key)); };
  // A tab-separated header of captions, then one line per station: code, name, address.
  lines << caption("tab_computadores1") + u'\t' + caption("tab_computadores2") + u'\t' + caption("tab_computadores4");
  for (const Station& s : list())
    lines << QString::number(s.code) + u'\t' + s.name + u'\t' + s.ip;
  return lines;
}
