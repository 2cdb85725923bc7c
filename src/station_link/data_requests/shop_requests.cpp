// The data requests about the shop rather than the session rows: program statistics, the
// customer's nick, mileage, the product menu and the waiting list.
#include "station_link/data_requests/data_requests.h"

#include "charging/mileage/mileage.h"
#include "store/config/clock.h"
#include "store/config/settings.h"
#include "sessions/waiting_list.h"
#include "charging/pricing/time_text.h"
#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"
#include "store/database/database.h"

using data_request::Request;

// Counts one use of a program per day. The UPDATE runs first and the INSERT only when no row
// matched: the first use of a day inserts Acessos 1, and the second raises it to 2. A database
// error is swallowed and nothing is answered.
void DataRequests::aPrograma(const Request& r) {
  const QString name = r.text("NPro");
  const QString date = today();
  try {
    Transaction tx(db_);
    const int changed =
        db_.exec(QStringLiteral("UPDATE Programas_Utilizados SET Acessos=Acessos+1 Where Programa=? And Data=?"), {name, date});
    if (changed == 0)
      db_.exec(QStringLiteral("Insert into Programas_Utilizados (Codigo, Programa, Acessos, Data) values (?,?,1,?)"),
               {db_.nextKey(QStringLiteral("Programas_Utilizados")), name, date});
    tx.commit();
  } catch (const DatabaseError&) {
  }
}

QByteArray DataRequests::logarCliente(const Request& r) {
  const QString code = r.text("CodAcesso");
  QString nick;
  try {
    // A code with an apostrophe skips the query, so the reply carries an empty LNick, the same as
    // an unknown code or a database error.
    if (!data_request::refusedCode(code))
      nick = db_.scalar(QStringLiteral("Select Nick from Clientes Where Nome=(Select Nome from Links Where "
                                       "Codigo_Acesso=? Order By Codigo Limit 1) Order By Codigo"),
                        {code})
                 .toString();
  } catch (const DatabaseError&) {
  }
  return data_request::reply("LogarCliente", wire::wrap("LNick", cp1252::encode(nick)));
}

QByteArray DataRequests::infoMilhagem(const Request& r) {
  const QString name = r.text("MNome");
  // Every use of the customer in the period of [Milhagem] Sistema, archived ones included, less
  // the time already turned into bonus.
  qint64 total = 0;
  // If the period or the sum fails, total stays 0 and the reply shows zero accumulated time.
  try {
    const mileage::Period period = mileage::systemPeriod(Settings(shop_).mileageSystem(), clock_.today());
    total = mileage::CalcularTempoAcumulado(db_, name, period).available();
  } catch (const DatabaseError&) {
  }
  QByteArray rules;
  try {
    // The rules are sorted by the numeric value of Desconto, and each row is appended as one indm
    // element. A database error still lets the reply go out with the rules gathered so far.
    db_.forEach(QStringLiteral("Select * From Milhagem Where Grupo=? Order By Val(Desconto)"), {r.text("MGrupo")},
                [&rules](const Row& row) {
                  rules += data_request::mileageRule({row.text(QStringLiteral("Milhagem")),
                                                      row.text(QStringLiteral("Tempo_Acumulado")),
                                                      row.text(QStringLiteral("Data_Validade")),
                                                      row.text(QStringLiteral("Desconto"))});
                });
  } catch (const DatabaseError&) {
  }
  return data_request::reply("InfoMilhagem",
                             wire::wrap("tempoacu", data_request::accumulatedTime(total).toLatin1()) + rules);
}

std::vector<std::pair<QString, QString>> DataRequests::menu() {
  std::vector<std::pair<QString, QString>> items;
  try {
    // Only products on the menu that are services or have a positive quantity are listed, sorted
    // by description. A database error yields an empty list.
    db_.forEach(QStringLiteral("Select Descrição, Valor_Unitario from Produtos Where Cardapio=True And "
                               "(Servico=True Or Val(Quantidade)>0) Order By Descrição"),
                {}, [&items](const Row& row) { items.emplace_back(row.text(QStringLiteral("Descrição")), row.text(QStringLiteral("Valor_Unitario"))); });
  } catch (const DatabaseError&) {
  }
  return items;
}

QByteArray DataRequests::sCardapio() {
  QByteArray list;
  // Each product becomes an NProd/VU pair inside a single LCardapio, so an empty menu sends an
  // empty LCardapio.
  for (const auto& [description, price] : menu())
    list += wire::wrap("NProd", cp1252::encode(description)) + wire::wrap("VU", cp1252::encode(price));
  return data_request::reply("SCardapio", wire::wrap("LCardapio", list));
}

QByteArray DataRequests::listaEspera(const Request& r) {
  const QString code = r.text("LCodAcesso"), name = r.text("LNome");
  // A refused code answers False without touching the waiting list.
  if (data_request::refusedCode(code)) return data_request::reply("ListaEspera", "<LEspera>False</LEspera>");
  // The head's turn came: it leaves the queue and the others move up to 1..n.
  bool mayGo = true;
  try {
    mayGo = waiting_list::takeHeadIf(db_, name, code);
  } catch (const DatabaseError&) {
  }
  return data_request::reply("ListaEspera", wire::wrap("LEspera", mayGo ? "True" : "False"));
}
