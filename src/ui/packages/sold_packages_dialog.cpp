/*
 * Shows the sold packages in a nine-column grid, either all of them or only those of the package
 * chosen in cmbpacote, and lets the operator remove the selected rows or every row shown. The
 * constructor fills the combo, then connects it to list and the grid's selection to refresh. list
 * rebuilds the grid and ends in refresh, which sets which buttons are enabled. remove and clear
 * pass the rows' stored keys to the packages store and rebuild the list only when the store
 * reports success.
 */
#include "ui/packages/sold_packages_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "charging/access_codes/code_text.h"
#include "charging/packages/package_catalogue.h"
#include "charging/packages/sold_packages.h"
#include "station_link/server.h"
#include "store/config/settings.h"
#include "store/language/language_file.h"
#include "ui/codes/code_widgets.h"
#include "ui/codes/code_windows.h"
#include "ui/translate_window.h"

namespace {

const QString kSection = QStringLiteral("frmconsulta_pacotes");
constexpr int kColumns = 9;

// Reads each row's key from column 0 under Qt::UserRole, where list stores it, keeping the order
// of the given items.
std::vector<qint64> keysOf(const QList<QTreeWidgetItem*>& items) {
  std::vector<qint64> keys;
  for (const QTreeWidgetItem* item : items) keys.push_back(item->data(0, Qt::UserRole).toLongLong());
  return keys;
}

}  // namespace

SoldPackagesDialog::SoldPackagesDialog(Server& server, QWidget* parent) : QDialog(parent), context_(codeContext(server)) {
  setObjectName(kSection);
  setMinimumSize(760, 360);  // the nine columns side by side
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  cmbpacote_ = code_widgets::combo(this, form, "lblpacote", "cmbpacote");
  tab_vendidos_ = widgets::grid(this, layout, "tab_vendidos", kColumns, 1);
  tab_vendidos_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  OperatorPrompt& prompt = context_.prompt;
  cmdremover_ = widgets::button(this, buttons, "cmdremover", code_widgets::guarded(prompt, this, &SoldPackagesDialog::remove));
  cmdlimpar_ = widgets::button(this, buttons, "cmdlimpar", code_widgets::guarded(prompt, this, &SoldPackagesDialog::clear));
  widgets::button(this, buttons, "cmdsair", &QDialog::accept);
  Traduzir_Janela(this, context_.language, context_.regional);
  // The first entry lists every package.
  cmbpacote_->addItem(context_.language.text(kSection, QStringLiteral("String1")));
  // The names follow the all-packages entry, so combo index n selects package name n-1 and index 0
  // never names a package.
  cmbpacote_->addItems(packages::packageNames(context_.db));
  // Connected only after the combo is filled, so adding items does not trigger list; the explicit
  // list() below does the first fill.
  connect(cmbpacote_, &QComboBox::currentIndexChanged, this, &SoldPackagesDialog::list);
  connect(tab_vendidos_, &QTreeWidget::itemSelectionChanged, this, &SoldPackagesDialog::refresh);
  list();
}

void SoldPackagesDialog::list() {
  tab_vendidos_->clear();
  // Index 0 passes an empty name, which soldPackages receives for "every package"; index 2, for
  // example, passes the text of the second package name.
  const QString package = cmbpacote_->currentIndex() > 0 ? cmbpacote_->currentText() : QString();
  const bool hide = context_.settings.hideAccessCodes();
  for (const packages::SoldPackage& s : packages::soldPackages(context_.db, package)) {
    const packages::Period& p = s.period;
    // A code of "-" is shown as it is; any other code goes through access_code::shown with the
    // hide-codes setting.
    const QString code = s.code == u"-" ? s.code : access_code::shown(s.code, hide);
    auto* item = new QTreeWidgetItem(tab_vendidos_, {s.nome, s.nick, code, p.name, p.startDay, p.startTime, p.endDay,
                                                     p.endTime, (s.soldDate + u' ' + s.soldTime).trimmed()});
    // This key is what remove and clear send to the store, because the shown code may be hidden or
    // "-".
    item->setData(0, Qt::UserRole, s.codigo);
  }
  widgets::fitColumns(tab_vendidos_);
  // Runs refresh after every rebuild so the buttons match the new row count, even when clearing
  // the grid fires no selection signal.
  refresh();
}

void SoldPackagesDialog::refresh() {
  // Remove needs at least one selected row, and clear needs at least one row shown.
  cmdremover_->setEnabled(!tab_vendidos_->selectedItems().isEmpty());
  cmdlimpar_->setEnabled(tab_vendidos_->topLevelItemCount() > 0);
}

void SoldPackagesDialog::remove() {
  if (packages::removeSold(context_, keysOf(tab_vendidos_->selectedItems()))) list();
}

void SoldPackagesDialog::clear() {
  QList<QTreeWidgetItem*> shown;
  // Collects only the rows currently listed, so with a package chosen, only that package's sales
  // are cleared.
  for (int i = 0; i < tab_vendidos_->topLevelItemCount(); ++i) shown << tab_vendidos_->topLevelItem(i);
  if (packages::clearSold(context_, keysOf(shown))) list();
}
