/*
 * Builds the customer query's SQL from a QueryFilter and then applies the age bounds in code to
 * each fetched row, because the age comes from the stored birth-date text. Each filled filter
 * appends one clause and, where needed, one bound parameter. The other functions act on customers
 * already chosen: group and authorisation changes, each in one transaction, and the mail list,
 * prize draw, address label and card. These read the stored fields through filled, so placeholders
 * come out as empty.
 */
#include "store/customers/customer_query.h"

#include "store/cash/stored_text.h"
#include "store/customers/customer_dates.h"
#include "store/database/database.h"

namespace customers {
namespace {

// A field as shown: its placeholder reads as empty.
QString filled(const QString& text) {
  // Any of the four placeholders counts as empty in any field, and only an exact match counts. A
  // padded " ------" stays as text, then trimmed.
  for (const char* p : {kEmptyText, kEmptyBirth, kEmptyPostcode, kEmptyState})
    if (text == QLatin1String(p)) return {};
  return text.trimmed();
}

// Parts that are empty after filled are dropped, so no separator dangles: rua "Rua A" with numero
// "------" gives "Rua A", not "Rua A, ".
QString joined(std::initializer_list<QString> parts, const QString& separator) {
  QStringList out;
  for (const QString& p : parts)
    if (!filled(p).isEmpty()) out << filled(p);
  return out.join(separator);
}

}  // namespace

std::vector<Customer> Pesquisar(Database& db, const QueryFilter& f, const QDate& today, const RegionalFormat& regional) {
  // A leading clause lets every later filter start with " AND"; it also leaves out rows whose
  // Codigo is 0 or below.
  QString sql = QStringLiteral("Codigo > 0");
  Params params;
  if (!f.prefix.trimmed().isEmpty()) {
    sql += f.byNick ? QStringLiteral(" AND Nick LIKE ? ESCAPE '\\'") : QStringLiteral(" AND Nome LIKE ? ESCAPE '\\'");
    // Parameters are pushed in the same order as their ? marks are appended, so a new filter must
    // keep that pairing.
    params.push_back(stored::likePrefix(f.prefix.trimmed()));
  }
  if (!f.email.trimmed().isEmpty()) {
    // A substring test, so "mail.com" matches anywhere in the address.
    sql += QStringLiteral(" AND INSTR(E_mail, ?) > 0");
    params.push_back(f.email.trimmed());
  }
  if (!f.group.isEmpty()) {
    sql += QStringLiteral(" AND Grupo = ?");
    params.push_back(f.group);
  }
  // Authorised::Any adds no clause.
  if (f.authorised == QueryFilter::Authorised::Yes) sql += QStringLiteral(" AND Autorizado = True");
  if (f.authorised == QueryFilter::Authorised::No) sql += QStringLiteral(" AND Autorizado = False");
  std::vector<Customer> out;
  db.forEach(QStringLiteral("Select * From Clientes Where ") + sql +
                 (f.byNick ? QStringLiteral(" Order By Nick") : QStringLiteral(" Order By Nome")),
             params, [&](const Row& r) {
               Customer c = fromRow(r);
               if (f.youngerThan || f.olderThan) {
                 const auto age = ageOf(c, today, regional);
                 // The bounds are strict: youngerThan 18 keeps ages 0 to 17, and olderThan 60
                 // keeps 61 and up. When either bound is set, a customer without a usable birth
                 // date (ageOf empty) is dropped.
                 if (!age || (f.youngerThan && *age >= *f.youngerThan) || (f.olderThan && *age <= *f.olderThan)) return;
               }
               out.push_back(std::move(c));
             });
  return out;
}

void changeGroup(Database& db, const QStringList& names, const QString& group) {
  Transaction tx(db);
  // One update per name inside one transaction; a name with no row changes nothing.
  for (const QString& n : names) db.exec(QStringLiteral("UPDATE Clientes SET Grupo=? WHERE Nome=?"), {group, n});
  tx.commit();
}

void authorise(Database& db, const QStringList& names, bool authorised) {
  Transaction tx(db);
  for (const QString& n : names) db.exec(QStringLiteral("UPDATE Clientes SET Autorizado=? WHERE Nome=?"), {authorised, n});
  tx.commit();
}

QString mailList(const std::vector<Customer>& chosen) {
  QStringList out;
  for (const Customer& c : chosen) {
    const QString mail = filled(c.eMail);
    if (mail.contains(u'@') && !out.contains(mail, Qt::CaseInsensitive)) out << mail;
  }
  return out.join(QStringLiteral("; "));
}

const Customer* drawWinner(const std::vector<Customer>& chosen, const std::function<double()>& random) {
  if (chosen.empty()) return nullptr;
  // The product picks the index: 4 customers with random() 0.74 gives 2.96, which becomes 2. The
  // min keeps a value of 1.0 on the last customer.
  const auto index = std::min(chosen.size() - 1, size_t(random() * double(chosen.size())));
  return &chosen[index];
}

QStringList addressLabel(const Customer& c) {
  QStringList lines{c.nome};
  QString street = joined({c.rua, c.numero}, QStringLiteral(", "));
  if (!filled(c.complemento).isEmpty()) street += QStringLiteral(" - ") + filled(c.complemento);
  // The name line is always first. The last line joins postcode and "Cidade/UF" with two spaces,
  // as in "01.234-567  Lins/SP".
  for (const QString& line : {street, filled(c.bairro), joined({c.cep, joined({c.cidade, c.uf}, QStringLiteral("/"))}, QStringLiteral("  "))})
    if (!line.isEmpty()) lines << line;
  return lines;
}

std::optional<QStringList> cardLines(Database& db, const Customer& c) {
  // The shop's own record is Empresa 1; without it, or when its name or COD is empty or a
  // placeholder, there is no card.
  const auto shop = db.query(QStringLiteral("Select Nome_Fantasia, COD From Empresa Where Codigo=1"));
  if (shop.empty()) return std::nullopt;
  const QString name = filled(shop.front().text(QStringLiteral("Nome_Fantasia")));
  const QString cod = filled(shop.front().text(QStringLiteral("COD")));
  if (name.isEmpty() || cod.isEmpty()) return std::nullopt;
  // The code is padded to three digits: COD "AB" with codigo 7 gives "AB-007", and codigo 1234
  // stays "AB-1234".
  QStringList lines{name, cod + QStringLiteral("-") + QString::number(c.codigo).rightJustified(3, u'0'), c.nome};
  if (!filled(c.nick).isEmpty()) lines << filled(c.nick);
  return lines;
}

}  // namespace customers
