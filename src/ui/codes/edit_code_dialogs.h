#pragma once

#include <QDialog>
#include <vector>

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_lookups.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

// frmalterar_codigos: browsing the codes (first, previous, next, last, find) and saving one;
// the rename and the range change open from it.
class EditCodesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit EditCodesDialog(CodeContext context, QWidget* parent = nullptr);
  QString currentCode() const;

 private:
  void reload(const QString& keep);
  void showRow(int index);
  void find();
  void save();
  void rename();
  void changeRange();

  CodeContext context_;
  std::vector<codes::CodeRecord> rows_;
  int index_ = -1;
  QLineEdit* txtcodigo_;
  QRadioButton* optpre_pago_;
  QRadioButton* optpos_pago_;
  QLineEdit* txtvalor_;
  QLineEdit* txturl_;
  QLineEdit* txtdata_criacao_;
  QLineEdit* txtcliente_;
  QLineEdit* txtbusca_;
};

// frmalterar_em_serie: credit, URL and type of a range of codes.
class RangeEditDialog : public QDialog {
  Q_OBJECT

 public:
  explicit RangeEditDialog(CodeContext context, const QString& firstCode = {}, QWidget* parent = nullptr);

 private:
  void start();

  CodeContext context_;
  QLineEdit* txtcodigo_;
  QLineEdit* txtnumero_;
  QCheckBox* chkvalor_;
  QLineEdit* txtvalor_;
  QCheckBox* chkurl_;
  QLineEdit* txturl_;
  QCheckBox* chktipo_codigo_;
  QRadioButton* optpre_pago_;
  QRadioButton* optpos_pago_;
};

// frmalterar_codigo_acesso: a new text for a code, in every table.
class RenameCodeDialog : public QDialog {
  Q_OBJECT

 public:
  RenameCodeDialog(CodeContext context, const QString& code, QWidget* parent = nullptr);

 private:
  void confirm();

  CodeContext context_;
  QString code_;
  QLineEdit* txtnovo_codigo_;
};
