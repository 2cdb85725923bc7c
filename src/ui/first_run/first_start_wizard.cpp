/*
 * Runs a shop's first start as three wizard pages whose checks happen as each page is left.
 * QWizard calls validateCurrentPage on Next or Finish, and it dispatches by page id. The first
 * page creates and logs in the administrator, the second checks the terminals and the third checks
 * the opening amount; the last two store what passed in plan_. A false return keeps the wizard on
 * the page. The fields are prefilled from Server.inf, the settings and this computer.
 */
#include "ui/first_run/first_start_wizard.h"

#include <QFormLayout>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWizardPage>

#include "station_link/station_setup.h"
#include "station_link/this_computer.h"
#include "store/config/ini_file.h"
#include "store/config/settings.h"
#include "store/config/shop_folder.h"
#include "store/language/language_file.h"
#include "store/money.h"
#include "store/operators/operator_session.h"
#include "store/operators/security_operations.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/widget_builders.h"
#include "ui/money_edit.h"
#include "ui/translate_window.h"

namespace {

const QString kSection = QStringLiteral("frmprimeiro_inicio");
// These are the page ids given to setPage; validateCurrentPage switches on the same values, so
// they must stay in step.
constexpr int kAdministratorPage = 0, kTerminalsPage = 1, kRegisterPage = 2;
// Terminal count proposed when the settings hold none, before it is clamped to the address's room.
constexpr int kProposedTerminals = 10;

// A page with its explanation on top and a form below.
QFormLayout* pageForm(QWizardPage* page, const char* explanation) {
  auto* layout = new QVBoxLayout(page);
  QLabel* text = widgets::label(page, explanation);
  text->setWordWrap(true);
  layout->addWidget(text);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  // The stretch added last keeps the label and form at the top of a taller page.
  layout->addStretch(1);
  return form;
}

}  // namespace

FirstStartWizard::FirstStartWizard(OperatorSession& session, const Settings& settings, const Language& language,
                                   OperatorPrompt& prompt, QWidget* parent)
    : QWizard(parent), session_(session), prompt_(prompt) {
  setObjectName(kSection);
  setWizardStyle(QWizard::ClassicStyle);
  setOption(QWizard::NoBackButtonOnStartPage);

  auto* administrator = new QWizardPage(this);
  administrator->setObjectName(QStringLiteral("pgadministrador"));
  QFormLayout* form = pageForm(administrator, "lbladministrador");
  txtnome_ = widgets::field(administrator, form, "lblnome", "txtnome");
  txtnome_->setMaxLength(25);
  txtsenha_ = widgets::field(administrator, form, "lblsenha", "txtsenha", QLineEdit::Password);
  txtconfirma_ = widgets::field(administrator, form, "lblconfirma", "txtconfirma", QLineEdit::Password);
  setPage(kAdministratorPage, administrator);

  // The terminals as Server.inf records them (a folder prepared with the stations command), or
  // this computer as the stations see it.
  auto* terminals = new QWizardPage(this);
  terminals->setObjectName(QStringLiteral("pgterminais"));
  form = pageForm(terminals, "lblterminais");
  txtidentificacao_ = widgets::field(terminals, form, "lblidentificacao", "txtidentificacao");
  txtidentificacao_->setMaxLength(50);
  txtip_ = widgets::field(terminals, form, "lblip", "txtip");
  // Accepts, while typing, up to four groups of at most three digits separated by dots, with
  // spaces allowed around them; the digits' values are not limited here.
  txtip_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(\s*\d{0,3}(\s*\.\s*\d{0,3}){0,3}\s*)")), txtip_));
  txtquantidade_ = new QSpinBox(terminals);
  txtquantidade_->setObjectName(QStringLiteral("txtquantidade"));
  txtquantidade_->setRange(1, 255);
  form->addRow(widgets::label(terminals, "lblquantidade"), txtquantidade_);
  const QString inf = settings.shop().serverInf();
  const QString recordedAddress = LerINI(inf, QStringLiteral("Servidor"), QStringLiteral("IP"));
  const QString recordedName = LerINI(inf, QStringLiteral("Servidor"), QStringLiteral("Identificação"));
  // A name or address recorded in Server.inf wins over this computer's own, each field on its own.
  txtidentificacao_->setText(recordedName.isEmpty() ? this_computer::name() : recordedName);
  txtip_->setText(recordedAddress.isEmpty() ? this_computer::address() : recordedAddress);
  const int recordedCount = settings.read(QStringLiteral("Computadores"), QStringLiteral("Gerenciar")).toInt();
  const int room = 255 - StationSetup::cleanAddress(txtip_->text()).section(u'.', 3).toInt();
  txtquantidade_->setValue(std::clamp(recordedCount > 0 ? recordedCount : kProposedTerminals, 1, std::max(1, room)));
  setPage(kTerminalsPage, terminals);

  auto* cash = new QWizardPage(this);
  cash->setObjectName(QStringLiteral("pgcaixa"));
  form = pageForm(cash, "lblcaixa");
  txtvalor_ = widgets::moneyField(cash, form, "lblvalor", "txtvalor", session.regional(), shownCurrency(settings));
  // The opening amount starts at zero, formatted for the session's region.
  txtvalor_->setText(money::formatGrouped(0, session.regional()));
  setPage(kRegisterPage, cash);

  Traduzir_Janela(this, language, session.regional());
  // Page titles and the wizard's own buttons are read by key from the frmprimeiro_inicio section.
  administrator->setTitle(language.text(kSection, QStringLiteral("pgadministrador")));
  terminals->setTitle(language.text(kSection, QStringLiteral("pgterminais")));
  cash->setTitle(language.text(kSection, QStringLiteral("pgcaixa")));
  setButtonText(QWizard::NextButton, language.text(kSection, QStringLiteral("cmdavancar")));
  setButtonText(QWizard::BackButton, language.text(kSection, QStringLiteral("cmdvoltar")));
  setButtonText(QWizard::FinishButton, language.text(kSection, QStringLiteral("cmdconcluir")));
  setButtonText(QWizard::CancelButton, language.text(kSection, QStringLiteral("cmdcancelar")));
  setMinimumSize(560, 360);
}

bool FirstStartWizard::validateCurrentPage() {
  switch (currentId()) {
    case kAdministratorPage: return createAdministrator();
    case kTerminalsPage: return keepTerminals();
    case kRegisterPage: return keepOpeningAmount();
    default: return true;
  }
}

bool FirstStartWizard::createAdministrator() {
  // A session already logged in means this page was passed before; its fields are disabled by
  // then, so nothing is written twice.
  if (session_.loggedIn()) return true;  // created already, the owner came back to this page
  security::OperatorForm form{txtnome_->text(), txtsenha_->text(), txtconfirma_->text(), true, {}};
  // A false result keeps the owner on the page without logging in.
  if (!security::EscreverValoresArq(session_, form, prompt_)) return false;
  // The owner just chose the password: the start-up goes on logged in as the administrator.
  if (session_.login(txtnome_->text().trimmed(), txtsenha_->text()) != OperatorSession::Login::Ok) return false;
  for (QLineEdit* e : {txtnome_, txtsenha_, txtconfirma_}) e->setEnabled(false);
  return true;
}

bool FirstStartWizard::keepTerminals() {
  if (const std::optional<PromptMessage> refused =
          StationSetup::refusal(txtidentificacao_->text(), txtip_->text(), txtquantidade_->value())) {
    prompt_.tell(*refused);
    return false;
  }
  // Reached only when refusal found nothing. The name is trimmed and the address cleaned as they
  // are stored, so completeFirstStart compares and defines the same values.
  plan_.terminals = true;
  plan_.serverName = txtidentificacao_->text().trimmed();
  plan_.address = StationSetup::cleanAddress(txtip_->text());
  plan_.count = txtquantidade_->value();
  return true;
}

bool FirstStartWizard::keepOpeningAmount() {
  // An amount that does not parse reuses the opening-register window's MsgBox1 and puts the focus
  // back on the field.
  const std::optional<double> amount = money::parseTyped(txtvalor_->text(), session_.regional());
  if (!amount) {
    prompt_.tell(PromptMessage(QStringLiteral("frmabertura_caixa"), QStringLiteral("MsgBox1")).withIcon(PromptIcon::Warning));
    txtvalor_->setFocus();
    return false;
  }
  plan_.openingAmount = amount;
  return true;
}
