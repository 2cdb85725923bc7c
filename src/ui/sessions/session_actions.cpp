/*
 * Builds the row of session command buttons and keeps their enabled states and the pause button's
 * look in step with the terminal chosen in the console. follow runs again when the console's
 * choice changes, when the station link reports a change on the chosen terminal, and when a
 * transfer finishes. Each command reads the console's current choice and passes it to the session
 * control or to the transfer. showsResume_ remembers whether the pause button shows pause or
 * resume, so a language change or the all-terminals case can redraw it. The transfer's notice
 * callback is installed in the constructor and removed in the destructor.
 */
#include "ui/sessions/session_actions.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QStyle>

#include "sessions/session_control.h"
#include "sessions/session_transfer.h"
#include "sessions/terminal_table.h"
#include "station_link/server.h"
#include "station_link/station_link.h"
#include "station_link/station_sessions.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"
#include "ui/notice_box.h"
#include "ui/sessions/session_console.h"

namespace {
const QString kSection = QStringLiteral("frmprincipal_adm");
}  // namespace

SessionActions::SessionActions(Server& server, SessionConsole& console, QWidget* parent)
    : QWidget(parent), server_(server), console_(console) {
  setObjectName(QStringLiteral("fraacoes"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto button = [this, row](const char* name, Qt::Key key, QStyle::StandardPixmap icon) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(style()->standardIcon(icon));
    // Key_unknown marks a button with no shortcut; here that is only the restore button.
    if (key != Qt::Key_unknown) b->setShortcut(QKeySequence(key));
    row->addWidget(b);
    return b;
  };
  pause_ = button("cmdpausar", Qt::Key_F6, QStyle::SP_MediaPause);
  reconnect_ = button("cmdreconectar", Qt::Key_F7, QStyle::SP_BrowserReload);
  disconnect_ = button("cmddesconectar", Qt::Key_F8, QStyle::SP_MediaStop);
  transfer_ = button("cmdtransferir", Qt::Key_F9, QStyle::SP_ArrowRight);
  // The stretch pushes the restore button to the far end of the row.
  row->addStretch(1);
  restore_ = button("cmdrestaurar_comunica_o", Qt::Key_unknown, QStyle::SP_DialogResetButton);

  connect(pause_, &QPushButton::clicked, this, &SessionActions::pause);
  connect(disconnect_, &QPushButton::clicked, this, &SessionActions::disconnect);
  connect(reconnect_, &QPushButton::clicked, this, &SessionActions::reconnect);
  connect(transfer_, &QPushButton::clicked, this, &SessionActions::transfer);
  connect(restore_, &QPushButton::clicked, this, [this] { server_.stationLink().restoreCommunication(); });
  connect(&console_, &SessionConsole::terminalChosen, this, &SessionActions::follow);
  connect(&server_.stationLink(), &StationLink::terminalChanged, this, [this](int t) {
    if (t == console_.chosenTerminal()) follow();
  });
  // Redrawing with the current state only refreshes the tooltip text in the new language.
  connect(&server_, &Server::languageChanged, this, [this] { showResume(showsResume_); });
  // A transfer ends on a timer: its outcome is shown without holding the window.
  server_.sessions().transfer().setNotice([this](const PromptMessage& m) { openNotice(this, server_.language(), m); });
  connect(&server_.sessions().transfer(), &SessionTransfer::finished, this, &SessionActions::follow);
  follow();
}

// Clears the notice callback, which captures this, so a transfer that ends after the widget is
// gone cannot reach it.
SessionActions::~SessionActions() { server_.sessions().transfer().setNotice({}); }

void SessionActions::showResume(bool resume) {
  showsResume_ = resume;
  pause_->setIcon(style()->standardIcon(resume ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
  pause_->setToolTip(server_.language().text(kSection, resume ? QStringLiteral("imgcontinuarToolTipText")
                                                              : QStringLiteral("imgpausarToolTipText")));
}

void SessionActions::follow() {
  // With all terminals chosen, pause and disconnect act on every terminal, while reconnect and
  // transfer need a single one; the pause picture keeps its last state.
  if (console_.allTerminalsChosen()) {
    for (QPushButton* b : {pause_, disconnect_}) b->setEnabled(true);
    reconnect_->setEnabled(false);
    transfer_->setEnabled(false);
    showResume(showsResume_);
    return;
  }
  const TerminalTable& table = server_.stationLink().terminals();
  const int t = console_.chosenTerminal();
  // When no terminal is chosen, an empty identification is passed, and the buttons follow whatever
  // Info_terminal returns for it.
  const TerminalInfo info = table.Info_terminal(t >= 0 ? table.record(t).Identificacao : QString());
  // A station on a special screen cannot be paused (String52) or disconnected (String57).
  const QString program = t >= 0 ? table.record(t).Programa : QString();
  pause_->setEnabled(info.sessionButtonsEnabled && program != table.texts().specialScreen1);
  disconnect_->setEnabled(info.terminal >= 0 && program != table.texts().specialScreen2);
  reconnect_->setEnabled(info.terminal >= 0 && info.connectEnabled);
  // Transfer stays off while a transfer runs; the finished signal runs follow again, which turns
  // it back on.
  transfer_->setEnabled(info.sessionButtonsEnabled && !server_.sessions().transfer().running());
  showResume(info.showResume);
}

void SessionActions::pause() {
  SessionControl& control = server_.sessions().control();
  if (console_.allTerminalsChosen()) {
    // The current picture is passed so the control can flip it; -1 matches chosenTerminal's value
    // for the all-terminals entry.
    showResume(control.pauseButton(-1, showsResume_));
    return;
  }
  const int t = console_.chosenTerminal();
  // A single terminal passes false, and the returned flag sets the picture.
  if (t >= 0) showResume(control.pauseButton(t, false));
}

void SessionActions::disconnect() {
  SessionControl& control = server_.sessions().control();
  if (console_.allTerminalsChosen()) control.disconnectAll();
  else if (console_.chosenTerminal() >= 0) control.disconnectButton(console_.chosenTerminal());
}

void SessionActions::reconnect() {
  const int t = console_.chosenTerminal();
  // The typed code is trimmed and goes with the reconnect; an empty field sends an empty string.
  if (t >= 0) server_.sessions().control().reconnectButton(t, console_.typedCode());
}

void SessionActions::transfer() {
  const int source = console_.chosenTerminal();
  const TerminalTable& table = server_.stationLink().terminals();
  if (source < 0) return;
  QStringList targets;
  // Targets are the other terminals whose link is up and that run no session, listed by
  // identification.
  for (int t = 0; t < table.count(); ++t)
    if (t != source && !table.record(t).sessionRuns(table.texts()) && table.record(t).linkIsUp(table.texts()))
      targets << table.record(t).Identificacao;
  const Language& language = server_.language();
  bool ok = false;
  const QString target = QInputDialog::getItem(this, language.text(kSection, QStringLiteral("String121")) +
                                                         table.record(source).Identificacao,
                                               language.text(kSection, QStringLiteral("String122")), targets, 0, false, &ok);
  // A cancel, or an empty list that yields an empty choice, stops here.
  if (!ok || target.isEmpty()) return;
  // The chosen name is mapped back to an index. The button is disabled at once, so no second
  // transfer can start before follow enables it again on finished.
  if (server_.sessions().transfer().start(source, table.indexOfName(target))) transfer_->setEnabled(false);
}
