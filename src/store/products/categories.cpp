/*
 * Keeps the Categoria table in step with the category names stored as text in Produtos and in the
 * sales tables. New and renamed names pass through usableName, which trims them and checks the
 * length and that no other category has the name. Renaming or removing a category rewrites those
 * texts through moveCategory and, when the category was the settings' default, writes a new
 * default, all inside one transaction. Refusals are told with warnings from frmcadastro_categoria,
 * and database failures with MsgBox5.
 */
#include "store/products/categories.h"

#include <algorithm>

#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/products/product_texts.h"
#include "store/prompt/operator_prompt.h"

namespace products {
namespace {

const QString kSection = QStringLiteral("frmcadastro_categoria");
// The longest name acceptableText lets through.
constexpr int kNameLength = 40;

void refuse(const ProductContext& context, const char* key) {
  context.prompt.tell(PromptMessage(kSection, QString::fromLatin1(key)).withIcon(PromptIcon::Warning));
}

void databaseRefused(const ProductContext& context, const DatabaseError& e) {
  context.prompt.tell(
      PromptMessage(kSection, QStringLiteral("MsgBox5")).thenText(e.message()).withIcon(PromptIcon::Critical));
}

// The typed name when it may become category `codigo`'s (0: a new one); told and empty otherwise.
QString usableName(const ProductContext& context, const QString& typed, qint64 codigo) {
  const QString nome = typed.trimmed();
  if (nome.isEmpty()) return refuse(context, "MsgBox1"), QString();
  if (!acceptableText(nome, kNameLength)) return refuse(context, "MsgBox2"), QString();
  // Codigo<>codigo leaves the category itself out, so keeping its own name is not a duplicate.
  if (!context.db.query(QStringLiteral("Select Codigo from Categoria Where nome=? And Codigo<>?"), {nome, codigo}).empty())
    return refuse(context, "MsgBox3"), QString();
  return nome;
}

// Products and past sales in category `from` move to `to`.
void moveCategory(Database& db, const QString& from, const QString& to) {
  // Rows hold the category's name, not its Codigo, so they are matched by the old text; Produtos
  // comes first, then each sales table.
  QStringList tables{QStringLiteral("Produtos")};
  tables << salesTables(db);
  for (const QString& table : tables)
    db.exec(QStringLiteral("Update %1 Set Categoria=? Where Categoria=?").arg(table), {to, from});
}

// renameCategory reads an empty result as "no such category".
QString nameOf(Database& db, qint64 codigo) {
  return db.scalar(QStringLiteral("Select Nome from Categoria Where Codigo=?"), {codigo}).toString();
}

}  // namespace

std::vector<Category> categories(Database& db) {
  std::vector<Category> out;
  // Sorted by name; Imposto is kept as text.
  db.forEach(QStringLiteral("Select Codigo, Nome, Imposto from Categoria Order By Nome"), {}, [&](const Row& r) {
    out.push_back({r.integer(QStringLiteral("Codigo")), r.text(QStringLiteral("Nome")), r.text(QStringLiteral("Imposto"))});
  });
  return out;
}

qint64 addCategory(const ProductContext& context, const QString& typed) {
  const QString nome = usableName(context, typed, 0);
  if (nome.isEmpty()) return 0;
  try {
    Transaction tx(context.db);
    const qint64 codigo = context.db.nextKey(QStringLiteral("Categoria"));
    context.db.exec(QStringLiteral("Insert into Categoria (Codigo,nome) values (?,?)"), {codigo, nome});
    tx.commit();
    return codigo;
  } catch (const DatabaseError& e) {
    databaseRefused(context, e);
    return 0;
  }
}

bool renameCategory(const ProductContext& context, qint64 codigo, const QString& typed) {
  const QString old = nameOf(context.db, codigo);
  if (old.isEmpty()) return refuse(context, "MsgBox4"), false;
  const QString nome = usableName(context, typed, codigo);
  if (nome.isEmpty()) return false;
  // An unchanged name succeeds without writing anything.
  if (nome == old) return true;
  try {
    Transaction tx(context.db);
    context.db.exec(QStringLiteral("Update Categoria Set Nome=? Where Codigo=?"), {nome, codigo});
    moveCategory(context.db, old, nome);
    // The settings file is written last: a refused write rolls the rows back with it.
    if (old == context.settings.defaultCategory() &&
        !context.settings.write(QStringLiteral("Categorias"), QStringLiteral("Padrao"), nome))
      throw DatabaseError(context.settings.shop().configIni());
    tx.commit();
    return true;
  } catch (const DatabaseError& e) {
    databaseRefused(context, e);
    return false;
  }
}

bool removeCategories(const ProductContext& context, const std::vector<qint64>& codigos, const QString& target) {
  if (codigos.empty()) return refuse(context, "MsgBox4"), false;
  // The target is found by its name. A target with no category (key 0) is refused with MsgBox6,
  // and so is a target among the categories being removed, since its rows would be moved into a
  // category that is then deleted.
  const qint64 targetCode =
      context.db.scalar(QStringLiteral("Select Codigo from Categoria Where Nome=?"), {target}).toLongLong();
  if (targetCode == 0 || std::find(codigos.begin(), codigos.end(), targetCode) != codigos.end())
    return refuse(context, "MsgBox6"), false;
  if (!context.prompt.ask(PromptMessage(kSection, QStringLiteral("MsgBox11")).withIcon(PromptIcon::Question)))
    return false;
  try {
    Transaction tx(context.db);
    // Each category's rows move to the target before the category is deleted. Removing {3, 5} into
    // "Geral" turns the rows named after 3 and 5 into "Geral". A refused settings write throws, so
    // nothing is committed.
    for (qint64 codigo : codigos) {
      const QString nome = nameOf(context.db, codigo);
      moveCategory(context.db, nome, target);
      // The default category must stay one that exists.
      if (nome == context.settings.defaultCategory() &&
          !context.settings.write(QStringLiteral("Categorias"), QStringLiteral("Padrao"), target))
        throw DatabaseError(context.settings.shop().configIni());
      context.db.exec(QStringLiteral("DELETE from Categoria WHERE Codigo=?"), {codigo});
    }
    tx.commit();
    return true;
  } catch (const DatabaseError& e) {
    databaseRefused(context, e);
    return false;
  }
}

}  // namespace products
