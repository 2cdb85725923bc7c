/*
 * Lists and deletes sold packages for the review screen. soldPackages reads Clientes_Pacotes rows,
 * either all of them or those of one package. removeSold and clearSold each ask the operator
 * first, then pass the given keys to deleteRows, which deletes them one by one inside a single
 * transaction.
 */
#include "charging/packages/sold_packages.h"

#include "charging/access_codes/code_context.h"
#include "store/database/database.h"
#include "store/prompt/operator_prompt.h"

namespace packages {
namespace {

const QString kSection = QStringLiteral("frmconsulta_pacotes");

void deleteRows(Database& db, const std::vector<qint64>& codigos) {
  Transaction tx(db);
  // A key that has no row deletes nothing, and the loop does not check for it.
  for (qint64 codigo : codigos) db.exec(QStringLiteral("DELETE FROM Clientes_Pacotes WHERE Codigo=?"), {codigo});
  tx.commit();
}

}  // namespace

std::vector<SoldPackage> soldPackages(Database& db, const QString& package) {
  std::vector<SoldPackage> out;
  // An empty package name selects every row. Code buyers, stored with Nome "-", sort together
  // under that name.
  const bool all = package.isEmpty();
  db.forEach(all ? QStringLiteral("Select * from Clientes_Pacotes Order By Nome, Codigo")
                 : QStringLiteral("Select * from Clientes_Pacotes Where Nome_Pacote=? Order By Nome, Codigo"),
             all ? Params{} : Params{package}, [&](const Row& r) {
               out.push_back({r.integer(QStringLiteral("Codigo")), r.text(QStringLiteral("Nome")),
                              r.text(QStringLiteral("Nick")), r.text(QStringLiteral("Codigo_Acesso")),
                              {r.text(QStringLiteral("Nome_Pacote")), r.text(QStringLiteral("Data_I")),
                               r.text(QStringLiteral("Hora_I")), r.text(QStringLiteral("Data_F")),
                               r.text(QStringLiteral("Hora_F"))},
                              r.text(QStringLiteral("Data_Venda")), r.text(QStringLiteral("Hora_Venda"))});
             });
  return out;
}

bool removeSold(const CodeContext& context, const std::vector<qint64>& codigos) {
  if (codigos.empty()) {
    context.prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox3")).withIcon(PromptIcon::Warning));
    return false;
  }
  // The question includes the number of keys chosen, e.g. 3 for three selected rows.
  if (!context.prompt.ask(PromptMessage(kSection, QStringLiteral("MsgBox4"))
                              .thenText(QString::number(codigos.size()))
                              .thenKey(QStringLiteral("MsgBox5"))
                              .withIcon(PromptIcon::Question)))
    return false;
  deleteRows(context.db, codigos);
  context.prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox6")));
  return true;
}

bool clearSold(const CodeContext& context, const std::vector<qint64>& shown) {
  if (shown.empty()) {
    context.prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox3")).withIcon(PromptIcon::Warning));
    return false;
  }
  if (!context.prompt.ask(PromptMessage(kSection, QStringLiteral("MsgBox2")).withIcon(PromptIcon::Question))) return false;
  // Only the keys passed in are deleted, not the whole table, so the caller must pass exactly the
  // rows it shows.
  deleteRows(context.db, shown);
  context.prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox1")));
  return true;
}

}  // namespace packages
