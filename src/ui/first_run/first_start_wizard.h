#pragma once

#include <QWizard>
#include <optional>

class Language;
class MoneyEdit;
class OperatorPrompt;
class OperatorSession;
class QLineEdit;
class QSpinBox;
class Settings;
struct RegionalFormat;

// What the owner chose at a shop's first start for the steps that come after the administrator:
// the terminals (defined once the database is open) and the first register's opening amount.
struct FirstStartPlan {
  bool terminals = false;  // the owner went through the terminals page
  QString serverName, address;
  int count = 0;
  std::optional<double> openingAmount;
};

// frmprimeiro_inicio: a new shop's first start in three pages. The administrator is created (and
// logged in) when the owner leaves the first page; the terminals and the opening amount are
// checked on their pages and kept in `plan()` for the start-up to carry out.
class FirstStartWizard : public QWizard {
  Q_OBJECT

 public:
  FirstStartWizard(OperatorSession& session, const Settings& settings, const Language& language,
                   OperatorPrompt& prompt, QWidget* parent = nullptr);

  const FirstStartPlan& plan() const { return plan_; }
  bool validateCurrentPage() override;

 private:
  bool createAdministrator();
  bool keepTerminals();
  bool keepOpeningAmount();

  OperatorSession& session_;
  OperatorPrompt& prompt_;
  FirstStartPlan plan_;
  QLineEdit* txtnome_;
  QLineEdit* txtsenha_;
  QLineEdit* txtconfirma_;
  QLineEdit* txtidentificacao_;
  QLineEdit* txtip_;
  QSpinBox* txtquantidade_;
  MoneyEdit* txtvalor_;
};
