#pragma once

#include <QDialog>
#include <vector>

#include "charging/access_codes/code_context.h"
#include "store/customers/customer_records.h"
#include "store/prompt/operator_prompt.h"

class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

// frmetiquetas: address labels of the chosen customers on a sheet of labels.
class LabelsDialog : public QDialog {
  Q_OBJECT

 public:
  LabelsDialog(CodeContext context, std::vector<customers::Customer> chosen, QWidget* parent = nullptr);
  QString pdfPath;  // tests print into this PDF

 private:
  void cmdimprimir_Click();

  CodeContext context_;
  std::vector<customers::Customer> chosen_;
  QSpinBox* spncolunas_;
  QSpinBox* spnlinhas_;
  QSpinBox* spnpular_;
};

// The cards of `chosen` on the card sheet (customers::cardLines), to the default printer or into
// `pdfPath`. Tells `noHeading` when the shop's record lacks the cards' heading and `failed` (with
// the reason) when nothing could be printed; true when printed.
bool printCards(QWidget* parent, Database& db, const std::vector<customers::Customer>& chosen, const QString& pdfPath,
                OperatorPrompt& prompt, const PromptMessage& noHeading, PromptMessage failed);

// frmcartao_personalizado: customer cards for one customer or for all of them.
class CardsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CardsDialog(CodeContext context, QWidget* parent = nullptr);
  QString pdfPath;

 private:
  void Listar_Clientes();
  void cmdimprimir_Click();

  CodeContext context_;
  QLineEdit* txtbusca_;
  QListWidget* lstclientes_;
  QRadioButton* optum_;
  QRadioButton* opttodos_;
};
