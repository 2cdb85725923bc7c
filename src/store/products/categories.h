#pragma once

#include <QString>
#include <vector>

#include "store/products/product_context.h"

class Database;

// Product categories (frmcadastro_categoria). A category's name is stored in each product and
// in each past sale, so a rename or a removal rewrites them in the same transaction.
namespace products {

struct Category {
  qint64 codigo = 0;
  QString nome;
  QString imposto;
};

std::vector<Category> categories(Database& db);

// Adds a category; its Codigo, or 0 when refused (empty, unacceptable or taken name).
qint64 addCategory(const ProductContext& context, const QString& nome);

// Renames category `codigo`; products, past sales (archive included) and [Categorias] Padrao
// follow. False when refused.
bool renameCategory(const ProductContext& context, qint64 codigo, const QString& nome);

// Removes the categories after confirmation; their products and past sales move to `target`,
// which must be a category that stays.
bool removeCategories(const ProductContext& context, const std::vector<qint64>& codigos, const QString& target);

}  // namespace products
