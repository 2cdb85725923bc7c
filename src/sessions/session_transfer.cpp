/*
 * Moves a running session between terminals as timer-driven steps. start checks both terminals,
 * previews the release through SessionControl while recording the operator's answers, then clears
 * the source's stored duration and asks the station for it. poll runs every 50 ms and first waits
 * for a numeric duration in the source's file, or for the deadline. It then disconnects the source
 * and waits for the source's grid code cell to show "-". Finally it releases the code on the
 * target, replaying the recorded answers. Every ending passes through done, which resets the step
 * and emits finished.
 */
#include "sessions/session_transfer.h"

#include "sessions/replayed_answers.h"
#include "sessions/session_control.h"
#include "sessions/session_link.h"
#include "sessions/session_messages.h"
#include "sessions/terminal_files.h"
#include "sessions/terminal_grid_model.h"
#include "sessions/terminal_table.h"
#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/prompt/operator_prompt.h"

namespace {
const QString kSection = QStringLiteral("frmprincipal_adm");
const QString kInfo = QStringLiteral("Info");
const QString kDuration = QStringLiteral("Duração");

// "hh:mm:ss" as seconds; empty when it is no time.
QString secondsOf(const QString& time) {
  // For example, "01:02:03" becomes ((1*60)+2)*60+3 = 3723. Anything other than three non-negative
  // integer parts, such as "hh:mm", gives empty.
  const QStringList parts = time.trimmed().split(u':');
  if (parts.size() != 3) return {};
  qint64 total = 0;
  for (const QString& p : parts) {
    bool ok = false;
    const int v = p.toInt(&ok);
    if (!ok || v < 0) return {};
    total = total * 60 + v;
  }
  return QString::number(total);
}
}  // namespace

SessionTransfer::SessionTransfer(SessionLink& link, SessionControl& control, const Clock& clock, OperatorPrompt& prompt,
                                 QObject* parent)
    : QObject(parent), link_(link), control_(control), clock_(clock), prompt_(prompt) {
  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, &SessionTransfer::poll);
}

QString SessionTransfer::sourceFile() const {
  return link_.terminalFiles().fileOf(link_.terminals().record(source_).Identificacao);
}

bool SessionTransfer::start(int source, int target, bool atCounter) {
  TerminalTable& table = link_.terminals();
  const StateTexts& s = table.texts();
  // Only one transfer may run at a time, and a terminal cannot be moved onto itself.
  if (running() || !table.valid(source) || !table.valid(target) || source == target) return false;
  // When a station asked for the transfer, questions are answered from an empty answer set, and
  // messages go through tell rather than the counter prompt.
  ReplayedPrompt nobodyAsked({}, [this](const PromptMessage& m) { tell(m); });
  OperatorPrompt& asked = atCounter ? prompt_ : nobodyAsked;
  // refuse always returns false, so each check can simply return its result.
  auto refuse = [&asked](const QString& key, const QString& continuation, const QString& name = {}) {
    PromptMessage m(kSection, key);
    m.thenKey(continuation);
    if (!name.isEmpty()) m.thenText(name);
    asked.tell(m.withTitle(QStringLiteral("MsgBox1_5")).withIcon(PromptIcon::Warning));
    return false;
  };
  const TerminalRecord& from = table.record(source);
  if (!from.sessionRuns(s) || from.Programa == s.specialScreen1)
    return refuse(QStringLiteral("MsgBox56"), QStringLiteral("MsgBox58_2"));
  // The target is checked before the source lets its session go.
  const TerminalRecord& to = table.record(target);
  if (to.sessionRuns(s) || !link_.canSend(target))
    return refuse(QStringLiteral("MsgBox68"), QStringLiteral("MsgBox68_2"), to.Identificacao);
  // The release's refusals and questions now, while the source still runs the session.
  SessionControl::Release release;
  release.terminal = target;
  release.code = from.Codigo;
  release.service = from.Servico;
  release.transfer = 1;
  release.source = source;
  RecordingPrompt recording(asked);
  // The recording prompt keeps every answer given during the preview; releaseOnTarget later
  // replays them without asking.
  if (!control_.previewTransfer(release, recording)) return false;
  answers_ = recording.answers();
  source_ = source;
  target_ = target;
  // The source's last reported "hh:mm:ss", in seconds, is used if the station stays silent; for
  // example, "00:10:00" gives "600".
  fallbackDuration_ = secondsOf(from.Duracao);
  // The station's answer (<HTerminal>) writes the duration into the source's file.
  link_.terminalFiles().writeInfo(from.Identificacao, kDuration, QString());
  link_.send(source, session_message::askDuration(link_.identityHeader()));
  step_ = Step::WaitingDuration;
  deadline_ = clock_.monotonicMs() + kDurationLimitMs;
  poll_.start();
  return true;
}

void SessionTransfer::poll() {
  // The deadline is checked once per tick and serves whichever step is active.
  const bool late = clock_.monotonicMs() >= deadline_;
  if (step_ == Step::WaitingDuration) {
    // The station answers in seconds; the file's own saves write "hh:mm" and do not count.
    const QString answer = LerINI(sourceFile(), kInfo, kDuration).trimmed();
    bool answered = false;
    // Only a whole number counts as an answer; the file's own "hh:mm" saves fail this parse.
    answer.toLongLong(&answered);
    if (!answered && !late) return;
    // A silent source: its last reported duration stands in; without one, nothing moves.
    duration_ = answered ? answer : fallbackDuration_;
    if (duration_.isEmpty()) return fail(QStringLiteral("MsgBox49"));
    // The seconds are written into the source's file, which the release reads from later.
    link_.terminalFiles().writeInfo(link_.terminals().record(source_).Identificacao, kDuration, duration_);
    disconnectSource();
  } else if (step_ == Step::WaitingRelease) {
    // The source's row is free once its grid code cell reads "-", meaning its session has ended.
    const bool free = link_.grid().cell(source_, TerminalGridModel::Code) == QStringLiteral("-");
    if (free) releaseOnTarget();
    else if (late) fail(QStringLiteral("MsgBox69"));
  }
}

void SessionTransfer::disconnectSource() {
  control_.Desconectar(source_, 1);
  step_ = Step::WaitingRelease;
  deadline_ = clock_.monotonicMs() + kReleaseLimitMs;
}

void SessionTransfer::releaseOnTarget() {
  poll_.stop();
  const QString file = sourceFile();
  // The seconds are written again just before the release reads the file, since saves in between
  // may have put "hh:mm" under the same key.
  link_.terminalFiles().writeInfo(link_.terminals().record(source_).Identificacao, kDuration, duration_);
  SessionControl::Release r;
  r.terminal = target_;
  // The code and service come from the source's file, not from its table record.
  r.code = LerINI(file, kInfo, QStringLiteral("Codigo"));
  r.service = LerINI(file, kInfo, QStringLiteral("Serviço"));
  r.transfer = 1;
  r.source = source_;
  ReplayedPrompt replayed(answers_, [this](const PromptMessage& m) { tell(m); });
  // Only Outcome::Sent counts as a move; any other outcome tells the operator and finishes false.
  const bool moved = control_.Enviar_Codigo(r, replayed) == SessionControl::Outcome::Sent;
  if (!moved) tell(PromptMessage(kSection, QStringLiteral("MsgBox69")).withTitle(QStringLiteral("MsgBox1_5")));
  done(moved);
}

void SessionTransfer::fail(const QString& key) {
  poll_.stop();
  tell(PromptMessage(kSection, key).withTitle(QStringLiteral("MsgBox1_5")));
  done(false);
}

void SessionTransfer::tell(PromptMessage message) {
  message.withIcon(PromptIcon::Warning);
  // A notice set through setNotice takes precedence over the operator prompt.
  if (notice_) notice_(message);
  else prompt_.tell(message);
}

void SessionTransfer::done(bool moved) {
  // The step is reset before emitting, so handlers of finished see running() false and may start a
  // new transfer.
  step_ = Step::Idle;
  Q_EMIT finished(moved);
}
