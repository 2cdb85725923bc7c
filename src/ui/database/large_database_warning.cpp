/*
 * Builds the large-database warning: an explanation, the do-not-show-again tick and an OK button
 * that accepts the dialog.
 */
#include "ui/database/large_database_warning.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/database/size_check.h"
#include "store/database/startup.h"
#include "ui/translate_window.h"

LargeDatabaseWarning::LargeDatabaseWarning(const ShopFolder& shop, const Language& language, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmaviso_bd"));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(this);
  text->setObjectName(QStringLiteral("lblaviso"));
  text->setWordWrap(true);
  auto* tick = new QCheckBox(QStringLiteral("chkalerta"), this);
  tick->setObjectName(QStringLiteral("chkalerta"));
  // The tick starts checked only when [Limite Reg] Alerta reads exactly 1; any other value, a
  // missing one included, leaves it clear.
  tick->setChecked(LerINI(shop.configIni(), QStringLiteral("Limite Reg"), QStringLiteral("Alerta")) == QStringLiteral("1"));
  auto* ok = new QPushButton(QStringLiteral("cmdok"), this);
  ok->setObjectName(QStringLiteral("cmdok"));
  layout->addWidget(text);
  layout->addWidget(tick);
  layout->addWidget(ok);
  // Each toggle is written at once, not on OK; the lambda keeps a reference to the shop, which
  // must therefore outlive the dialog.
  connect(tick, &QCheckBox::toggled, this, [&shop](bool on) { size_check::setDoNotShowAgain(shop, on); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  Traduzir_Janela(this, language, storedRegionalFormat(shop));
}
