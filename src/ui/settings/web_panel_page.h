#pragma once

#include <QWidget>
#include <optional>

#include "store/config/ini_file.h"

class OperatorPrompt;
class QCheckBox;
class QLineEdit;
class Settings;

// The general settings' page of the owner's web page (pgpainel_web): [Painel Web] Ativo,
// Endereco, Porta, Certificado and Chave, and a new /metrics token. The token is shown once, in
// this page, and only its hash is kept.
class WebPanelPage : public QWidget {
  Q_OBJECT

 public:
  explicit WebPanelPage(const Settings& settings, QWidget* parent = nullptr);

  // The keys to write, or nothing (and the operator told why) when a field is wrong.
  std::optional<QList<ini::Entry>> entries(OperatorPrompt& prompt) const;
  void newToken();

 private:
  void updateEnabledStates();

  QCheckBox* active_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLineEdit* port_ = nullptr;
  QLineEdit* certificate_ = nullptr;
  QLineEdit* key_ = nullptr;
  QLineEdit* token_ = nullptr;   // the new token, shown until the dialog closes
  QByteArray tokenHash_;         // kept hash, or the new token's
};
