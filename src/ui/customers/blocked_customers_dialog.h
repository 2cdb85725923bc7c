#pragma once

#include <QDialog>

#include "charging/access_codes/code_context.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;

// frmclientes_bloqueados: blocking customers and access codes, and the debt limit of each
// customer group with the switch [Bloqueio Clientes] Ativo.
class BlockedCustomersDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BlockedCustomersDialog(CodeContext context, QWidget* parent = nullptr);

 private:
  void Listar_Clientes();
  void Listar_Codigos();
  void Listar_Clientes_Bloqueados();
  void Listar_Limites();
  void blockCustomer();
  void blockCode();
  void unblock();
  void unblockAll();
  void Adicionar_Limite();
  void removeLimit();
  void apply();
  void refuse(const char* key);

  CodeContext context_;
  QLineEdit* txtbusca_;
  QTreeWidget* tab_clientes_;
  QTreeWidget* tab_codigos_;
  QLineEdit* txtmotivo_;
  QTreeWidget* tab_bloqueados_;
  QComboBox* cmbgrupo_;
  QLineEdit* txtvalor_;
  QTreeWidget* tab_limites_;
  QCheckBox* chkativo_;
};
