/*
 * Builds a five-page settings dialog, fills its lists, shows the stored general settings and, on
 * OK, saves them together with the web page's entries. The constructor's order matters: the build
 * functions create the member widgets, Traduzir_Janela sets their captions by object name,
 * fillLists adds the translated list items, and showValues selects among those items. The toggle
 * connections are made after loading, and showValues itself calls updateEnabledStates. values
 * reads back every field that showValues sets. confirm checks the web page, saves the settings,
 * writes the web entries, reloads the settings and changes the language when needed.
 */
#include "ui/settings/general_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "station_link/server.h"
#include "store/config/autostart.h"
#include "store/language/language_file.h"
#include "store/language/window_strings.h"
#include "store/prompt/operator_prompt.h"
#include "ui/money_edit.h"
#include "ui/settings/named_widget.h"
#include "ui/settings/web_panel_page.h"
#include "ui/translate_window.h"

namespace {
const QString kSection = QStringLiteral("frmconfigurações_gerais");

using settings_widgets::named;

// Names the label and ties it to its field, so the caption's mnemonic focuses that field.
QLabel* caption(const char* name, QWidget* buddy, QWidget* parent) {
  auto* l = named<QLabel>(name, parent);
  l->setBuddy(buddy);
  return l;
}
}  // namespace

GeneralSettingsDialog::GeneralSettingsDialog(Server& server, QWidget* parent) : QDialog(parent), server_(server) {
  setObjectName(kSection);
  auto* tabs = named<QTabWidget>("tabconfiguracoes", this);
  tabs->addTab(buildGeneralPage(), QString());
  tabs->addTab(buildSoundsPage(), QString());
  tabs->addTab(buildPrintingPage(), QString());
  tabs->addTab(buildQuickCodePage(), QString());
  // The web page reads the settings itself and is kept so that its entries can be collected on OK.
  tabs->addTab(webPage_ = new WebPanelPage(server_.settings()), QString());

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = named<QPushButton>("cmdok", this);
  auto* cancel = named<QPushButton>("cmdcancelar", this);
  ok->setDefault(true);
  buttons->addButton(ok, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  connect(ok, &QPushButton::clicked, this, &GeneralSettingsDialog::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);

  Traduzir_Janela(this, server_.language(), server_.regional());
  fillLists();
  showValues(loadGeneralSettings(server_.settings()));
  connect(soundsOn_, &QCheckBox::toggled, this, &GeneralSettingsDialog::updateEnabledStates);
  connect(dotMatrix_, &QCheckBox::toggled, this, &GeneralSettingsDialog::updateEnabledStates);
}

QWidget* GeneralSettingsDialog::buildGeneralPage() {
  // Each page is made without a parent; addTab reparents it to the tab widget.
  auto* page = named<QWidget>("pggeral", nullptr);
  auto* form = new QFormLayout;
  language_ = named<QComboBox>("cmbidioma", page);
  currency_ = named<QLineEdit>("txtsimbolo_moeda", page);
  currency_->setMaxLength(8);
  form->addRow(caption("lblidioma", language_, page), language_);
  form->addRow(caption("lblsimbolo_moeda", currency_, page), currency_);

  auto* start = named<QGroupBox>("frainiciar", page);
  auto* startForm = new QFormLayout(start);
  startWithSystem_ = named<QCheckBox>("chkiniciar_sistema", start);
  startMode_ = named<QComboBox>("cmbmodo_inicio", start);
  startForm->addRow(startWithSystem_);
  startForm->addRow(caption("lblmodo_inicio", startMode_, start), startMode_);

  auto* options = named<QGroupBox>("fraopcoes", page);
  auto* optionsLayout = new QVBoxLayout(options);
  nickSequence_ = named<QCheckBox>("chknick_sequencia", options);
  autoTransfer_ = named<QCheckBox>("chkauto_transf", options);
  blockUnsold_ = named<QCheckBox>("chkbloq_nao_vendidos", options);
  countedCash_ = named<QCheckBox>("chkvalor_caixa", options);
  externalModule_ = named<QCheckBox>("chkmodulo_externo", options);
  printMonitor_ = named<QCheckBox>("chkmonitor_impressao", options);
  stationClocks_ = named<QCheckBox>("chkntp", options);
  hideCodes_ = named<QCheckBox>("chkocultar_codigo", options);
  for (QCheckBox* c : {nickSequence_, autoTransfer_, blockUnsold_, countedCash_, externalModule_, printMonitor_,
                       stationClocks_, hideCodes_})
    optionsLayout->addWidget(c);

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addWidget(start);
  layout->addWidget(options);
  layout->addStretch();
  return page;
}

QWidget* GeneralSettingsDialog::buildSoundsPage() {
  auto* page = named<QWidget>("pgsons", nullptr);
  soundsOn_ = named<QCheckBox>("chksom_ativo", page);
  auto* each = named<QGroupBox>("frasons", page);
  auto* eachLayout = new QVBoxLayout(each);
  cashSound_ = named<QCheckBox>("chksom_caixa", each);
  messageSound_ = named<QCheckBox>("chksom_msg", each);
  criticalSound_ = named<QCheckBox>("chksom_critico", each);
  reconnectionSound_ = named<QCheckBox>("chksom_reconectar", each);
  notificationSound_ = named<QCheckBox>("chksom_notificacao", each);
  birthdaySound_ = named<QCheckBox>("chksom_aniversario", each);
  prizeDrawSound_ = named<QCheckBox>("chksom_sorteio", each);
  soundSwitches_ = {cashSound_,         messageSound_, criticalSound_, reconnectionSound_,
                    notificationSound_, birthdaySound_, prizeDrawSound_};
  for (QCheckBox* c : soundSwitches_) eachLayout->addWidget(c);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(soundsOn_);
  layout->addWidget(each);
  layout->addStretch();
  return page;
}

QWidget* GeneralSettingsDialog::buildPrintingPage() {
  auto* page = named<QWidget>("pgimpressao_rede", nullptr);
  auto* matrix = named<QGroupBox>("framatricial", page);
  auto* matrixForm = new QFormLayout(matrix);
  dotMatrix_ = named<QCheckBox>("chkmatricial", matrix);
  dotMatrixPort_ = named<QComboBox>("cmbporta_matricial", matrix);
  matrixForm->addRow(dotMatrix_);
  matrixForm->addRow(caption("lblporta_matricial", dotMatrixPort_, matrix), dotMatrixPort_);

  auto* network = named<QGroupBox>("frarede", page);
  auto* networkForm = new QFormLayout(network);
  networkLevel_ = named<QComboBox>("cmbnivel_rede", network);
  networkForm->addRow(caption("lblnivel_rede", networkLevel_, network), networkLevel_);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(matrix);
  layout->addWidget(network);
  layout->addStretch();
  return page;
}

QWidget* GeneralSettingsDialog::buildQuickCodePage() {
  auto* page = named<QWidget>("pgcodigo_rapido", nullptr);
  auto* type = named<QGroupBox>("fratipo_codigo", page);
  auto* typeLayout = new QVBoxLayout(type);
  prepaid_ = named<QRadioButton>("optcodigo_pre_pago", type);
  postpaid_ = named<QRadioButton>("optcodigo_pos_pago", type);
  typeLayout->addWidget(prepaid_);
  typeLayout->addWidget(postpaid_);

  auto* form = new QFormLayout;
  quickUrl_ = named<QLineEdit>("txturl_codigo_rapido", page);
  quickUrl_->setMaxLength(255);
  // The MoneyEdit needs the regional settings and the shown currency from server_, which the
  // initializer list sets before the body runs.
  quickCredit_ = new MoneyEdit(server_.regional(), shownCurrency(server_.settings()), page);
  quickCredit_->setObjectName(QStringLiteral("txtvalor_codigo_rapido"));
  form->addRow(caption("lblurl_codigo_rapido", quickUrl_, page), quickUrl_);
  form->addRow(caption("lblvalor_codigo_rapido", quickCredit_, page), quickCredit_);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(type);
  layout->addLayout(form);
  layout->addStretch();
  return page;
}

void GeneralSettingsDialog::fillLists() {
  const WindowStrings strings = WindowStrings::load(server_.language(), kSection);
  // languageFiles_ runs parallel to the list: entry i is shown as its name and stored as that name
  // plus .tcl.
  for (const QString& name : language::availableLanguages(server_.shop())) {
    language_->addItem(name);
    languageFiles_ << name + QStringLiteral(".tcl");
  }
  startMode_->addItems({strings.string(QStringLiteral("String1")), strings.string(QStringLiteral("String2"))});
  // The port order is fixed: showValues maps LPT2 to index 1 and any other port to 0.
  dotMatrixPort_->addItems({QStringLiteral("LPT1"), QStringLiteral("LPT2")});
  const QStringList levels = {strings.string(QStringLiteral("String3")), strings.string(QStringLiteral("String4")),
                              strings.string(QStringLiteral("String5")), strings.string(QStringLiteral("String6")),
                              strings.string(QStringLiteral("String7"))};
  // Five level texts, String3 to String7. The assertion ties the list to the settings' level
  // count, and index i stands for level i + 1.
  static_assert(GeneralSettings::kNetworkLevels == 5, "one text per network level");
  networkLevel_->addItems(levels);
}

void GeneralSettingsDialog::showValues(const GeneralSettings& v) {
  int languageIndex = -1;
  // The comparison ignores case, and with duplicates the last match wins.
  for (int i = 0; i < languageFiles_.size(); ++i)
    if (languageFiles_[i].compare(v.language, Qt::CaseInsensitive) == 0) languageIndex = i;
  if (languageIndex < 0) {  // a language whose files are gone still shows as chosen
    // The shown name drops .tcl in any case (Name.TCL shows as Name), while the stored file name
    // keeps its original spelling.
    language_->addItem(QString(v.language).remove(QStringLiteral(".tcl"), Qt::CaseInsensitive));
    languageFiles_ << v.language;
    languageIndex = int(languageFiles_.size()) - 1;
  }
  language_->setCurrentIndex(languageIndex);
  currency_->setText(v.currencySymbol);
  startWithSystem_->setChecked(v.startWithSystem);
  // Index 0 is the normal start (String1); index 1 is the other mode (String2).
  startMode_->setCurrentIndex(v.startNormal ? 0 : 1);
  nickSequence_->setChecked(v.nickSequence);
  autoTransfer_->setChecked(v.autoTransfer);
  blockUnsold_->setChecked(v.blockUnsoldCodes);
  countedCash_->setChecked(v.countedCash);
  externalModule_->setChecked(v.externalModule);
  printMonitor_->setChecked(v.printMonitorOn);
  stationClocks_->setChecked(v.stationClocksSet);
  hideCodes_->setChecked(v.hideAccessCodes);
  soundsOn_->setChecked(v.soundsOn);
  cashSound_->setChecked(v.cashSound);
  messageSound_->setChecked(v.messageSound);
  criticalSound_->setChecked(v.criticalSound);
  reconnectionSound_->setChecked(v.reconnectionSound);
  notificationSound_->setChecked(v.notificationSound);
  birthdaySound_->setChecked(v.birthdaySound);
  prizeDrawSound_->setChecked(v.prizeDrawSound);
  dotMatrix_->setChecked(v.dotMatrix);
  dotMatrixPort_->setCurrentIndex(v.dotMatrixPort == u"LPT2" ? 1 : 0);
  // Levels count from 1 and the list from 0, so level 3 selects index 2.
  networkLevel_->setCurrentIndex(v.networkLevel - 1);
  prepaid_->setChecked(v.quickCodesPrepaid);
  postpaid_->setChecked(!v.quickCodesPrepaid);
  quickUrl_->setText(v.quickCodeUrl);
  quickCredit_->setText(v.quickCodeCredit);
  // Called last, so the dependent widgets follow the loaded switches.
  updateEnabledStates();
}

GeneralSettings GeneralSettingsDialog::values() const {
  GeneralSettings v;
  // QList::value gives an empty name when no language is selected (index -1).
  v.language = languageFiles_.value(language_->currentIndex());
  v.currencySymbol = currency_->text().trimmed();
  v.startWithSystem = startWithSystem_->isChecked();
  v.startNormal = startMode_->currentIndex() == 0;
  v.nickSequence = nickSequence_->isChecked();
  v.autoTransfer = autoTransfer_->isChecked();
  v.blockUnsoldCodes = blockUnsold_->isChecked();
  v.countedCash = countedCash_->isChecked();
  v.externalModule = externalModule_->isChecked();
  v.printMonitorOn = printMonitor_->isChecked();
  v.stationClocksSet = stationClocks_->isChecked();
  v.hideAccessCodes = hideCodes_->isChecked();
  v.soundsOn = soundsOn_->isChecked();
  v.cashSound = cashSound_->isChecked();
  v.messageSound = messageSound_->isChecked();
  v.criticalSound = criticalSound_->isChecked();
  v.reconnectionSound = reconnectionSound_->isChecked();
  v.notificationSound = notificationSound_->isChecked();
  v.birthdaySound = birthdaySound_->isChecked();
  v.prizeDrawSound = prizeDrawSound_->isChecked();
  v.dotMatrix = dotMatrix_->isChecked();
  // The port is stored as its text, LPT1 or LPT2.
  v.dotMatrixPort = dotMatrixPort_->currentText();
  v.networkLevel = networkLevel_->currentIndex() + 1;
  v.quickCodesPrepaid = prepaid_->isChecked();
  v.quickCodeUrl = quickUrl_->text().trimmed();
  v.quickCodeCredit = quickCredit_->text();
  return v;
}

void GeneralSettingsDialog::updateEnabledStates() {
  // The individual sounds follow the master switch, and the port follows the dot-matrix switch;
  // values still reads disabled widgets as they stand.
  for (QCheckBox* c : soundSwitches_) c->setEnabled(soundsOn_->isChecked());
  dotMatrixPort_->setEnabled(dotMatrix_->isChecked());
}

void GeneralSettingsDialog::confirm() {
  const GeneralSettings v = values();
  // The web page's fields are checked first: a refusal there changes nothing.
  const std::optional<QList<ini::Entry>> web = webPage_->entries(server_.prompt());
  // If the web page refuses, nothing is saved and the dialog stays open.
  if (!web) return;
  // saveGeneralSettings gets callbacks instead of the server: one reports whether a session runs
  // in the database, the other renames default names from one value to another. The autostart
  // folder and this program's path are passed along as well.
  const SaveOutcome outcome = saveGeneralSettings(
      server_.settings(), v,
      SaveGeneralSettings{server_.prompt(), server_.regional(), [this] { return sessionRunning(server_.database()); },
                          [this](const QString& from, const QString& to) { server_.renameDefaultNames(from, to); },
                          autostart::defaultFolder(), QCoreApplication::applicationFilePath()});
  // A refused or failed save keeps the dialog open, and the web entries are not written.
  if (!outcome.saved) return;
  // If the web entries fail to write, the general settings are already saved; the operator is told
  // (MsgBoxWeb4) and the dialog stays open.
  if (!server_.settings().writeAll(*web)) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBoxWeb4")).withTitle(QStringLiteral("MsgBox1_2")));
    return;
  }
  // The settings are reloaded first, then the tariffs are revoked, then the language is changed.
  server_.reloadSettings();
  // Tariff file names follow the language and the date order.
  server_.revokeTariffs();
  // This runs only when the save reports a language change, and the file name chosen in the list
  // is passed.
  if (outcome.languageChanged) server_.changeLanguage(v.language);
  // The dialog closes only after every step above has succeeded.
  accept();
}
