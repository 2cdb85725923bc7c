#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "sessions/release_checks.h"
#include "sessions/session_messages.h"

class ActivityLog;
class Clock;
class Database;
class Language;
class OperatorPrompt;
class Permissions;
class SessionLink;
class SessionPricing;

// The operator's control of sessions from the counter: releasing a terminal under a code
// (Enviar_Codigo), pause and resume, disconnect, reconnect, and freeing codes left marked in
// use. Each operation sends one message to the station; the terminal record changes when the
// station reports back. Refusals and questions go through the operator prompt (section
// frmprincipal_adm) and leave everything as it was.
class SessionControl {
 public:
  enum class Outcome {
    Sent,        // the message went out
    Refused,     // a refusal was shown, or the operator said no
    SellCredit,  // the operator chose to sell credit: the code sale opens
    QuickCode,   // the operator chose to create a new code: frmcodigo_rapido opens
  };

  struct Release {
    int terminal = -1;
    QString code;     // as typed
    QString service;
    int transfer = 0;  // non-zero: the session comes from `source`
    int source = -1;
  };

  SessionControl(Database& db, SessionLink& link, const Clock& clock, OperatorPrompt& prompt, Permissions& permissions,
                 ActivityLog& activity, const Language& language, const SessionPricing& pricing);

  void setChecks(ReleaseChecks checks) { checks_ = std::move(checks); }
  // Whether a backup or restore of the database runs now (Liberar_Codigos_Presos waits).
  void setMaintenanceRunning(std::function<bool()> running) { maintenanceRunning_ = std::move(running); }

  Outcome Enviar_Codigo(const Release& release);
  // The same with the questions answered by `asked` (a transfer's second half, on a timer,
  // replays what the operator answered when it started).
  Outcome Enviar_Codigo(const Release& release, OperatorPrompt& asked);
  // A transfer's release checked before the source lets its session go: the refusals and
  // questions of the release, nothing sent, nothing written; false when refused.
  bool previewTransfer(const Release& release, OperatorPrompt& asked);
  Outcome Reconectar_Codigo(int terminal, const QString& code);
  // cmdreconectar: refused when a session runs there (MsgBox56), when its station is not
  // connected (MsgBox55_Reconectar) or when the terminal lost another code's use that is still
  // open (MsgBox54_Reconectar, the terminal named); otherwise Reconectar_Codigo.
  Outcome reconnectButton(int terminal, const QString& typedCode);

  void Enviar_Pausar(int terminal, bool pause, bool all = false);
  // cmdpausar: one terminal (its pause state decides), or all (-1) where `resumeAll` comes from
  // the button's tooltip. The result: the button shows the resume picture (imgcontinuar).
  bool pauseButton(int terminal, bool resumeAll);

  void Desconectar(int terminal, int transferByte, bool all = false);
  // cmddesconectar for one terminal: refused (MsgBox56) when no session runs and it is offline.
  bool disconnectButton(int terminal);
  // The same for every terminal with a session or online, without messages.
  void disconnectAll();

  // The code and its open Log rows are no longer in use.
  void Restaurar_Conexao_Codigo(const QString& code);
  // Every code marked in use that runs on no terminal is freed.
  void Liberar_Codigos_Presos();

  // The first terminal whose link is up and on which no session runs; it is selected in the
  // grid. -1 when there is none.
  int Selecionar_Primeiro_Micro_Disponivel();
  bool Codigo_OnLine_Lista(const QString& code) const;
  // Especificar_Cobrança: the code's type made to match the chosen charging (E pre-paid, I
  // post-paid); false when the operator refused the change.
  bool Especificar_Cobranca(const QString& typedCode, bool prepaid);
  // Wired by the owner of Alterar_Tipo_Codigo (the access codes).
  void setTypeChange(std::function<bool(const QString& code)> change) { typeChange_ = std::move(change); }

 private:
  struct Plan {
    QString code, customer;
    int blockedHours = 0;
    bool debtReleased = false;
    QString blockedBlock;
    QString packageFragment;
  };
  enum class Check { Release, Transfer, TransferPreview };
  // Steps 1 to 12 of a release; empty when refused (`outcome` says why). A preview skips the
  // code-in-use step (the source still runs the code) and writes nothing.
  std::optional<Plan> checkRelease(const QString& typed, const QString& service, Check check, Outcome* outcome);
  Outcome refuse(const QString& key, const QString& detail = {});
  void activity(const QString& text);
  QString text(const char* key) const;

  Database& db_;
  SessionLink& link_;
  const Clock& clock_;
  OperatorPrompt& prompt_;
  OperatorPrompt* asked_;  // who answers the questions of the operation running now
  Permissions& permissions_;
  ActivityLog& activity_;
  const Language& language_;
  const SessionPricing& pricing_;
  ReleaseChecks checks_;
  std::function<bool()> maintenanceRunning_;
  std::function<bool(const QString&)> typeChange_;
};
