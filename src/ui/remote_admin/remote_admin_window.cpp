/*
 * Lays out the remote-administration window from widgets that carry object names but no text;
 * captions come from Traduzir_Janela, both at construction and on each languageChanged. Every
 * command button sends a RemoteAdmin or ScreenCapture call aimed at target(), which is the table
 * index stored with the chosen combo entry. Replies arrive through RemoteAdmin signals and are
 * dropped unless they concern the entry chosen now. Changing the terminal runs Info_terminal,
 * which resets the volume controls and the task list. The last browsed sound and program folders
 * are read from settings when the window is built and written back when it closes.
 */
#include "ui/remote_admin/remote_admin_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "station_link/remote_admin/remote_admin.h"
#include "station_link/remote_admin/screen_capture.h"
#include "station_link/server.h"
#include "station_link/station_link.h"
#include "store/config/settings.h"
#include "store/language/language_file.h"
#include "ui/remote_admin/capture_window.h"
#include "ui/remote_admin/schedule_dialog.h"
#include "ui/translate_window.h"

namespace {

// Used as the window's object name and as the language section for the window-style items and the
// all-terminals entry.
const QString kSection = QStringLiteral("frmconexão_avançada");
const QString kSoundSection = QStringLiteral("Enviar Som");
const QString kProgramSection = QStringLiteral("Executar");
// The same key is read and written under both the sound section and the program section.
const QString kFolderKey = QStringLiteral("Diretorio");

// Returns the same pointer it was given, so it can wrap a `new` inside the constructor's
// initializer list.
template <class W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QPushButton* button(QWidget* parent, const char* name) { return named(new QPushButton(parent), name); }

// setLayout hands ownership of `content` to the group box.
QGroupBox* group(QWidget* parent, const char* name, QLayout* content) {
  auto* box = named(new QGroupBox(parent), name);
  box->setLayout(content);
  return box;
}

}  // namespace

// Members are built in header declaration order. Both folder strings are loaded from settings
// here, before any browse can read them.
RemoteAdminWindow::RemoteAdminWindow(Server& server, RemoteAdmin& admin, ScreenCapture& capture, QWidget* parent)
    : QWidget(parent, Qt::Window),
      server_(server),
      admin_(admin),
      capture_(capture),
      captureWindow_(new CaptureWindow(capture, server.language(), this)),
      terminals_(named(new QComboBox(this), "cmbterminal")),
      resolution_(named(new QSlider(Qt::Horizontal, this), "sldresolucao")),
      volume_(named(new QSlider(Qt::Horizontal, this), "sldvolume")),
      volumeOk_(button(this, "cmdok_volume")),
      sound_(named(new QLineEdit(this), "txtsom")),
      program_(named(new QLineEdit(this), "txtprograma")),
      windowStyle_(named(new QComboBox(this), "cmbjanela")),
      parameters_(named(new QLineEdit(this), "txtparametros")),
      tasks_(named(new QListWidget(this), "lsttarefas")),
      taskBy_(new QButtonGroup(this)),
      power_(new QButtonGroup(this)),
      message_(named(new QLineEdit(this), "txtmensagem")),
      messageSound_(named(new QCheckBox(this), "chksom_msg")),
      soundFolder_(server.settings().read(kSoundSection, kFolderKey)),
      programFolder_(server.settings().read(kProgramSection, kFolderKey)) {
  setObjectName(kSection);
  const Language& language = server.language();

  auto* terminalRow = new QHBoxLayout;
  terminalRow->addWidget(named(new QLabel(this), "lblterminal"));
  terminalRow->addWidget(terminals_, 1);
  auto* captureButton = button(this, "cmdcapturar_tela");
  terminalRow->addWidget(captureButton);

  // The slider value, 1 to 3, is passed unchanged to setResolution.
  resolution_->setRange(1, 3);
  resolution_->setPageStep(1);
  auto* resolutionOk = button(this, "cmdaplicar_resolu");
  auto* screen = new QHBoxLayout;
  screen->addWidget(resolution_, 1);
  screen->addWidget(resolutionOk);

  // The volume controls stay off until a range is known; Info_terminal turns them back on.
  volume_->setEnabled(false);
  volumeOk_->setEnabled(false);
  auto* sound = new QGridLayout;
  sound->addWidget(volume_, 0, 0, 1, 2);
  sound->addWidget(volumeOk_, 0, 2);
  auto* browseSound = button(this, "cmdprocurar_som");
  auto* sendSound = button(this, "cmdenviar_som");
  sound->addWidget(sound_, 1, 0);
  sound->addWidget(browseSound, 1, 1);
  sound->addWidget(sendSound, 1, 2);

  // The combo index, not the text, goes to runProgram, so the order of these four keys is what the
  // station receives. Index 1 is preselected.
  for (const char* key : {"cmbjanela0", "cmbjanela1", "cmbjanela2", "cmbjanela3"})
    windowStyle_->addItem(language.text(kSection, QString::fromLatin1(key)));  // language-keys: dynamic
  windowStyle_->setCurrentIndex(1);
  auto* browseProgram = button(this, "cmdprocurar_programa");
  auto* run = button(this, "cmdexecutar");
  auto* programs = new QGridLayout;
  programs->addWidget(program_, 0, 0);
  programs->addWidget(browseProgram, 0, 1);
  programs->addWidget(named(new QLabel(this), "lblparametros"), 1, 0);
  programs->addWidget(parameters_, 2, 0);
  programs->addWidget(windowStyle_, 2, 1);
  programs->addWidget(run, 2, 2);

  auto* full = button(this, "cmdcompleta");
  auto* brief = button(this, "cmdresumida");
  auto* byTitle = named(new QRadioButton(this), "opttitulo");
  auto* byPath = named(new QRadioButton(this), "optcaminho");
  byTitle->setChecked(true);
  // The button ids are the TaskBy values, so checkedId() casts straight back in
  // cmdfinalizar_tarefa_Click.
  taskBy_->addButton(byTitle, int(remote_admin::TaskBy::Title));
  taskBy_->addButton(byPath, int(remote_admin::TaskBy::Path));
  auto* endTask = button(this, "cmdfinalizar_tarefa");
  auto* taskButtons = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{full, brief, byTitle, byPath, endTask}) taskButtons->addWidget(w);
  taskButtons->addStretch();
  auto* taskLayout = new QHBoxLayout;
  taskLayout->addWidget(tasks_, 1);
  taskLayout->addLayout(taskButtons);

  auto* powerLayout = new QHBoxLayout;
  // The array order is the on-screen order and the id of each option is its Power value.
  const std::pair<const char*, remote_admin::Power> orders[] = {{"optlogoff", remote_admin::Power::Logoff},
                                                                 {"optmanutencao", remote_admin::Power::Maintenance},
                                                                 {"optreiniciar", remote_admin::Power::Restart},
                                                                 {"optdesligar", remote_admin::Power::Shutdown}};
  for (const auto& [name, order] : orders) {
    auto* option = named(new QRadioButton(this), name);
    power_->addButton(option, int(order));
    powerLayout->addWidget(option);
  }
  // Checking the first added option (Logoff) means the exclusive group always has a checked id to
  // send.
  power_->buttons().front()->setChecked(true);
  auto* powerOk = button(this, "cmdok_desligar");
  powerLayout->addWidget(powerOk);

  auto* sendMessage = button(this, "cmdenviar_msg");
  auto* schedule = button(this, "cmdagendar");
  auto* cancelScheduled = button(this, "cmdcancelar_agendadas");
  auto* messageLayout = new QGridLayout;
  messageLayout->addWidget(message_, 0, 0, 1, 3);
  messageLayout->addWidget(messageSound_, 1, 0);
  messageLayout->addWidget(sendMessage, 1, 1);
  messageLayout->addWidget(schedule, 1, 2);
  messageLayout->addWidget(cancelScheduled, 2, 2);

  auto* close = button(this, "cmdfechar");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(terminalRow);
  layout->addWidget(group(this, "fraresolucao", screen));
  layout->addWidget(group(this, "frasom", sound));
  layout->addWidget(group(this, "fraexecutar", programs));
  layout->addWidget(group(this, "fratarefas", taskLayout));
  layout->addWidget(group(this, "fradesligar", powerLayout));
  layout->addWidget(group(this, "framensagem", messageLayout));
  layout->addWidget(close, 0, Qt::AlignRight);

  // Listar_Micros blocks this signal while it refills the combo and calls Info_terminal itself
  // once at the end.
  connect(terminals_, &QComboBox::currentIndexChanged, this, &RemoteAdminWindow::Info_terminal);
  connect(captureButton, &QPushButton::clicked, this, &RemoteAdminWindow::cmdcapturar_tela_Click);
  connect(resolutionOk, &QPushButton::clicked, this, &RemoteAdminWindow::cmdaplicar_resolu_Click);
  connect(volumeOk_, &QPushButton::clicked, this, &RemoteAdminWindow::cmdok_volume_Click);
  // browse changes only the in-memory folder; the file is written in rememberFolders.
  connect(browseSound, &QPushButton::clicked, this, [this] { browse(sound_, &soundFolder_); });
  connect(sendSound, &QPushButton::clicked, this, &RemoteAdminWindow::cmdenviar_som_Click);
  connect(browseProgram, &QPushButton::clicked, this, [this] { browse(program_, &programFolder_); });
  connect(run, &QPushButton::clicked, this, &RemoteAdminWindow::cmdexecutar_Click);
  // `true` asks for the full task list and `false` for the brief one; the reply fills the list
  // through taskListReceived.
  connect(full, &QPushButton::clicked, this, [this] { admin_.askTaskList(target(), true); });
  connect(brief, &QPushButton::clicked, this, [this] { admin_.askTaskList(target(), false); });
  connect(endTask, &QPushButton::clicked, this, &RemoteAdminWindow::cmdfinalizar_tarefa_Click);
  connect(powerOk, &QPushButton::clicked, this, &RemoteAdminWindow::cmdok_desligar_Click);
  connect(sendMessage, &QPushButton::clicked, this, &RemoteAdminWindow::cmdenviar_msg_Click);
  connect(schedule, &QPushButton::clicked, this, &RemoteAdminWindow::cmdagendar_Click);
  connect(cancelScheduled, &QPushButton::clicked, this, [this] { admin_.cancelScheduledMessage(target()); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  // This drops a reply for a terminal that is no longer chosen. Example: ask terminal 2, switch to
  // 3, and terminal 2's late range is ignored.
  connect(&admin_, &RemoteAdmin::volumeRangeReceived, this, [this](int t, int lo, int hi) {
    if (t != target()) return;
    volume_->setRange(lo, hi);
    volume_->setEnabled(true);
    volumeOk_->setEnabled(true);
  });
  connect(&admin_, &RemoteAdmin::taskListReceived, this, [this](int t, const QStringList& list) {
    if (t != target()) return;
    tasks_->clear();
    tasks_->addItems(list);
  });
  connect(&server_, &Server::languageChanged, this,
          [this] { Traduzir_Janela(this, server_.language(), server_.regional()); });
  Traduzir_Janela(this, language, server.regional());
  // Fills the terminal list and so also runs Info_terminal for the first entry.
  Listar_Micros();
}

// The QSignalBlocker keeps clear and addItem from firing Info_terminal once per change. Each entry
// stores its table index t, and records with an empty Identificacao are skipped, so the combo
// index and the table index can differ. Example: record 0 empty and record 1 named gives combo
// entry 0 with data 1.
void RemoteAdminWindow::Listar_Micros() {
  const QSignalBlocker quiet(terminals_);
  terminals_->clear();
  const TerminalTable& table = server_.stationLink().terminals();
  for (int t = 0; t < table.count(); ++t)
    if (!table.record(t).Identificacao.isEmpty()) terminals_->addItem(table.record(t).Identificacao, t);
  terminals_->addItem(server_.language().text(kSection, QStringLiteral("String1")), RemoteAdmin::kAllTerminals);
  // Entry 0 is the first named terminal or, when none is named, the all-terminals entry.
  terminals_->setCurrentIndex(0);
  Info_terminal();
}

// currentIndex is -1 only when the combo is empty; that case maps to kNoTerminal.
int RemoteAdminWindow::target() const {
  return terminals_->currentIndex() < 0 ? RemoteAdmin::kNoTerminal : terminals_->currentData().toInt();
}

// The controls are always reset first, so a range left over from the previous station is never
// offered. With the link down for a single station nothing is asked and volume stays disabled.
void RemoteAdminWindow::Info_terminal() {
  volume_->setEnabled(false);
  volumeOk_->setEnabled(false);
  tasks_->clear();
  // Sent to all, the volume takes one value for every station: no range to wait for.
  if (target() == RemoteAdmin::kAllTerminals) {
    // When the target is all terminals, a fixed 0 to 65535 range stands in for any station's
    // reply.
    volume_->setRange(0, 65535);
    volume_->setEnabled(true);
    volumeOk_->setEnabled(true);
  } else if (admin_.linkUp(target())) {
    admin_.askVolumeRange(target());
  }
}

// A cancelled dialog returns an empty name; the field and the folder are left as they were. The
// field shows native separators, while the folder keeps Qt's form.
void RemoteAdminWindow::browse(QLineEdit* field, QString* folder) {
  const QString chosen = QFileDialog::getOpenFileName(this, QString(), *folder);
  if (chosen.isEmpty()) return;
  field->setText(QDir::toNativeSeparators(chosen));
  *folder = QFileInfo(chosen).absolutePath();
}

void RemoteAdminWindow::rememberFolders() {
  // Both folders are written in one call, whichever of them changed.
  server_.settings().writeAll({{kSoundSection, kFolderKey, soundFolder_}, {kProgramSection, kFolderKey, programFolder_}});
}

void RemoteAdminWindow::closeEvent(QCloseEvent* event) {
  // Folders are saved on every close, whether by cmdfechar or by the window frame.
  rememberFolders();
  QWidget::closeEvent(event);
}

void RemoteAdminWindow::cmdcapturar_tela_Click() {
  // The capture window opens only when capture_.start succeeds; it is titled with the chosen
  // entry's text.
  if (capture_.start(target())) captureWindow_->begin(terminals_->currentText());
}

void RemoteAdminWindow::cmdaplicar_resolu_Click() { admin_.setResolution(target(), resolution_->value()); }
void RemoteAdminWindow::cmdok_volume_Click() { admin_.setVolume(target(), volume_->value()); }
void RemoteAdminWindow::cmdenviar_som_Click() { admin_.playSound(target(), sound_->text()); }

void RemoteAdminWindow::cmdexecutar_Click() {
  admin_.runProgram(target(), program_->text(), windowStyle_->currentIndex(), parameters_->text());
}

void RemoteAdminWindow::cmdfinalizar_tarefa_Click() {
  const QListWidgetItem* item = tasks_->currentItem();
  // With no task selected, an empty name is passed on as is.
  admin_.endTask(target(), remote_admin::TaskBy(taskBy_->checkedId()), item ? item->text() : QString());
}

void RemoteAdminWindow::cmdok_desligar_Click() { admin_.power(target(), remote_admin::Power(power_->checkedId())); }

void RemoteAdminWindow::cmdenviar_msg_Click() {
  // An immediate message: only `sound` is set, from the window's own check box.
  remote_admin::MessageOptions options;
  options.sound = messageSound_->isChecked();
  admin_.sendMessage(target(), message_->text(), options);
}

// The dialog is modal; when it is cancelled nothing is sent. The time and the sound come from the
// dialog, the text from this window, and messageSound_ is not read.
void RemoteAdminWindow::cmdagendar_Click() {
  ScheduleDialog dialog(server_.language(), server_.prompt(), server_.clock(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  remote_admin::MessageOptions options;
  options.scheduled = true;
  options.time = dialog.time();
  options.sound = dialog.sound();
  admin_.sendMessage(target(), message_->text(), options);
}
