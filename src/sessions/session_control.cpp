/*
 * Checks and sends the operator's session operations to the stations. checkRelease runs the
 * release steps against the Codigo_Acesso, Links and Lista_Espera tables, the pricing and the
 * injected ReleaseChecks, and returns a Plan; Enviar_Codigo and Reconectar_Codigo turn that Plan
 * into a message sent through the link. Questions and refusals go to asked_, which AskedBy points
 * at another prompt for the length of one call and then restores. Disconnects and the periodic
 * Liberar_Codigos_Presos clear the status 'S' marks in Log and Codigo_Acesso inside one
 * transaction each. A database error during a release becomes a MsgBox37 refusal, while in
 * disconnect and housekeeping it is swallowed.
 */
#include "sessions/session_control.h"

#include "charging/access_codes/code_text.h"
#include "sessions/session_link.h"
#include "sessions/session_pricing.h"
#include "sessions/terminal_files.h"
#include "sessions/terminal_grid_model.h"
#include "sessions/terminal_table.h"
#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/money.h"
#include "store/operators/operator_services.h"
#include "store/prompt/operator_prompt.h"

namespace {

const QString kSection = QStringLiteral("frmprincipal_adm");
const QString kTitle = QStringLiteral("MsgBox1_5");
const QString kInfo = QStringLiteral("Info");
constexpr int kReleaseBlockedHours = 29;  // the operator may release a customer inside blocked hours

// Takes the prompt as a parameter so that callers can pass *asked_, letting a replaying prompt
// answer an operation's questions; the continuation key, when given, is appended to the same
// message.
bool ask(OperatorPrompt& prompt, const QString& key, const QString& continuation = {}) {
  PromptMessage m(kSection, key);
  if (!continuation.isEmpty()) m.thenKey(continuation);
  return prompt.ask(m.withTitle(kTitle).withIcon(PromptIcon::Question));
}

// "-" is what a terminal record holds when it has no code, so it is treated the same as an empty
// code.
bool noCode(const QString& code) { return code.isEmpty() || code == QStringLiteral("-"); }

}  // namespace

SessionControl::SessionControl(Database& db, SessionLink& link, const Clock& clock, OperatorPrompt& prompt,
                               Permissions& permissions, ActivityLog& activity, const Language& language,
                               const SessionPricing& pricing)
    : db_(db),
      link_(link),
      clock_(clock),
      prompt_(prompt),
      asked_(&prompt),
      permissions_(permissions),
      activity_(activity),
      language_(language),
      pricing_(pricing) {}

// Always returns Refused, so callers can write `return refuse(...)`. It tells asked_ rather than
// prompt_, so inside an AskedBy scope the refusal also goes to the replaying prompt.
SessionControl::Outcome SessionControl::refuse(const QString& key, const QString& detail) {
  PromptMessage m(kSection, key);
  if (!detail.isEmpty()) m.thenText(detail);
  asked_->tell(m.withTitle(kTitle).withIcon(PromptIcon::Warning));
  return Outcome::Refused;
}

void SessionControl::activity(const QString& line) { activity_.Registrar_Atividade(line); }

QString SessionControl::text(const char* key) const { return language_.text(kSection, QString::fromLatin1(key)); }

// A case-insensitive scan of every terminal record; a record holding the code counts even when no
// session runs on it.
bool SessionControl::Codigo_OnLine_Lista(const QString& code) const {
  const TerminalTable& table = link_.terminals();
  for (int t = 0; t < table.count(); ++t)
    if (table.record(t).Codigo.compare(code, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// `*outcome` is set to Refused first, so every early return reports a refusal unless step 7
// overwrites it. Release leaves transfer and preview false; Transfer sets transfer only;
// TransferPreview sets both.
std::optional<SessionControl::Plan> SessionControl::checkRelease(const QString& typed, const QString& service,
                                                                 Check check, Outcome* outcome) {
  *outcome = Outcome::Refused;
  const bool transfer = check != Check::Release;
  const bool preview = check == Check::TransferPreview;
  // 1. - 2.
  if (typed.trimmed().isEmpty()) {
    refuse(QStringLiteral("MsgBox47"));
    return {};
  }
  Plan plan;
  // Every later lookup, write and message uses this padded form, not the typed text.
  plan.code = access_code::padded(typed.trimmed());
  const QString& code = plan.code;
  // 3.
  const auto rows = db_.query(QStringLiteral("Select * From Codigo_Acesso Where Codigo_Acesso=?"), {code});
  if (rows.empty()) {
    refuse(QStringLiteral("MsgBox39"), code);
    return {};
  }
  const Row& row = rows.front();
  // 4. A code runs on one terminal only; one left marked in use is freed on confirmation. The
  //    code a transfer moves was marked by its own source: it is freed without a question.
  if (!preview && Codigo_OnLine_Lista(code)) {
    refuse(QStringLiteral("MsgBox41"));
    return {};
  }
  // A transfer frees the stale mark without asking. Both tables are updated in one transaction so
  // they agree, and the activity line is written only when a Codigo_Acesso row actually changed.
  if (!preview && row.text(QStringLiteral("status")) == u"S") {
    if (!transfer && !ask(*asked_, QStringLiteral("MsgBox40"))) return {};
    Transaction tx(db_);
    const int changed = db_.exec(QStringLiteral("UPDATE Codigo_Acesso SET status='N' WHERE Codigo_Acesso=?"), {code});
    db_.exec(QStringLiteral("UPDATE Log SET status='N' WHERE Status='S' AND Codigo_Acesso=?"), {code});
    tx.commit();
    if (changed > 0) activity(text("String73") + code);
  }
  // 5.
  const bool prepaid = row.text(QStringLiteral("Tipo_Codigo")).compare(QStringLiteral("E"), Qt::CaseInsensitive) == 0;
  const double credit = money::storedValue(row.text(QStringLiteral("Valor_Disponivel")), link_.regional());
  const auto links = db_.query(QStringLiteral("Select Nome from Links Where Codigo_Acesso=? Order By Codigo_Acesso"), {code});
  plan.customer = links.empty() ? QString() : links.front().text(QStringLiteral("Nome"));
  const QString& customer = plan.customer;
  // 6.
  const bool package = checks_.packageActive && checks_.packageActive(customer, code);
  if (checks_.packageFragment) plan.packageFragment = checks_.packageFragment(customer, code);
  // 7.
  if (!transfer && prepaid && credit <= 0 && !package) {
    if (!ask(*asked_, QStringLiteral("MsgBox42"))) return {};
    const bool maySell = !checks_.maySellCodes || checks_.maySellCodes();
    if (maySell) {
      *outcome = Outcome::SellCredit;
      return {};
    }
    if (!ask(*asked_, QStringLiteral("MsgBox14"))) return {};
    if (!checks_.mayCreateCodes || checks_.mayCreateCodes()) *outcome = Outcome::QuickCode;
    else refuse(QStringLiteral("MsgBox6"));
    return {};
  }
  // 8. Somebody else heads the waiting list.
  const auto head = db_.query(QStringLiteral("Select * from Lista_Espera Where Codigo=1"));
  // Refused only when the head's name and its code both differ, so matching either one passes. An
  // empty list passes too.
  if (!head.empty() && head.front().text(QStringLiteral("Nome")) != customer &&
      head.front().text(QStringLiteral("Codigo_Acesso")) != code) {
    refuse(QStringLiteral("MsgBox36"));
    return {};
  }
  // 9. - 10. Customers only.
  if (!customer.isEmpty()) {
    if (checks_.debtAboveLimit && checks_.debtAboveLimit(customer)) {
      // A missing mayManageBlocked callback does not refuse; the operator is still asked. A
      // preview asks but writes no activity lines.
      if (checks_.mayManageBlocked && !checks_.mayManageBlocked()) {
        refuse(QStringLiteral("MsgBox48"));
        return {};
      }
      if (!ask(*asked_, QStringLiteral("MsgBox43"))) return {};
      if (!preview) {
        activity(text("String74") + customer);
        activity(text("String75") + code);
      }
      plan.debtReleased = true;
    }
    // Mileage runs for releases and transfers, but never for a preview.
    if (checks_.mileage && !preview) checks_.mileage(customer);
  }
  // 11. The minimum credit: the first charge step of the tariff band of now.
  if (!transfer && !package && prepaid) {
    // A missing price lets the release pass. Example: credit 1.50 against a first step of 2.00
    // refuses with MsgBox45, followed by both amounts on their own lines, each as symbol, space
    // and "##,##0.00".
    const auto price = pricing_.firstStepPrice(service, customer, clock_.now());
    if (price && credit < *price) {
      const QString symbol = link_.currency();
      auto amount = [&](double v) { return symbol + u' ' + money::formatPattern(v, QStringLiteral("##,##0.00"), link_.regional()); };
      refuse(QStringLiteral("MsgBox45"), QStringLiteral("\n") + amount(credit) + u'\n' + amount(*price));
      return {};
    }
  }
  // 12. Blocked hours.
  if (!customer.isEmpty()) {
    // Only named customers reach this step. A restricted operator is refused; otherwise a two-part
    // question is asked and blockedHours becomes -1. Outside blocked hours the optional callback
    // fills blockedBlock instead.
    if (checks_.insideBlockedHours && checks_.insideBlockedHours(customer)) {
      if (permissions_.Restrito(kReleaseBlockedHours)) {
        refuse(QStringLiteral("MsgBox47_2"));
        return {};
      }
      if (!ask(*asked_, QStringLiteral("MsgBox46"), QStringLiteral("MsgBox46_2"))) return {};
      plan.blockedHours = -1;
    } else if (checks_.blockedHoursBlock) {
      plan.blockedBlock = checks_.blockedHoursBlock(customer);
    }
  }
  return plan;
}

namespace {
// The questions of one operation go to `asked`; the operator prompt answers again afterwards.
class AskedBy {
 public:
  // Holds a reference to the pointer itself, so the destructor restores the previous prompt even
  // when the wrapped call throws or returns early. Nested scopes unwind in reverse order. Copying
  // is deleted so each swap is restored only once.
  AskedBy(OperatorPrompt*& current, OperatorPrompt& asked) : current_(current), previous_(current) { current_ = &asked; }
  ~AskedBy() { current_ = previous_; }
  AskedBy(const AskedBy&) = delete;
  AskedBy& operator=(const AskedBy&) = delete;

 private:
  OperatorPrompt*& current_;
  OperatorPrompt* previous_;
};
}  // namespace

SessionControl::Outcome SessionControl::Enviar_Codigo(const Release& r, OperatorPrompt& asked) {
  AskedBy scope(asked_, asked);
  return Enviar_Codigo(r);
}

// The scope is built before the try, so a MsgBox37 refusal raised in the catch still goes to
// `asked`. Check::TransferPreview means nothing is written and nothing is sent.
bool SessionControl::previewTransfer(const Release& r, OperatorPrompt& asked) {
  AskedBy scope(asked_, asked);
  Outcome outcome;
  try {
    return checkRelease(r.code, r.service, Check::TransferPreview, &outcome).has_value();
  } catch (const DatabaseError&) {
    refuse(QStringLiteral("MsgBox37"));
    return false;
  }
}

SessionControl::Outcome SessionControl::Enviar_Codigo(const Release& r) {
  TerminalTable& table = link_.terminals();
  // An invalid index, or for a transfer an invalid source, returns Refused without any message to
  // the operator.
  if (!table.valid(r.terminal)) return Outcome::Refused;
  const bool transfer = r.transfer != 0;
  if (transfer && !table.valid(r.source)) return Outcome::Refused;
  session_message::Release message;
  try {
    Outcome outcome;
    const auto plan = checkRelease(r.code, r.service, transfer ? Check::Transfer : Check::Release, &outcome);
    if (!plan) return outcome;
    message.code = plan->code;
    message.service = r.service;
    message.blockedHours = plan->blockedHours;
    message.debtReleased = plan->debtReleased;
    message.blockedBlock = plan->blockedBlock;
    message.packageFragment = plan->packageFragment;
    message.transferFlag = r.transfer;
    // 13. The source's session, from its terminal file.
    if (transfer) {
      const TerminalFiles& files = link_.terminalFiles();
      const QString sourceFile = files.fileOf(table.record(r.source).Identificacao);
      const QString targetFile = files.fileOf(table.record(r.terminal).Identificacao);
      auto read = [&](const char* key) { return LerINI(sourceFile, kInfo, QString::fromUtf8(key)); };
      session_message::TransferredSession& s = message.source;
      s.credit = read("Créditos");
      s.service = read("Serviço");
      s.paused = read("Pausado");
      s.start = read("Hora_Inicial");
      s.duration = read("Duração");
      s.amount = read("Valor_Atual");
      s.codeKey = read("Codigo_BD");
      bool seconds = false;
      const qint64 d = s.duration.trimmed().toLongLong(&seconds);
      if (!seconds || d < 0) return refuse(QStringLiteral("MsgBox49"));
      GravarINI(targetFile, kInfo, QStringLiteral("Créditos"), s.credit);
      if (r.source != r.terminal) GravarINI(sourceFile, kInfo, QStringLiteral("Créditos"), QStringLiteral("-"));
    }
  } catch (const DatabaseError&) {
    return refuse(QStringLiteral("MsgBox37"));
  }
  // 14. - 16.
  if (!link_.canSend(r.terminal)) return refuse(QStringLiteral("MsgBox44"));
  link_.send(r.terminal, session_message::release(link_.identityHeader(), message));
  const TerminalGridModel& grid = link_.grid();
  const QString terminalName = grid.cell(r.terminal, TerminalGridModel::Name);
  QString customer;
  // The customer is looked up again by the sent code for the activity line. A failed lookup falls
  // back to the line that names the code.
  try {
    const auto links =
        db_.query(QStringLiteral("Select Nome from Links Where Codigo_Acesso=? Order By Codigo_Acesso"), {message.code});
    if (!links.empty()) customer = links.front().text(QStringLiteral("Nome"));
  } catch (const DatabaseError&) {
  }
  if (customer.isEmpty()) activity(text("String71") + message.code + text("String61_2") + terminalName);
  else activity(text("String72") + customer + text("String61_2") + terminalName);
  return Outcome::Sent;
}

// Uses the terminal's current service and Check::Release, so the code-in-use, credit and
// waiting-list steps all apply. The message carries no package fragment and no transfer data.
SessionControl::Outcome SessionControl::Reconectar_Codigo(int t, const QString& typed) {
  if (!link_.terminals().valid(t)) return Outcome::Refused;
  Outcome outcome;
  std::optional<Plan> plan;
  try {
    plan = checkRelease(typed, link_.terminals().record(t).Servico, Check::Release, &outcome);
  } catch (const DatabaseError&) {
    return refuse(QStringLiteral("MsgBox37"));
  }
  if (!plan) return outcome;
  if (!link_.canSend(t)) return refuse(QStringLiteral("MsgBox44"));
  link_.send(t, session_message::reconnect(link_.identityHeader(), plan->code, plan->blockedHours, plan->debtReleased,
                                           plan->blockedBlock));
  return Outcome::Sent;
}

SessionControl::Outcome SessionControl::reconnectButton(int t, const QString& typed) {
  TerminalTable& table = link_.terminals();
  if (!table.valid(t)) return Outcome::Refused;
  const TerminalRecord& r = table.record(t);
  const QString named = QStringLiteral(" ( ") + r.Identificacao + QStringLiteral(" )");
  if (r.sessionRuns(table.texts())) {
    // Told through prompt_ directly, with no icon, unlike the refusals that go through refuse().
    prompt_.tell(PromptMessage(kSection, QStringLiteral("MsgBox56")).thenKey(QStringLiteral("MsgBox60_2")).withTitle(kTitle));
    return Outcome::Refused;
  }
  if (!r.linkIsUp(table.texts()) || !link_.canSend(t)) return refuse(QStringLiteral("MsgBox55_Reconectar"), named);
  // The use this terminal lost, still open: only its own code takes it up again.
  const QString lost = LerINI(link_.terminalFiles().fileOf(r.Identificacao), kInfo, QStringLiteral("Codigo")).trimmed();
  const QString code = access_code::padded(typed.trimmed());
  // Blocks only when the terminal file still names a different code (compared case-insensitively)
  // and Log still has an open 'S' row for that code. An empty typed code skips this test, and
  // Reconectar_Codigo then refuses it with MsgBox47.
  if (!noCode(lost) && !typed.trimmed().isEmpty() && lost.compare(code, Qt::CaseInsensitive) != 0) {
    try {
      if (db_.scalar(QStringLiteral("Select Count(*) From Log Where Status='S' AND Codigo_Acesso=?"), {lost}).toInt() > 0)
        return refuse(QStringLiteral("MsgBox54_Reconectar"), named);
    } catch (const DatabaseError&) {
      return refuse(QStringLiteral("MsgBox37"));
    }
  }
  return Reconectar_Codigo(t, typed);
}

// Sends without checking validity or canSend. For an invalid index the activity line names no
// terminal.
void SessionControl::Enviar_Pausar(int t, bool pause, bool all) {
  link_.send(t, session_message::pause(link_.identityHeader(), pause, all));
  const QString name = link_.terminals().valid(t) ? link_.terminals().record(t).Identificacao : QString();
  activity(text(pause ? "String76" : "String77") + name);
}

bool SessionControl::pauseButton(int t, bool resumeAll) {
  TerminalTable& table = link_.terminals();
  // For a single terminal the pause state is toggled and the previous state returned; example:
  // Pausado 1 sends pause=false and returns true. For all terminals, a resume goes to every paused
  // running session without checking canSend, while a pause goes only where canSend holds.
  if (t >= 0) {
    if (!table.valid(t)) return false;
    const bool paused = table.record(t).Pausado != 0;
    Enviar_Pausar(t, !paused);
    return paused;
  }
  const StateTexts& s = table.texts();
  for (int i = 0; i < table.count(); ++i) {
    const TerminalRecord& r = table.record(i);
    if (!r.sessionRuns(s)) continue;
    if (resumeAll && r.Pausado) Enviar_Pausar(i, false, true);
    else if (!resumeAll && !r.Pausado && link_.canSend(i)) Enviar_Pausar(i, true, true);
  }
  return !resumeAll;
}

void SessionControl::Desconectar(int t, int transferByte, bool all) {
  TerminalTable& table = link_.terminals();
  if (!table.valid(t)) return;
  // Captured before the send; the Log row below is closed here only when the station could not be
  // reached and this is no transfer.
  const bool stationCloses = link_.canSend(t);
  link_.send(t, session_message::disconnect(link_.currency(), link_.datePattern(), transferByte, all));
  const QString code = table.record(t).Codigo;
  // A transfer keeps the session's Log row open: the use goes on at the target terminal. A
  // station that got the message completes and closes the row itself (its time and amount):
  // closing it here first would refuse that completion. One that cannot be reached has its row
  // closed here (and a station that never answers, by Liberar_Codigos_Presos).
  if (!noCode(code)) {
    try {
      Transaction tx(db_);
      if (transferByte == 0 && !stationCloses)
        db_.exec(QStringLiteral("UPDATE Log SET Status='N' WHERE Codigo_Acesso=?"), {code});
      // The code's in-use mark is cleared in every case, including transfers.
      db_.exec(QStringLiteral("UPDATE Codigo_Acesso SET Status='N' WHERE Codigo_Acesso=?"), {code});
      tx.commit();
    } catch (const DatabaseError&) {
    }
  }
  if (link_.grid().cell(t, TerminalGridModel::Code) != QStringLiteral("-"))
    activity(text("String78") + table.record(t).Identificacao);
}

bool SessionControl::disconnectButton(int t) {
  TerminalTable& table = link_.terminals();
  if (!table.valid(t)) return false;
  const TerminalRecord& r = table.record(t);
  // Refused only when no session runs and Online is not 255.
  if (!r.sessionRuns(table.texts()) && r.Online != 255) {
    prompt_.tell(PromptMessage(kSection, QStringLiteral("MsgBox56")).thenKey(QStringLiteral("MsgBox58_2")).withTitle(kTitle));
    return false;
  }
  Desconectar(t, 0);
  return true;
}

void SessionControl::disconnectAll() {
  TerminalTable& table = link_.terminals();
  for (int t = 0; t < table.count(); ++t)
    if (table.record(t).sessionRuns(table.texts()) || table.record(t).Online == 255) Desconectar(t, 0, true);
}

void SessionControl::Restaurar_Conexao_Codigo(const QString& code) {
  Transaction tx(db_);
  db_.exec(QStringLiteral("UPDATE Log SET Status='N' WHERE Codigo_Acesso=?"), {code});
  db_.exec(QStringLiteral("UPDATE Codigo_Acesso SET Status='N' WHERE Codigo_Acesso=?"), {code});
  tx.commit();
}

void SessionControl::Liberar_Codigos_Presos() {
  // Skipped entirely while a backup or restore runs, and tried again on the next housekeeping
  // round.
  if (maintenanceRunning_ && maintenanceRunning_()) return;
  QStringList marks;
  Params codes;
  const TerminalTable& table = link_.terminals();
  for (int t = 0; t < table.count(); ++t) {
    const QString& code = table.record(t).Codigo;
    if (noCode(code)) continue;
    marks << QStringLiteral("?");
    codes.push_back(code);
  }
  // With no codes in the room, a single "0" placeholder keeps NOT IN from being empty, which is
  // invalid SQL. Example: codes A and B give " AND Codigo_Acesso NOT IN (?,?)".
  if (codes.empty()) {
    marks << QStringLiteral("?");
    codes.push_back(QStringLiteral("0"));
  }
  const QString condition = QStringLiteral(" AND Codigo_Acesso NOT IN (") + marks.join(u',') + u')';
  try {
    Transaction tx(db_);
    db_.exec(QStringLiteral("UPDATE Log SET Status='N' WHERE Status='S'") + condition, codes);
    db_.exec(QStringLiteral("UPDATE Codigo_Acesso SET Status='N' WHERE Status='S'") + condition, codes);
    tx.commit();
  } catch (const DatabaseError&) {
  }
}

int SessionControl::Selecionar_Primeiro_Micro_Disponivel() {
  TerminalGridModel& grid = link_.grid();
  const StateTexts& s = link_.terminals().texts();
  // Reads the grid's text cells and compares them with the state texts; it does not read the
  // terminal records. The grid row index is what gets returned.
  for (int row = 0; row < grid.rowCount(); ++row)
    if (grid.cell(row, TerminalGridModel::Link) == s.linkUp && grid.cell(row, TerminalGridModel::Status) == s.noSession) {
      grid.Localizar_Terminal(grid.cell(row, TerminalGridModel::Name));
      return row;
    }
  return -1;
}

bool SessionControl::Especificar_Cobranca(const QString& typed, bool prepaid) {
  const QString code = access_code::padded(typed.trimmed());
  QString type;
  try {
    type = db_.scalar(QStringLiteral("Select Tipo_Codigo From Codigo_Acesso Where Codigo_Acesso=?"), {code}).toString();
  } catch (const DatabaseError&) {
    return false;
  }
  const bool isPrepaid = type.compare(QStringLiteral("E"), Qt::CaseInsensitive) == 0;
  // Returns true when the code is unknown (empty type), when its type already matches, or when no
  // callback is wired. Example: type "I" with prepaid true is a mismatch, so the callback decides.
  if (type.isEmpty() || isPrepaid == prepaid || !typeChange_) return true;
  return typeChange_(code);
}
