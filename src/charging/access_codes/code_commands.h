#pragma once

#include <QString>

struct CodeContext;

// The main window's commands on one code (section frmprincipal_adm) and the link of a sold code
// to a customer.
namespace codes {

// Operator permission 48: changing a code's type.
inline constexpr int kChangeType = 48;

// Alterar_Tipo_Codigo: E becomes I and I becomes E, after the operator confirms; refused without
// permission 48 and while the code is in use.
bool Alterar_Tipo_Codigo(const CodeContext& context, const QString& code);

// Alterar_Status_Codigo: frees a code left marked in use, after the operator confirms.
bool Alterar_Status_Codigo(const CodeContext& context, const QString& code);

// Vincular_Codigo: links a code to a customer and marks it sold.
bool Vincular_Codigo(const CodeContext& context, const QString& code, const QString& nome);

}  // namespace codes
