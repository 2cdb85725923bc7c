/*
 * Shows two switches in the main window: the waiting list on or off, and the restriction to
 * released customers with its list. showStates reads both switches back from the store. It runs at
 * construction, after each switch, after the queue dialog closes and when the session clock
 * reports a new waiting count. The released list is rebuilt on the clock's
 * releasedCustomersChanged signal and after each add, remove or restriction change. Database
 * failures are reported to the operator, except during the signal-driven rebuild, where they are
 * ignored.
 */
#include "ui/waiting_list/waiting_list_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "charging/access_codes/code_text.h"
#include "sessions/released_customers.h"
#include "sessions/session_clock.h"
#include "sessions/waiting_list.h"
#include "sessions/waiting_list_head.h"
#include "station_link/server.h"
#include "station_link/station_sessions.h"
#include "store/database/database.h"
#include "store/operators/operator_session.h"
#include "ui/codes/code_widgets.h"
#include "ui/waiting_list/waiting_list_dialog.h"

namespace {
// The right to release customers in advance.
constexpr int kReleaseInAdvance = 50;
}  // namespace

// service may be empty; serveHead then passes an empty service.
WaitingListPanel::WaitingListPanel(Server& server, std::function<QString()> service, QWidget* parent)
    : QGroupBox(parent), server_(server), service_(std::move(service)) {
  setObjectName(QStringLiteral("fralista_espera"));
  auto* layout = new QVBoxLayout(this);
  auto* queueRow = new QHBoxLayout;
  layout->addLayout(queueRow);
  OperatorPrompt& prompt = server_.prompt();
  waitingOn_ = code_widgets::check(this, queueRow, "chklista_espera");
  manage_ = widgets::button(this, queueRow, "cmdgerenciar", code_widgets::guarded(prompt, this, &WaitingListPanel::openQueue));
  serve_ = widgets::button(this, queueRow, "cmdprimeiro_fila", code_widgets::guarded(prompt, this, &WaitingListPanel::serveHead));

  auto* releasedRow = new QHBoxLayout;
  layout->addLayout(releasedRow);
  restricted_ = code_widgets::check(this, releasedRow, "chkbloquear_conexão");
  auto* caption = new QLabel(this);
  caption->setObjectName(QStringLiteral("lblliberados"));
  releasedRow->addWidget(caption);
  released_ = new QComboBox(this);
  released_->setObjectName(QStringLiteral("cmbclientes_liberados"));
  released_->setMinimumContentsLength(14);
  releasedRow->addWidget(released_, 1);
  remove_ = widgets::button(this, releasedRow, "cmdremover_liberado",
                            code_widgets::guarded(prompt, this, &WaitingListPanel::removeReleased));
  auto* addRow = new QHBoxLayout;
  layout->addLayout(addRow);
  entry_ = new QLineEdit(this);
  entry_->setObjectName(QStringLiteral("txtliberar"));
  addRow->addWidget(entry_, 1);
  widgets::button(this, addRow, "cmdadicionar_liberado", code_widgets::guarded(prompt, this, &WaitingListPanel::addReleased));

  // Only clicked is connected, not toggled, so the setChecked calls in showStates do not switch
  // anything again.
  connect(waitingOn_, &QCheckBox::clicked, this, [this](bool on) { switchWaitingList(on); });
  connect(restricted_, &QCheckBox::clicked, this, [this](bool on) { switchRestriction(on); });
  SessionClock& clock = server_.sessions().sessionClock();
  connect(&clock, &SessionClock::releasedCustomersChanged, this, [this] {
    // A failure here raises no prompt. The combo was cleared before the read failed, so it is left
    // empty.
    try {
      Listar_Autorizados();
    } catch (const DatabaseError&) {
    }
  });
  connect(&clock, &SessionClock::waitingCountChanged, this, [this] { showStates(); });
  showStates();
  try {
    Listar_Autorizados();
  } catch (const DatabaseError& e) {
    code_widgets::tellDatabaseFailure(prompt, e);
  }
}

void WaitingListPanel::showStates() {
  const bool on = WaitingList(server_.database(), server_.settings(), server_.prompt()).active();
  waitingOn_->setChecked(on);
  manage_->setEnabled(on);
  serve_->setEnabled(on);
  const bool restricted = ReleasedCustomers(server_.database(), server_.settings(), server_.prompt(), {}).restricted();
  restricted_->setChecked(restricted);
  // The released list, its remove button and its caption are usable only while connections are
  // restricted.
  for (QWidget* w : {static_cast<QWidget*>(released_), static_cast<QWidget*>(remove_), findChild<QWidget*>("lblliberados")})
    w->setEnabled(restricted);
}

void WaitingListPanel::switchWaitingList(bool on) {
  try {
    WaitingList(server_.database(), server_.settings(), server_.prompt()).setActive(on);
  } catch (const DatabaseError& e) {
    code_widgets::tellDatabaseFailure(server_.prompt(), e);
  }
  // This runs even after a failure, so the check box goes back to the state that was stored.
  showStates();
}

void WaitingListPanel::openQueue() {
  WaitingListDialog dialog(server_, this);
  dialog.exec();
  showStates();
}

void WaitingListPanel::serveHead() {
  // The check box holds the state last read, and nothing is served while it is off.
  if (!waitingOn_->isChecked()) return;
  serveWaitingHead(server_.database(), server_.sessions(), server_.sessions().control(), server_.prompt(),
                   service_ ? service_() : QString());
}

void WaitingListPanel::switchRestriction(bool on) {
  try {
    ReleasedCustomers(server_.database(), server_.settings(), server_.prompt(), {}).setRestricted(on);
    // Relisting is inside the try, so its failures are reported too.
    Listar_Autorizados();
  } catch (const DatabaseError& e) {
    code_widgets::tellDatabaseFailure(server_.prompt(), e);
  }
  showStates();
}

void WaitingListPanel::Listar_Autorizados() {
  released_->clear();
  for (const released_customers::Entry& e : released_customers::entries(server_.database()))
    released_->addItem(e.shown(), e.code);
}

// The entry is a customer's name when such a customer exists, else a code.
void WaitingListPanel::addReleased() {
  // A name that matches a customer exactly is added with that customer's nick; any other text is
  // padded and added as a code. The callback gives ReleasedCustomers true when
  // Restrito(kReleaseInAdvance) is false for the operator.
  const QString typed = entry_->text().trimmed();
  if (typed.isEmpty()) return;
  Database& db = server_.database();
  const auto customer = db.query(QStringLiteral("Select Nome,Nick From Clientes Where Nome=?"), {typed});
  OperatorSession& operators = server_.operators();
  ReleasedCustomers list(db, server_.settings(), server_.prompt(), [&operators] { return !operators.Restrito(kReleaseInAdvance); });
  const bool added = customer.empty()
                         ? list.Adicionar_Lista_Autorizado(access_code::padded(typed), QStringLiteral("-"), QStringLiteral("-"))
                         : list.Adicionar_Lista_Autorizado(QStringLiteral("-"), customer.front().text(QStringLiteral("Nome")),
                                                           customer.front().text(QStringLiteral("Nick")));
  // When nothing was added, the text is kept so the operator can correct it.
  if (added) entry_->clear();
  Listar_Autorizados();
}

void WaitingListPanel::removeReleased() {
  const int i = released_->currentIndex();
  if (i < 0) return;
  const QString code = released_->itemData(i).toString();
  // An entry counts as a code when its data is not "-" and its shown text equals that data. For
  // example, text and data "000123" give remove("-", "000123"); otherwise the shown text is
  // removed as a name with code "-".
  const bool isCode = code != QStringLiteral("-") && released_->itemText(i) == code;
  released_customers::remove(server_.database(), isCode ? QStringLiteral("-") : released_->itemText(i),
                             isCode ? code : QStringLiteral("-"));
  Listar_Autorizados();
}
