/*
 * Builds the release strip and turns the operator's choices into session-control calls. The
 * terminal list holds an all-terminals entry at index 0 followed by one entry per terminal record,
 * so list index equals terminal index plus 1; chosenTerminal maps back by name. Picking a grid row
 * or releasing the first free terminal moves the list, which emits terminalChosen for the actions
 * row. A release can first set prepaid or postpaid charging, then sends the code, and for some
 * outcomes triggers the matching codes menu entry.
 */
#include "ui/sessions/session_console.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "charging/access_codes/code_commands.h"
#include "sessions/session_control.h"
#include "sessions/terminal_grid_model.h"
#include "sessions/terminal_table.h"
#include "station_link/server.h"
#include "station_link/station_link.h"
#include "station_link/station_sessions.h"
#include "store/language/language_file.h"
#include "ui/codes/code_windows.h"

namespace {
const QString kSection = QStringLiteral("frmprincipal_adm");

// The services a shop sells time for (section Funcoes).
QStringList serviceNames(const Language& language) {
  QStringList names;
  // These are the four texts String22 to String25 of section Funcoes, in that order; reload falls
  // back to the second of them.
  for (int n : {22, 23, 24, 25}) names << language.text(QStringLiteral("Funcoes"), QStringLiteral("String%1").arg(n));
  return names;
}
}  // namespace

SessionConsole::SessionConsole(Server& server, QTableView& grid, QWidget* parent)
    : QWidget(parent), server_(server), grid_(grid) {
  setObjectName(QStringLiteral("fraconsole"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  // Each label is its widget's buddy, so the label's mnemonic moves focus to that widget.
  auto label = [this, row](const char* name, QWidget* buddy) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setBuddy(buddy);
    row->addWidget(l);
    row->addWidget(buddy);
  };
  terminals_ = new QComboBox(this);
  terminals_->setObjectName(QStringLiteral("cmbterminal"));
  terminals_->setMinimumContentsLength(12);
  services_ = new QComboBox(this);
  services_->setObjectName(QStringLiteral("cmbservi_o"));
  services_->setMinimumContentsLength(10);
  code_ = new QLineEdit(this);
  code_->setObjectName(QStringLiteral("txtcodigo_acesso"));
  code_->setMaxLength(12);
  code_->setMinimumWidth(120);
  label("lblterminal", terminals_);
  label("lblservico", services_);
  label("lblcodigo", code_);
  connect_ = new QPushButton(this);
  connect_->setObjectName(QStringLiteral("cmdconecta_codigo"));
  connect_->setDefault(true);
  releaseFree_ = new QPushButton(this);
  releaseFree_->setObjectName(QStringLiteral("cmdliberar_conexao"));
  releaseFree_->setShortcut(QKeySequence(Qt::Key_F5));
  row->addWidget(connect_);
  row->addWidget(releaseFree_);
  row->addSpacing(12);
  chooseCharging_ = new QCheckBox(this);
  chooseCharging_->setObjectName(QStringLiteral("chkespecificar_cobrança"));
  prepaid_ = new QRadioButton(this);
  prepaid_->setObjectName(QStringLiteral("optpre_pago"));
  prepaid_->setChecked(true);
  postpaid_ = new QRadioButton(this);
  postpaid_->setObjectName(QStringLiteral("optpos_pago"));
  // Prepaid starts checked, but both choices stay disabled until the charging box is ticked.
  prepaid_->setEnabled(false);
  postpaid_->setEnabled(false);
  row->addWidget(chooseCharging_);
  row->addWidget(prepaid_);
  row->addWidget(postpaid_);
  row->addStretch(1);

  connect(chooseCharging_, &QCheckBox::toggled, this, [this](bool on) {
    prepaid_->setEnabled(on);
    postpaid_->setEnabled(on);
  });
  connect(connect_, &QPushButton::clicked, this, &SessionConsole::connectCode);
  connect(code_, &QLineEdit::returnPressed, this, &SessionConsole::connectCode);
  connect(releaseFree_, &QPushButton::clicked, this, &SessionConsole::releaseFirstFree);
  // This emits the index found by name, not the list index, so listeners get -1 for the
  // all-terminals entry.
  connect(terminals_, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT terminalChosen(chosenTerminal()); });
  // A row picked in the grid is the terminal the operator works on.
  connect(grid_.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { choose(current.row()); });
  connect(&server_.stationLink(), &StationLink::terminalsReloaded, this, &SessionConsole::reload);
  connect(&server_, &Server::languageChanged, this, &SessionConsole::reload);
  reload();
}

void SessionConsole::reload() {
  const int chosen = chosenTerminal();
  // Signals are blocked while the list is rebuilt, so clearing and refilling emit no
  // terminalChosen, and none is emitted afterwards either.
  const QSignalBlocker block(terminals_);
  terminals_->clear();
  const TerminalTable& table = server_.stationLink().terminals();
  terminals_->addItem(server_.language().text(kSection, QStringLiteral("String3")));
  for (int t = 0; t < table.count(); ++t) terminals_->addItem(table.record(t).Identificacao);
  // The old choice is kept by index when that index still exists. For example, terminal 3 in a
  // table of 5 returns to list index 4, while in a table shrunk to 3 it falls back to the
  // all-terminals entry.
  terminals_->setCurrentIndex(chosen >= 0 && chosen < table.count() ? chosen + 1 : 0);
  const QString service = services_->currentText();
  services_->clear();
  services_->addItems(serviceNames(server_.language()));
  const int kept = services_->findText(service);
  // The service is kept by its text; if the new language has no such text, the second service is
  // chosen.
  services_->setCurrentIndex(kept >= 0 ? kept : 1);
}

int SessionConsole::chosenTerminal() const {
  return allTerminalsChosen() ? -1 : server_.stationLink().terminals().indexOfName(terminals_->currentText());
}
// Index 0 and an empty list (index -1) both count as all terminals.
bool SessionConsole::allTerminalsChosen() const { return terminals_->currentIndex() <= 0; }
QString SessionConsole::typedCode() const { return code_->text().trimmed(); }

void SessionConsole::choose(int terminal) {
  // Grid row n selects list entry n + 1; rows beyond the list are ignored.
  if (terminal >= 0 && terminal + 1 < terminals_->count()) terminals_->setCurrentIndex(terminal + 1);
}

void SessionConsole::connectCode() {
  const int t = chosenTerminal();
  // Without a single terminal nothing is sent, and focus returns to the code field.
  if (t < 0) {
    code_->setFocus();
    return;
  }
  release(t);
}

void SessionConsole::releaseFirstFree() {
  // A negative result means there is no free terminal; nothing is chosen or sent.
  const int t = server_.sessions().control().Selecionar_Primeiro_Micro_Disponivel();
  if (t < 0) return;
  choose(t);
  release(t);
}

void SessionConsole::release(int t) {
  SessionControl& control = server_.sessions().control();
  // Charging is set only when the box is ticked and a code is typed. The type-change callback is
  // installed before Especificar_Cobranca is asked, and a refusal stops the release before any
  // code is sent.
  if (chooseCharging_->isChecked() && !typedCode().isEmpty()) {
    control.setTypeChange([this](const QString& code) { return codes::Alterar_Tipo_Codigo(codeContext(server_), code); });
    if (!control.Especificar_Cobranca(typedCode(), prepaid_->isChecked())) return;
  }
  const auto outcome = control.Enviar_Codigo({t, typedCode(), services_->currentText()});
  // The field is cleared only when the code was sent; any other outcome leaves it for correction.
  if (outcome == SessionControl::Outcome::Sent) code_->clear();
  else code_->setFocus();
  afterOutcome(int(outcome));
}

void SessionConsole::afterOutcome(int outcome) {
  // The code sale and the quick code open from the codes' menu entries.
  const char* entry = outcome == int(SessionControl::Outcome::SellCredit) ? "mnuvenda_codigos"
                      : outcome == int(SessionControl::Outcome::QuickCode) ? "mnucodigo_rapido"
                                                                             : nullptr;
  if (!entry) return;
  QWidget* top = window();
  // The entry is looked up anywhere in the top window and triggered only while enabled; a disabled
  // entry is left alone.
  if (auto* action = top->findChild<QAction*>(QString::fromLatin1(entry)); action && action->isEnabled()) action->trigger();
}
