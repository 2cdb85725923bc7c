#pragma once

#include <QDialog>
#include <memory>

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_text.h"

class QFormLayout;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class Settings;

// The credit, URL and type of new codes (txtvalor, txturl, optexpira / opttempo_indeterminado),
// loaded with the [Codigo Rapido] defaults (a post-paid default the operator may not choose
// falls back to an expiring code).
struct NewCodeTerms {
  NewCodeTerms(QWidget* parent, QFormLayout* form, const RegionalFormat& regional, const QString& currency);
  void loadDefaults(const Settings& settings);

  QLineEdit* txtvalor;
  QLineEdit* txturl;
  QRadioButton* optexpira;
  QRadioButton* opttempo_indeterminado;
};

// frmsimples: one new code, typed or drawn at random (12 digits); cmdvarios opens the series.
class SingleCodeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SingleCodeDialog(CodeContext context, QWidget* parent = nullptr);
  void setRandom(access_code::RandomDraw random) { random_ = std::move(random); }

 private:
  void add();

  CodeContext context_;
  access_code::RandomDraw random_ = access_code::systemRandom();
  QLineEdit* txtcodigo_;
  std::unique_ptr<NewCodeTerms> terms_;
};

// frmvarios: a series of codes, sequential or random.
class SeriesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SeriesDialog(CodeContext context, QWidget* parent = nullptr);
  void setRandom(access_code::RandomDraw random) { random_ = std::move(random); }

 private:
  void start();

  CodeContext context_;
  access_code::RandomDraw random_ = access_code::systemRandom();
  QLineEdit* txtnumero_;
  QRadioButton* optaleatorio_;
  QRadioButton* optseguenciais_;
  QSpinBox* digitos_;
  QLineEdit* txtadi_cartao_;
  QLineEdit* txtfixo_;
  std::unique_ptr<NewCodeTerms> terms_;
};
