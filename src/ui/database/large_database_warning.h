#pragma once

#include <QDialog>

class Language;
class ShopFolder;

// frmaviso_bd: the database is large; the shop is advised to archive old rows. The tick
// chkalerta ("do not show again") writes [Limite Reg] Alerta at once.
class LargeDatabaseWarning : public QDialog {
  Q_OBJECT

 public:
  LargeDatabaseWarning(const ShopFolder& shop, const Language& language, QWidget* parent = nullptr);
};
