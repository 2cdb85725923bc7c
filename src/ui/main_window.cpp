/*
 * Builds the operator's main window over the server core: a menu bar, the terminal grid and a side
 * column (terminating sessions, waiting list, finished connections) in a splitter, the session
 * console and its actions above them, and a status line. The constructor's order matters:
 * buildGrids sets console_ and finished_, which installSessionCommands uses, and buildStatusLine
 * creates the labels that translate writes into. Terminal counts reach showCounters from the
 * station link's signals and from the session clock. The last counts are kept in running_, idle_
 * and down_ so that a change of language can redraw them. A one-second timer refreshes the date
 * and time until closeEvent stops it and shuts the server down.
 */
#include "ui/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "station_link/server.h"
#include "station_link/station_link.h"
#include "ui/stations/terminal_grid_view.h"
#include "store/prompt/operator_prompt.h"
#include "sessions/terminal_table.h"
#include "ui/database/backup_dialog.h"
#include "ui/database/backup_windows.h"
#include "ui/database/large_database_warning.h"
#include "ui/database/optimize_dialog.h"
#include "ui/settings/general_settings_dialog.h"
#include "ui/stations/stations_dialog.h"
#include "ui/stations/terminal_row_menu.h"
#include "ui/translate_window.h"
#include "ui/notice_box.h"
#include "charging/auto_recharge/recharge_runner.h"
#include "sessions/finished_connections.h"
#include "sessions/session_clock.h"
#include "station_link/station_sessions.h"
#include "ui/sessions/session_actions.h"
#include "ui/sessions/session_console.h"
#include "ui/sessions/sessions_menu.h"
#include "ui/sessions/terminating_panel.h"
#include "ui/waiting_list/waiting_list_panel.h"
#include <QAction>

namespace {
const QString kSection = QStringLiteral("frmprincipal_adm");
constexpr int kProgramColumn = 11;  // a program title may be long: a fixed width, the rest elided
constexpr int kProgramWidth = 160;

// A read-only table that selects one whole row at a time, with columns sized to their contents;
// callers then adjust it, as buildGrids does for finished_ and fitTerminalColumns does for the
// terminal grid.
QTableView* grid(const QString& name, QAbstractItemModel* model, QWidget* parent) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setAlternatingRowColors(true);
  view->verticalHeader()->hide();
  view->horizontalHeader()->setHighlightSections(false);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return view;
}
}  // namespace

// translate must run after buildStatusLine, because showCounters and showDateTime write into
// counters_ and dateTime_, which are null until that call.
MainWindow::MainWindow(Server& server, QWidget* parent) : QMainWindow(parent), server_(server) {
  setObjectName(kSection);
  resize(1280, 720);
  buildMenus();
  buildGrids();
  installSessionCommands();
  buildStatusLine();
  translate();
  connect(&server_, &Server::languageChanged, this, &MainWindow::translate);
  connect(&server_.stationLink(), &StationLink::terminalChanged, this, &MainWindow::refreshCounters);
  connect(&server_.stationLink(), &StationLink::terminalsReloaded, this, &MainWindow::refreshCounters);
  // Fills the counters at once instead of waiting for the first terminalChanged or
  // terminalsReloaded signal.
  refreshCounters();
  new AutoBackupWindow(server_.autoBackup(), server_.language(), this);  // shows itself while a backup runs

  clockTimer_ = new QTimer(this);
  clockTimer_->setObjectName(QStringLiteral("Temp_Relogio"));
  // Only hours and minutes are shown, so the text changes at most once a minute; a one-second tick
  // puts the new minute on screen within a second of it starting.
  clockTimer_->setInterval(1000);
  connect(clockTimer_, &QTimer::timeout, this, &MainWindow::showDateTime);
  clockTimer_->start();
}

void MainWindow::showAsConfigured() {
  // When the settings do not ask for a normal start, the window is minimised whatever the screen
  // size; the large-database warning follows in all three cases.
  if (!server_.settings().startNormal()) {
    showMinimized();
  } else if (fitsTheScreen()) {
    show();
  } else {
    // Shown at its natural size it would pass the screen's edge (1280x720) and hide its status
    // line: maximised it stays inside the screen.
    showMaximized();
  }
  if (server_.largeDatabaseWarning()) showLargeDatabaseWarning();
}

// With no screen known, the window counts as fitting and is shown at its natural size. For
// example, if the window wants 1280x720 and the screen offers 1366x728, the room is 1350x680, so
// 720 > 680 and the window is maximised.
bool MainWindow::fitsTheScreen() const {
  const QScreen* shown = screen();
  if (!shown) return true;
  constexpr int kFrameWidth = 16, kFrameHeight = 48;  // what a window manager's frame may add
  const QSize room = shown->availableGeometry().size() - QSize(kFrameWidth, kFrameHeight);
  const QSize wanted = sizeHint().expandedTo(minimumSizeHint());
  return wanted.width() <= room.width() && wanted.height() <= room.height();
}

void MainWindow::showLargeDatabaseWarning() {
  // open() with WA_DeleteOnClose shows the warning without blocking, so showAsConfigured returns
  // at once and the dialog frees itself when closed.
  auto* warning = new LargeDatabaseWarning(server_.shop(), server_.language(), this);
  warning->setAttribute(Qt::WA_DeleteOnClose);
  warning->open();
}

void MainWindow::buildGrids() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  auto* splitter = new QSplitter(Qt::Horizontal, central);
  splitter->setObjectName(QStringLiteral("splprincipal"));

  auto* terminalsBox = new QGroupBox(splitter);
  terminalsBox->setObjectName(QStringLiteral("fraterminais"));
  auto* terminalsLayout = new QVBoxLayout(terminalsBox);
  // terminals_ must exist before installTerminalGrid and fitTerminalColumns, which both act on
  // this view.
  terminals_ = grid(QStringLiteral("tab_rede"), &server_.stationLink().grid(), terminalsBox);
  terminalsLayout->addWidget(terminals_);

  auto* side = new QSplitter(Qt::Vertical, splitter);
  side->setObjectName(QStringLiteral("spllateral"));
  side->addWidget(new TerminatingPanel(server_, side));
  auto* finishedBox = new QGroupBox(side);
  finishedBox->setObjectName(QStringLiteral("fraconexoes_finalizadas"));
  auto* finishedLayout = new QVBoxLayout(finishedBox);
  finished_ = grid(QStringLiteral("tab_finalizadas"), &server_.sessions().finished(), finishedBox);
  finished_->horizontalHeader()->setStretchLastSection(true);
  finished_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With ActionsContextMenu, the right-click menu of finished_ lists exactly the actions added to
  // it, which installSessionCommands supplies.
  finished_->setContextMenuPolicy(Qt::ActionsContextMenu);
  finished_->setWordWrap(false);
  finishedLayout->addWidget(finished_);
  side->addWidget(finishedBox);

  splitter->addWidget(terminalsBox);
  splitter->addWidget(side);
  // A 5:1 stretch gives most of any extra width to the terminals; the starting sizes of 940 and
  // 340 add up to the window's starting width of 1280.
  splitter->setStretchFactor(0, 5);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({940, 340});
  setCentralWidget(central);
  installTerminalGrid(*this, server_.stationLink().grid(), server_.stationLink().terminals());  // colours, hidden columns, selection
  fitTerminalColumns();

  // The operator's console above the grid: release on top, the running session's commands below.
  auto* console = new SessionConsole(server_, *terminals_, central);
  auto* actions = new SessionActions(server_, *console, central);
  new TerminalRowMenu(server_, *terminals_, *console, *actions);  // right-click on a row
  // The console and actions go into the column ahead of the splitter, so they sit above the grids;
  // only the splitter gets a stretch of 1 and takes the free height.
  column->addWidget(console);
  column->addWidget(actions);
  // Index 1 puts the waiting list between the terminating panel (index 0) and the
  // finished-connections box. The lambda reads the console's combo box each time it is called, so
  // it depends on the console holding a QComboBox with that object name.
  side->insertWidget(1, new WaitingListPanel(
                            server_, [console] { return console->findChild<QComboBox*>(QStringLiteral("cmbservi_o"))->currentText(); },
                            side));
  column->addWidget(splitter, 1);
  // Stored last; installSessionCommands relies on console_ being set.
  console_ = console;
}

void MainWindow::installSessionCommands() {
  installSessionsMenu(*this, server_, *console_, *finished_);
  // These are the same QAction objects as the menu entries, so each one's enabled state and
  // handler are shared with its copy in the menu bar; a name that is not found is skipped.
  for (const char* name : {"mnuretirar_lista_fnl", "mnulimpar_fnl"})
    if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) finished_->addAction(a);
  SessionClock& clock = server_.sessions().sessionClock();
  connect(&clock, &SessionClock::countersChanged, this, &MainWindow::showCounters);
  connect(&clock, &SessionClock::waitingCountChanged, this, &MainWindow::showWaitingCustomers);
  // An automatic recharge that ran on the timer is told without holding the window; once the
  // window is gone there is nobody to tell (the activity log has the line).
  server_.recharge().setNotice([window = QPointer<MainWindow>(this)](const PromptMessage& m) {
    // The QPointer becomes null once the window is destroyed, while the runner may keep this
    // callback longer; openNotice is then simply not called.
    if (window) openNotice(window, window->server_.language(), m);
  });
}

void MainWindow::buildStatusLine() {
  auto* bar = statusBar();
  bar->setObjectName(QStringLiteral("stbprincipal"));
  // The labels are made children of the window first; the status bar takes them over when they are
  // added.
  auto label = [this](const QString& name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setContentsMargins(6, 0, 6, 0);
    return l;
  };
  auto* waitingCaption = label(QStringLiteral("lbllista_espera"));
  waiting_ = label(QStringLiteral("lblclientes_espera"));
  counters_ = label(QStringLiteral("lblcontador"));
  dateTime_ = label(QStringLiteral("lbldatahora"));
  // Stretch 1 lets the counters take the left side; permanent widgets stay on the right in the
  // order they are added.
  bar->addWidget(counters_, 1);
  bar->addPermanentWidget(waitingCaption);
  bar->addPermanentWidget(waiting_);
  bar->addPermanentWidget(dateTime_);
}

void MainWindow::translate() {
  // strings_ is reloaded before showCounters, so the counters below are redrawn in the new
  // language.
  strings_ = WindowStrings::load(server_.language(), kSection);
  Traduzir_Janela(this, server_.language(), server_.regional());
  // Every window open over this one follows a change of language too, each in its own section.
  for (QDialog* window : findChildren<QDialog*>()) Traduzir_Janela(window, server_.language(), server_.regional());
  // Redraws from the cached counts rather than asking the station link again.
  showCounters(running_, idle_, down_);
  showDateTime();
}


void MainWindow::fitTerminalColumns() {
  QHeaderView* header = terminals_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  // If the model has 11 columns or fewer, the program column does not exist and every column keeps
  // ResizeToContents.
  if (terminals_->model()->columnCount() <= kProgramColumn) return;
  // Every column as wide as what it holds, the customer's whole name included, on one line; the
  // last column takes what is left of a wide screen, a narrow one scrolls sideways.
  terminals_->setWordWrap(false);
  // The program column switches to Interactive so it starts at kProgramWidth and the operator can
  // still drag it.
  header->setStretchLastSection(true);
  header->setSectionResizeMode(kProgramColumn, QHeaderView::Interactive);
  header->resizeSection(kProgramColumn, kProgramWidth);
}

// Both refreshCounters and the session clock's countersChanged call this, and whichever calls last
// sets what is shown. For example, counts of 3, 2 and 1 give "3" + String81 + "2" + String81_2 +
// "1" + String81_3.
void MainWindow::showCounters(int running, int idle, int down) {
  running_ = running;
  idle_ = idle;
  down_ = down;
  const QString text = QString::number(running) + strings_.string(QStringLiteral("String81")) + QString::number(idle) +
                       strings_.string(QStringLiteral("String81_2")) + QString::number(down) +
                       strings_.string(QStringLiteral("String81_3"));
  // Setting the text only when it differs avoids a relayout of the status bar on every signal.
  if (counters_->text() != text) counters_->setText(text);
}

void MainWindow::refreshCounters() {
  const TerminalCounts c = server_.stationLink().terminals().counts();
  showCounters(c.running, c.idle, c.down);
}

void MainWindow::showWaitingCustomers(int count) { waiting_->setText(QString::number(count)); }

void MainWindow::showDateTime() {
  // The time comes from the server's clock, not straight from the system clock, and the date uses
  // the shop's regional format.
  const QDateTime now = server_.clock().now();
  dateTime_->setText(now.toString(qtDateFormat(server_.regional())) + QStringLiteral(" - ") +
                     now.toString(QStringLiteral("hh:mm")));
}

void MainWindow::openGeneralSettings() {
  // Each of these dialogs lives on the stack for the duration of exec(); while open it is a child
  // of the window, so translate reaches it on a change of language.
  GeneralSettingsDialog dialog(server_, this);
  dialog.exec();
}

void MainWindow::openStations() {
  StationsDialog dialog(server_, this);
  dialog.exec();
}

void MainWindow::openBackup() {
  BackupDialog dialog(server_, this);
  dialog.exec();
}

void MainWindow::openOptimize() {
  OptimizeDialog dialog(server_.database(), server_.clock(), server_.prompt(), server_.language(), this);
  dialog.exec();
}

void MainWindow::stopTimers() { clockTimer_->stop(); }

// The File menu's exit entry calls close(), so it passes through this confirmation too. If the
// operator answers no, the event is ignored and both the window and the server keep running.
void MainWindow::closeEvent(QCloseEvent* event) {
  const bool confirmed = server_.prompt().ask(PromptMessage(QStringLiteral("frmprincipal_adm"), QStringLiteral("MsgBox77"))
                                                  .withTitle(QStringLiteral("MsgBox1_5"))
                                                  .withIcon(PromptIcon::Question));
  if (!confirmed) {
    event->ignore();
    return;
  }
  // The clock timer is stopped before the server shuts down, so no tick reaches server_.clock()
  // afterwards.
  stopTimers();
  server_.shutdown();
  event->accept();
}
