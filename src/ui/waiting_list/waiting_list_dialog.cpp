/*
 * Manages the waiting list in three grids: the queue in order, the free access codes, and the
 * customers who are not queued yet. Each row keeps its key as UserRole data in column 0: the queue
 * position as an int, or the code or customer name as text. Each action reads the selected key,
 * changes the list through waiting_list or WaitingList, and then lists again. After a move, the
 * moved entry is selected again at its new position.
 */
#include "ui/waiting_list/waiting_list_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "sessions/waiting_list.h"
#include "station_link/server.h"
#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/operators/operator_session.h"
#include "ui/codes/code_widgets.h"
#include "ui/translate_window.h"

namespace {

// The right to see access codes while the shop hides them.
constexpr int kSeeHiddenCodes = 27;
// Shown instead of a code while codes are hidden; the row's data still holds the real code.
const QString kHiddenCode = QStringLiteral("-----------");

// Returns 0 when nothing is selected; callers treat 0 or less as no selection.
int selectedPosition(const QTreeWidget* grid) {
  const auto items = grid->selectedItems();
  return items.isEmpty() ? 0 : items.front()->data(0, Qt::UserRole).toInt();
}

// An empty key means nothing is selected, and callers then do nothing.
QString selectedKey(const QTreeWidget* grid) {
  const auto items = grid->selectedItems();
  return items.isEmpty() ? QString() : items.front()->data(0, Qt::UserRole).toString();
}

}  // namespace

WaitingListDialog::WaitingListDialog(Server& server, QWidget* parent) : QDialog(parent), server_(server) {
  setObjectName(QStringLiteral("frmfila"));
  OperatorPrompt& prompt = server_.prompt();
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  layout->addLayout(lists, 1);
  auto* queueColumn = new QVBoxLayout;
  lists->addLayout(queueColumn, 2);
  queue_ = widgets::grid(this, queueColumn, "tab_espera", 2, 1);
  auto* moves = new QHBoxLayout;
  queueColumn->addLayout(moves);
  widgets::button(this, moves, "cmdsubir", code_widgets::guarded(prompt, this, &WaitingListDialog::moveUp));
  widgets::button(this, moves, "cmddescer", code_widgets::guarded(prompt, this, &WaitingListDialog::moveDown));
  widgets::button(this, moves, "cmdremover", code_widgets::guarded(prompt, this, &WaitingListDialog::removeEntry));
  widgets::button(this, moves, "cmdlimpar_fila", code_widgets::guarded(prompt, this, &WaitingListDialog::clearQueue));

  auto* codesColumn = new QVBoxLayout;
  lists->addLayout(codesColumn, 1);
  codes_ = widgets::grid(this, codesColumn, "tab_codigos", 2, 1);
  widgets::button(this, codesColumn, "cmdadicionar_codigo", code_widgets::guarded(prompt, this, &WaitingListDialog::addCode));
  auto* customersColumn = new QVBoxLayout;
  lists->addLayout(customersColumn, 1);
  customers_ = widgets::grid(this, customersColumn, "tab_clientes", 2, 1);
  widgets::button(this, customersColumn, "cmdadicionar_cliente",
                  code_widgets::guarded(prompt, this, &WaitingListDialog::addCustomer));
  auto* bottom = new QHBoxLayout;
  layout->addLayout(bottom);
  bottom->addStretch(1);
  widgets::button(this, bottom, "cmdsair", &QDialog::accept);

  Traduzir_Janela(this, server_.language(), server_.regional());
  // The first load goes through the same guard as the button actions.
  code_widgets::guarded(prompt, this, &WaitingListDialog::refresh)();
}

void WaitingListDialog::refresh() {
  Listar_Espera();
  Listar_Codigos();
  Listar_Clientes();
}

void WaitingListDialog::Listar_Espera() {
  queue_->clear();
  // Codes are hidden only when the shop setting is on and Restrito(kSeeHiddenCodes) holds for the
  // current operator.
  const bool hide = server_.settings().hideAccessCodes() && server_.operators().Restrito(kSeeHiddenCodes);
  for (const waiting_list::Entry& e : waiting_list::entries(server_.database())) {
    // A code entry shows the code or the mask; any other entry shows "name (nick)".
    const QString who = e.isCode() ? (hide ? kHiddenCode : e.code) : e.name + QStringLiteral(" (") + e.nick + u')';
    // For example, position 3 is shown as "3º" and stored as 3 for moves and removal.
    auto* item = new QTreeWidgetItem(queue_, {QString::number(e.position) + QStringLiteral("º"), who});
    item->setData(0, Qt::UserRole, e.position);
  }
  widgets::fitColumns(queue_);
}

// The free codes, with the customer of a linked code.
void WaitingListDialog::Listar_Codigos() {
  codes_->clear();
  const bool hide = server_.settings().hideAccessCodes() && server_.operators().Restrito(kSeeHiddenCodes);
  // This lists codes whose Status is not 'S', in code order, and the Dono subquery fetches the
  // name linked to each code.
  server_.database().forEach(
      QStringLiteral("Select Codigo_Acesso,Tipo_Codigo,Vinculado,(Select Nome From Links Where Links.Codigo_Acesso="
                     "Codigo_Acesso.Codigo_Acesso) As Dono from Codigo_Acesso Where Status <> 'S' Order By Codigo_Acesso"),
      {}, [&](const Row& r) {
        const QString code = r.text(QStringLiteral("Codigo_Acesso"));
        const bool linked = r.value(QStringLiteral("Vinculado")).toInt() != 0;
        // The owner column is filled only when Vinculado is nonzero; the key stays the real code
        // so that adding works while codes are masked.
        auto* item = new QTreeWidgetItem(codes_, {hide ? kHiddenCode : code, linked ? r.text(QStringLiteral("Dono")) : QString()});
        item->setData(0, Qt::UserRole, code);
      });
  widgets::fitColumns(codes_);
}

void WaitingListDialog::Listar_Clientes() {
  customers_->clear();
  // Only customers whose name is not already in Lista_Espera are listed, keyed by name.
  server_.database().forEach(QStringLiteral("Select Codigo,Nome,Nick from Clientes Where Nome not in (Select Nome from "
                                            "Lista_Espera) Order By Nome"),
                             {}, [&](const Row& r) {
                               auto* item = new QTreeWidgetItem(
                                   customers_, {r.text(QStringLiteral("Nome")), r.text(QStringLiteral("Nick"))});
                               item->setData(0, Qt::UserRole, r.text(QStringLiteral("Nome")));
                             });
  widgets::fitColumns(customers_);
}

void WaitingListDialog::addCode() {
  const QString code = selectedKey(codes_);
  if (code.isEmpty()) return;
  // "-" fills the unused half of the pair: a code entry has no name, and a customer entry has no
  // code.
  WaitingList(server_.database(), server_.settings(), server_.prompt()).Adicionar_Lista_Espera(code, QStringLiteral("-"));
  refresh();
}

void WaitingListDialog::addCustomer() {
  const QString name = selectedKey(customers_);
  if (name.isEmpty()) return;
  WaitingList(server_.database(), server_.settings(), server_.prompt()).Adicionar_Lista_Espera(QStringLiteral("-"), name);
  refresh();
}

// The selection is restored at row now - 1, so position n is expected at row n - 1. For example,
// moving position 3 up selects row 1, which shows position 2. An out-of-range row gives a null
// item and selects nothing.
void WaitingListDialog::moveSelected(bool up) {
  const int p = selectedPosition(queue_);
  if (p <= 0 || !waiting_list::move(server_.database(), p, up)) return;
  Listar_Espera();
  const int now = up ? p - 1 : p + 1;
  if (QTreeWidgetItem* item = queue_->topLevelItem(now - 1)) item->setSelected(true);
}

void WaitingListDialog::moveUp() { moveSelected(true); }
void WaitingListDialog::moveDown() { moveSelected(false); }

void WaitingListDialog::removeEntry() {
  const int p = selectedPosition(queue_);
  if (p <= 0) return;
  waiting_list::remove(server_.database(), p);
  // All three grids are rebuilt, because the removed code or customer becomes available to add
  // again.
  refresh();
}

void WaitingListDialog::clearQueue() {
  // The grids are rebuilt only when clearAsked returns true.
  if (WaitingList(server_.database(), server_.settings(), server_.prompt()).clearAsked()) refresh();
}
