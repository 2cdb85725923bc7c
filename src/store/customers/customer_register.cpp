/*
 * Wraps the record functions with the operator's messages. passes turns each Check result into its
 * message of the frmcadastro_clientes section, and each command writes only after its checks pass.
 * addCustomer clears Codigo, so uniqueness is tested against every stored customer. editCustomer
 * keeps the customer's own Codigo, so its unchanged name, nick and document are not counted as
 * taken. deleteCustomers refuses, or asks for confirmation, before it removes anything.
 */
#include "store/customers/customer_register.h"

#include "store/database/database.h"
#include "store/prompt/operator_prompt.h"

namespace customers {
namespace {

const QString kRegister = QStringLiteral("frmcadastro_clientes");

// Returns false so that callers can return its result directly.
bool refuse(const RegisterContext& context, const QString& section, const char* key) {
  context.prompt.tell(PromptMessage(section, QString::fromLatin1(key)).withIcon(PromptIcon::Warning));
  return false;
}

// The checks of a new or edited customer, told with their messages.
bool passes(const RegisterContext& context, const Customer& c) {
  switch (check(context.db, c, context.regional, c.codigo)) {
    case Check::Ok: return true;
    case Check::NoName: return refuse(context, kRegister, "MsgBox18");
    case Check::NameTaken:
      // The name is shown between two texts, under its own title.
      context.prompt.tell(PromptMessage(kRegister, QStringLiteral("MsgBox6"))
                              .thenText(c.nome.trimmed())
                              .thenKey(QStringLiteral("MsgBox6_3"))
                              .withTitle(QStringLiteral("MsgBox6_2"))
                              .withIcon(PromptIcon::Warning));
      return false;
    case Check::NickTaken: return refuse(context, kRegister, "MsgBox7");
    case Check::DocumentTaken: return refuse(context, kRegister, "MsgBox8");
    case Check::BadDate: return refuse(context, kRegister, "MsgBox19");
    case Check::BadPostcode: return refuse(context, kRegister, "MsgBox20");
  }
  // Reached only by a value outside the listed enumerators.
  return false;
}

}  // namespace

std::optional<qint64> addCustomer(const RegisterContext& context, const Customer& customer) {
  Customer c = customer;
  // Cleared so that a customer copied from an existing one is not checked as that one.
  c.codigo = 0;
  if (!passes(context, c)) return std::nullopt;
  const qint64 codigo = add(context.db, c);
  context.prompt.tell(PromptMessage(kRegister, QStringLiteral("MsgBox21")));
  return codigo;
}

bool editCustomer(const RegisterContext& context, const Customer& customer) {
  // A Codigo of 0 or below means no customer is chosen.
  if (customer.codigo <= 0) return refuse(context, kRegister, "MsgBox4");
  if (!passes(context, customer)) return false;
  edit(context.db, customer);
  return true;
}

bool deleteCustomers(const RegisterContext& context, const QString& section, const QStringList& names) {
  if (names.isEmpty()) return refuse(context, section, "MsgBox10");  // language-keys: dynamic
  // One name whose linked access code has status 'S' stops the whole delete before the question,
  // and nothing is removed.
  for (const QString& nome : names)
    if (context.db.scalar(QStringLiteral("Select Codigo_Acesso From Codigo_Acesso Where status='S' And Codigo_Acesso in "
                                         "(Select Codigo_Acesso From Links Where Nome=?)"),
                          {nome})
            .isValid())
      return refuse(context, section, "MsgBox11");  // language-keys: dynamic
  // A declined confirmation returns false with nothing removed.
  if (!context.prompt.ask(PromptMessage(section, QStringLiteral("MsgBox9")).withIcon(PromptIcon::Question)))  // language-keys: dynamic
    return false;
  remove(context.db, names);
  return true;
}

}  // namespace customers
