#pragma once

#include <QDialog>

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_text.h"

class QLineEdit;
class QRadioButton;
class QSpinBox;

// frmsimples: one new code, typed or drawn at random (12 digits); cmdvarios opens the series.
class SingleCodeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SingleCodeDialog(CodeContext context, QWidget* parent = nullptr);
  void setRandom(access_code::RandomDraw random) { random_ = std::move(random); }

 private:
  void loadDefaults();
  void add();

  CodeContext context_;
  access_code::RandomDraw random_ = access_code::systemRandom();
  QLineEdit* txtcodigo_;
  QLineEdit* txtvalor_;
  QLineEdit* txturl_;
  QRadioButton* optexpira_;
  QRadioButton* opttempo_indeterminado_;
};

// frmvarios: a series of codes, sequential or random.
class SeriesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SeriesDialog(CodeContext context, QWidget* parent = nullptr);
  void setRandom(access_code::RandomDraw random) { random_ = std::move(random); }

 private:
  void loadDefaults();
  void start();

  CodeContext context_;
  access_code::RandomDraw random_ = access_code::systemRandom();
  QLineEdit* txtnumero_;
  QRadioButton* optaleatorio_;
  QRadioButton* optseguenciais_;
  QSpinBox* digitos_;
  QLineEdit* txtadi_cartao_;
  QLineEdit* txtfixo_;
  QLineEdit* txtvalor_;
  QLineEdit* txturl_;
  QRadioButton* optexpira_;
  QRadioButton* opttempo_indeterminado_;
};
