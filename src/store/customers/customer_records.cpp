/*
 * Maps Clientes rows to Customer values and writes them back. Each write path first runs
 * withPlaceholders, so empty fields are stored as their placeholder texts. check validates
 * uniqueness of name, nick and document against other rows, leaving out `self` by Codigo, and the
 * date and postcode formats. add and edit do not call it themselves, so it must run first. edit
 * carries a changed name into every table that stores Nome, and remove clears linked access codes
 * before the links, one transaction per call.
 */
#include "store/customers/customer_records.h"

#include <QRegularExpression>

#include "store/cash/stored_text.h"
#include "store/config/settings.h"
#include "store/database/database.h"

namespace customers {
namespace {

// Codigo first, then the order values() returns. add prepends the key, so these 20 columns pair
// with the insert's 20 ? marks.
const QString kFields = QStringLiteral(
    "Codigo, Nome, Data_Nasc, Rua, Numero, Complemento, Bairro, Cidade, UF,Tel_Residencial,Tel_Comercial,Tel_Celular,"
    "E_mail,Obs,CEP,Grupo,Nick, Filiacao, Documento, Autorizado");

// Whitespace-only text counts as blank and becomes the placeholder.
QString orPlaceholder(const QString& text, const char* placeholder) {
  const QString t = text.trimmed();
  return t.isEmpty() ? QString::fromLatin1(placeholder) : t;
}

// Nick and document are checked for uniqueness only when they hold a real value.
bool isPlaceholder(const QString& text) { return text.isEmpty() || text == QLatin1String(kEmptyText); }

}  // namespace

Customer fromRow(const Row& r) {
  Customer c;
  c.codigo = r.integer(QStringLiteral("Codigo"));
  c.nome = r.text(QStringLiteral("Nome"));
  c.dataNasc = r.text(QStringLiteral("Data_Nasc"));
  c.rua = r.text(QStringLiteral("Rua"));
  c.numero = r.text(QStringLiteral("Numero"));
  c.complemento = r.text(QStringLiteral("Complemento"));
  c.bairro = r.text(QStringLiteral("Bairro"));
  c.cidade = r.text(QStringLiteral("Cidade"));
  c.uf = r.text(QStringLiteral("UF"));
  c.telResidencial = r.text(QStringLiteral("Tel_Residencial"));
  c.telComercial = r.text(QStringLiteral("Tel_Comercial"));
  c.telCelular = r.text(QStringLiteral("Tel_Celular"));
  c.eMail = r.text(QStringLiteral("E_mail"));
  c.obs = r.text(QStringLiteral("Obs"));
  c.cep = r.text(QStringLiteral("CEP"));
  c.grupo = r.text(QStringLiteral("Grupo"));
  c.nick = r.text(QStringLiteral("Nick"));
  c.filiacao = r.text(QStringLiteral("Filiacao"));
  c.documento = r.text(QStringLiteral("Documento"));
  c.autorizado = r.flag(QStringLiteral("Autorizado"));
  return c;
}

namespace {

// The values in the order of kFields, after the key.
Params values(const Customer& c) {
  // The same order as kFields without Codigo and as edit's SET list; a new column must go into all
  // three.
  return {c.nome,  c.dataNasc, c.rua,      c.numero,    c.complemento, c.bairro,   c.cidade,
          c.uf,    c.telResidencial, c.telComercial, c.telCelular, c.eMail, c.obs, c.cep,
          c.grupo, c.nick,     c.filiacao, c.documento, c.autorizado};
}

bool taken(Database& db, const QString& sql, const QString& value, qint64 self) {
  // Another row holds the value when the scalar comes back valid. With self 0, no customer with a
  // positive Codigo is excluded.
  return db.scalar(sql + QStringLiteral(" AND Codigo <> ?"), {value, self}).isValid();
}

}  // namespace

Customer withPlaceholders(Customer c) {
  for (QString* field : {&c.nome, &c.rua, &c.numero, &c.complemento, &c.bairro, &c.cidade, &c.telResidencial,
                         &c.telComercial, &c.telCelular, &c.eMail, &c.obs, &c.grupo, &c.nick, &c.filiacao,
                         &c.documento})
    *field = orPlaceholder(*field, kEmptyText);
  // The loop above turned a blank name into "------"; turning it back to empty lets check report
  // NoName.
  c.nome = c.nome == QLatin1String(kEmptyText) ? QString() : c.nome;  // a name has no placeholder
  c.dataNasc = orPlaceholder(c.dataNasc, kEmptyBirth);
  c.cep = orPlaceholder(c.cep, kEmptyPostcode);
  c.uf = orPlaceholder(c.uf, kEmptyState);
  // A blank group is stored as kNoGroup rather than "------".
  if (c.grupo == QLatin1String(kEmptyText)) c.grupo = QString::fromLatin1(kNoGroup);
  return c;
}

QString Nick_Sequencial(Database& db) {
  const QVariant max = db.scalar(QStringLiteral("Select Max(val(Nick)) from Clientes"));
  // No rows gives a null max and "1". Otherwise max plus 1, truncated: numeric nicks "7" and "12"
  // give "13".
  return QString::number(max.isNull() ? 1 : qint64(max.toDouble()) + 1);
}

Customer newCustomer(Database& db, const Settings& settings) {
  Customer c;
  const auto shop = db.query(QStringLiteral("Select * From Empresa Where Codigo=1"));
  // Without the shop's record, city, state and postcode stay empty and withPlaceholders fills them
  // at save.
  if (!shop.empty()) {
    c.cidade = shop.front().text(QStringLiteral("Cidade"));
    c.uf = shop.front().text(QStringLiteral("UF"));
    c.cep = shop.front().text(QStringLiteral("Cep"));
  }
  c.grupo = settings.defaultCustomerGroup();
  if (settings.nickSequence()) c.nick = Nick_Sequencial(db);
  return c;
}

std::optional<Customer> find(Database& db, const QString& nome) {
  const auto rows = db.query(QStringLiteral("Select * From Clientes Where Nome=?"), {nome});
  if (rows.empty()) return std::nullopt;
  return fromRow(rows.front());
}

std::optional<Customer> findByCode(Database& db, qint64 codigo) {
  const auto rows = db.query(QStringLiteral("Select * From Clientes Where Codigo=?"), {codigo});
  if (rows.empty()) return std::nullopt;
  return fromRow(rows.front());
}

std::vector<Customer> list(Database& db, const QString& prefix, bool byNick) {
  const QString field = byNick ? QStringLiteral("Nick") : QStringLiteral("Nome");
  std::vector<Customer> out;
  // The column comes from two fixed names, so %1 never carries the caller's text. Rows with Codigo
  // 0 or below are left out.
  db.forEach(QStringLiteral("Select * From Clientes Where Codigo > 0 AND %1 LIKE ? ESCAPE '\\' Order By %1").arg(field),
             {stored::likePrefix(prefix)}, [&](const Row& r) { out.push_back(fromRow(r)); });
  return out;
}

Check check(Database& db, const Customer& raw, const RegionalFormat& regional, qint64 self) {
  // Checks run on the placeholder-filled copy, so a blank postcode becomes "00.000-000", which the
  // pattern accepts, while "12345-678" fails.
  const Customer c = withPlaceholders(raw);
  if (c.nome.isEmpty()) return Check::NoName;
  if (taken(db, QStringLiteral("Select Nome From Clientes Where Nome=?"), c.nome, self)) return Check::NameTaken;
  if (!isPlaceholder(c.nick) &&
      taken(db, QStringLiteral("Select Nome From Clientes Where Nick=? AND Nick <> '------'"), c.nick, self))
    return Check::NickTaken;
  if (!isPlaceholder(c.documento) &&
      taken(db, QStringLiteral("Select Nome From Clientes Where Documento=?"), c.documento, self))
    return Check::DocumentTaken;
  if (!stored::parseDate(c.dataNasc, regional)) return Check::BadDate;
  static const QRegularExpression postcode(QStringLiteral("^\\d\\d\\.\\d\\d\\d-\\d\\d\\d$"));
  if (!postcode.match(c.cep).hasMatch()) return Check::BadPostcode;
  return Check::Ok;
}

qint64 add(Database& db, const Customer& raw) {
  const Customer c = withPlaceholders(raw);
  Transaction tx(db);
  // The key is taken inside the transaction, so key and insert commit together.
  const qint64 codigo = db.nextKey(QStringLiteral("Clientes"));
  Params params = values(c);
  params.insert(params.begin(), codigo);
  db.exec(QStringLiteral("Insert into Clientes (%1) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(kFields),
          params);
  tx.commit();
  return codigo;
}

void edit(Database& db, const Customer& raw) {
  const Customer c = withPlaceholders(raw);
  Transaction tx(db);
  const QString old =
      db.scalar(QStringLiteral("Select Nome From Clientes Where Codigo=?"), {c.codigo}).toString();
  Params params = values(c);
  params.push_back(c.codigo);
  db.exec(QStringLiteral("Update Clientes Set Nome=?, Data_Nasc=?, Rua=?, Numero=?, Complemento=?, Bairro=?, "
                         "Cidade=?, UF=?, Tel_Residencial=?, Tel_Comercial=?, Tel_Celular=?, E_mail=?, Obs=?, CEP=?, "
                         "Grupo=?, Nick=?, Filiacao=?, Documento=?, Autorizado=? Where Codigo = ?"),
          params);
  if (!old.isEmpty() && old != c.nome) {
    // Each table is matched by the old name, which the update above no longer holds in Clientes.
    for (const char* table : {"Links", "Lista_espera", "Log", "Clientes_Bloqueados", "Monitor_Impressao",
                              "Venda_Codigos", "Venda_Produtos"})
      db.exec(QStringLiteral("Update %1 Set Nome=? Where Nome = ?").arg(QString::fromLatin1(table)), {c.nome, old});
  }
  tx.commit();
}

void remove(Database& db, const QStringList& names) {
  Transaction tx(db);
  for (const QString& nome : names) {
    // Access codes go first: the subquery finds them through the Links rows deleted next. Clientes
    // goes last.
    db.exec(QStringLiteral("Delete from Codigo_Acesso WHERE Codigo_Acesso in (Select Codigo_Acesso from Links "
                           "Where Nome=?)"),
            {nome});
    db.exec(QStringLiteral("Delete from Links Where Nome=?"), {nome});
    db.exec(QStringLiteral("DELETE FROM Clientes WHERE Nome=?"), {nome});
  }
  tx.commit();
}

QStringList groupNames(Database& db) {
  // kNoGroup is always first, whether or not Grupo_Clientes holds it. A repeated or stored
  // "NENHUM" is not added twice.
  QStringList out{QString::fromLatin1(kNoGroup)};
  db.forEach(QStringLiteral("Select Grupo From Grupo_Clientes Order By Grupo"), {}, [&](const Row& r) {
    const QString g = r.text(QStringLiteral("Grupo"));
    if (!out.contains(g)) out << g;
  });
  return out;
}

}  // namespace customers
