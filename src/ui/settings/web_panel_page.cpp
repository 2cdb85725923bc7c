/*
 * Builds the web panel page of the general settings from the stored [Painel Web] values and turns
 * its fields back into ini entries when the dialog confirms. The constructor reads the settings
 * once, fills the fields and wires the check box so that the address, port, certificate and key
 * fields are usable only while the panel is active. newToken replaces the kept token hash with the
 * hash of a freshly generated token, and entries writes whichever hash is held at that moment.
 * entries checks the fields but refuses only when the panel is active.
 */
#include "ui/settings/web_panel_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "store/config/settings.h"
#include "store/prompt/operator_prompt.h"
#include "ui/settings/named_widget.h"
#include "web/web_settings.h"

namespace {
// Language section for the refusal texts and their title; the ini keys themselves go under
// WebPanelSettings::kSection.
const QString kSection = QStringLiteral("frmconfigurações_gerais");

using settings_widgets::named;
}  // namespace

WebPanelPage::WebPanelPage(const Settings& settings, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pgpainel_web"));
  const WebPanelSettings s = WebPanelSettings::read(settings);
  const QString section = QString::fromLatin1(WebPanelSettings::kSection);
  active_ = named<QCheckBox>("chkpainel_web", this);
  active_->setChecked(s.active);
  address_ = named<QLineEdit>("txtendereco_web", this);
  address_->setText(s.address);
  port_ = named<QLineEdit>("txtporta_web", this);
  port_->setText(QString::number(s.port));
  // The file names as written: the page reads them from the shop folder.
  certificate_ = named<QLineEdit>("txtcertificado_web", this);
  certificate_->setText(settings.read(section, QStringLiteral("Certificado")));
  key_ = named<QLineEdit>("txtchave_web", this);
  key_->setText(settings.read(section, QStringLiteral("Chave")));
  token_ = named<QLineEdit>("txttoken_web", this);
  // Starts empty because only a hash is stored, so the field can show a token only after newToken
  // has made one here.
  token_->setReadOnly(true);
  // Starting from the stored hash means a save without a new token writes the existing hash back
  // unchanged.
  tokenHash_ = s.metricsTokenHash;
  auto* generate = named<QPushButton>("cmdtoken_web", this);
  connect(generate, &QPushButton::clicked, this, &WebPanelPage::newToken);

  auto* form = new QFormLayout(this);
  form->addRow(active_);
  form->addRow(named<QLabel>("lblendereco_web", this), address_);
  form->addRow(named<QLabel>("lblporta_web", this), port_);
  form->addRow(named<QLabel>("lblcertificado_web", this), certificate_);
  form->addRow(named<QLabel>("lblchave_web", this), key_);
  auto* tokenRow = new QHBoxLayout;
  tokenRow->addWidget(token_, 1);
  tokenRow->addWidget(generate);
  form->addRow(named<QLabel>("lbltoken_web", this), tokenRow);
  connect(active_, &QCheckBox::toggled, this, &WebPanelPage::updateEnabledStates);
  // Called once after the connection so the initial enabled state matches the stored Ativo value.
  updateEnabledStates();
}

void WebPanelPage::updateEnabledStates() {
  // The token field and its button are left out, so a token can be generated while the panel is
  // off.
  for (QWidget* w : {static_cast<QWidget*>(address_), static_cast<QWidget*>(port_), static_cast<QWidget*>(certificate_),
                     static_cast<QWidget*>(key_)})
    w->setEnabled(active_->isChecked());
}

void WebPanelPage::newToken() {
  // The plain token only goes into the read-only field; the member keeps its hash, which entries
  // writes as Token_Metricas.
  const QString token = metrics_token::generate();
  token_->setText(token);
  tokenHash_ = metrics_token::hash(token);
}

std::optional<QList<ini::Entry>> WebPanelPage::entries(OperatorPrompt& prompt) const {
  bool numeric = false;
  const int port = port_->text().trimmed().toInt(&numeric);
  QString refusal;
  // Only the first failing check is reported: an empty address makes a null QHostAddress and gives
  // MsgBoxWeb1 even if the port is also bad; "0" or "70000" gives MsgBoxWeb2; a certificate
  // "a.pem" with an empty key gives MsgBoxWeb3.
  if (QHostAddress(address_->text().trimmed()).isNull()) refusal = QStringLiteral("MsgBoxWeb1");
  else if (!numeric || port < 1 || port > 65535) refusal = QStringLiteral("MsgBoxWeb2");
  else if (certificate_->text().trimmed().isEmpty() != key_->text().trimmed().isEmpty()) refusal = QStringLiteral("MsgBoxWeb3");
  // An inactive panel skips the refusal, so whatever is typed is saved as it stands.
  if (active_->isChecked() && !refusal.isEmpty()) {
    prompt.tell(PromptMessage(kSection, refusal).withTitle(QStringLiteral("MsgBox1_2")));  // language-keys: dynamic
    return std::nullopt;
  }
  const QString section = QString::fromLatin1(WebPanelSettings::kSection);
  // Porta is written as the trimmed text, not the parsed number; Ativo becomes "1" or "0".
  return QList<ini::Entry>{{section, QStringLiteral("Ativo"), active_->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
                           {section, QStringLiteral("Endereco"), address_->text().trimmed()},
                           {section, QStringLiteral("Porta"), port_->text().trimmed()},
                           {section, QStringLiteral("Certificado"), certificate_->text().trimmed()},
                           {section, QStringLiteral("Chave"), key_->text().trimmed()},
                           {section, QStringLiteral("Token_Metricas"), QString::fromLatin1(tokenHash_)}};
}
