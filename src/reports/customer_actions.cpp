/*
 * Carries out what the history window does with a report's customers: finding the registered ones,
 * collecting e-mails, picking prize draw entries and moving customers to a group. Each tells its
 * outcome through OperatorPrompt with a message of the frmauxiliar_administrativo section, and
 * returns an empty result, nullopt or false after a warning.
 */
#include "reports/customer_actions.h"

#include "store/customers/customer_query.h"
#include "store/database/database.h"
#include "store/prompt/operator_prompt.h"

namespace customer_actions {
namespace {

const QString kSection = QStringLiteral("frmauxiliar_administrativo");

// Tells a message of kSection, with the Information icon unless another is given.
void say(OperatorPrompt& prompt, const char* key, PromptIcon icon = PromptIcon::Information) {
  prompt.tell(PromptMessage(kSection, QString::fromLatin1(key)).withIcon(icon));
}

}  // namespace

std::vector<customers::Customer> registered(Database& db, const std::vector<ListedCustomer>& listed, bool withAddress,
                                            OperatorPrompt& prompt) {
  std::vector<customers::Customer> found;
  if (listed.empty()) {
    say(prompt, "MsgBox12", PromptIcon::Warning);
    return found;
  }
  for (const ListedCustomer& c : listed) {
    // Each name is looked up on its own; names not found are dropped without a message.
    const auto customer = customers::find(db, c.name);
    // A label of the name alone has nowhere to go.
    if (customer && (!withAddress || customers::addressLabel(*customer).size() > 1))
      found.push_back(*customer);
  }
  // MsgBox13 or MsgBox31 is told only when nothing was kept, not for each dropped name.
  if (found.empty()) say(prompt, withAddress ? "MsgBox13" : "MsgBox31", PromptIcon::Warning);
  return found;
}

std::optional<QString> mailList(Database& db, const std::vector<ListedCustomer>& listed, OperatorPrompt& prompt) {
  QStringList addresses;
  for (const ListedCustomer& c : listed) {
    // One query per listed name; trimming makes a blank address count as none.
    const QString mail = db.scalar(QStringLiteral("SELECT E_mail FROM Clientes WHERE Nome = ?"), {c.name}).toString().trimmed();
    // Duplicates are dropped only when written exactly alike, so addresses differing in letter
    // case both stay.
    if (!mail.isEmpty() && !addresses.contains(mail)) addresses << mail;
  }
  if (addresses.isEmpty()) {
    say(prompt, "MsgBox19", PromptIcon::Warning);
    return std::nullopt;
  }
  return addresses.join(u';');
}

std::optional<std::vector<ListedCustomer>> drawEntries(const std::vector<ListedCustomer>& listed, OperatorPrompt& prompt) {
  static const QString kNoCustomer = QStringLiteral("----------------------");
  static const QString kWalkIn = QStringLiteral("------");
  std::vector<ListedCustomer> entries;
  for (const ListedCustomer& c : listed) {
    const QString name = c.name.trimmed();
    // Placeholders are compared after trimming, but the kept entry is the listed one as it came.
    if (name.isEmpty() || name == kNoCustomer || name == kWalkIn) continue;
    entries.push_back(c);
  }
  // A draw needs at least two entries; fewer gives MsgBox23 and nullopt.
  if (entries.size() < 2) {
    say(prompt, "MsgBox23", PromptIcon::Warning);
    return std::nullopt;
  }
  return entries;
}

QStringList groups(Database& db) {
  QStringList names;
  for (const Row& r : db.query(QStringLiteral("SELECT Grupo FROM Grupo_Clientes ORDER BY Grupo")))
    names << r.text(QStringLiteral("Grupo"));
  return names;
}

bool changeGroup(Database& db, const QStringList& names, const QString& group, OperatorPrompt& prompt) {
  // The group is checked before the names, and must match a Grupo_Clientes name exactly, letter
  // case included.
  if (group.trimmed().isEmpty() || !groups(db).contains(group)) {
    say(prompt, "MsgBox7", PromptIcon::Warning);
    return false;
  }
  if (names.isEmpty()) {
    say(prompt, "MsgBox12", PromptIcon::Warning);
    return false;
  }
  // Declining the question returns false without any further message.
  if (!prompt.ask(PromptMessage(kSection, QStringLiteral("MsgBox8"))
                      .thenText(group)
                      .thenText(QStringLiteral(" ?"))
                      .withIcon(PromptIcon::Question)))
    return false;
  try {
    // Every update runs in one transaction; a DatabaseError before commit() skips the commit,
    // tells MsgBox11 and returns false, and MsgBox10 is told only after commit.
    Transaction t(db);
    for (const QString& name : names)
      db.exec(QStringLiteral("UPDATE Clientes SET Grupo = ? WHERE Nome = ?"), {group, name});
    t.commit();
  } catch (const DatabaseError&) {
    say(prompt, "MsgBox11", PromptIcon::Critical);
    return false;
  }
  say(prompt, "MsgBox10");
  return true;
}

}  // namespace customer_actions
