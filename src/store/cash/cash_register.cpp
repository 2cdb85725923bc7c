/*
 * Keeps the cash registers of Registro_Caixa: the current register number, opening, single fields
 * of one register, and its totals computed from the money tables by register number. Each total
 * goes through sumNet, which runs a values query and a discounts query with one register filter
 * appended and bound to the id. close computes those totals and writes them into the register row
 * in one transaction; storedTotals later reads them back. current() and Caixa_Aberto_Atual use the
 * number Ler_Caixa_Atual or Abrir_Caixa cached.
 */
#include "store/cash/cash_register.h"

#include "store/money.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/database/database.h"

namespace {

// The filters of the totals: rows of this register that it also settled, older rows that this
// register settled, and rows created in this register.
const QString kSameRegister = QStringLiteral(" AND (Id_Caixa=?1 AND Id_Caixa_Pago=?1)");
// Id_Caixa is the register a row was created in and Id_Caixa_Pago the one that settled it; ?1 is
// bound to the single id passed, however often a filter names it.
const QString kSettledHere = QStringLiteral(" AND (Id_Caixa<>Id_Caixa_Pago AND Id_Caixa_Pago=?1)");
const QString kCreatedHere = QStringLiteral(" AND (Id_Caixa=?1)");

// Each amount is the sum of the values less the sum of the discounts of the same rows.
struct Amount {
  QString values;
  QString discounts;  // empty: the rows carry no discount
};

// Connection rows of Log are those with Tipo_Codigo 'I'; paid and unpaid differ only in Pagamento,
// and null values or discounts are left out of the sums.
const Amount kConnectionsPaid{
    QStringLiteral("Select SUM(Cdbl(Valor_Total)) from Log Where Pagamento=True AND Tipo_Codigo='I' AND "
                   "\"IsNull\"(Valor_Total)=False"),
    QStringLiteral("Select SUM(Cdbl(Desconto)) from Log Where Pagamento=True AND Tipo_Codigo='I' AND "
                   "\"IsNull\"(Desconto)=False")};
const Amount kConnectionsUnpaid{
    QStringLiteral("Select SUM(Cdbl(Valor_Total)) from Log Where Pagamento=False AND Tipo_Codigo='I' AND "
                   "\"IsNull\"(Valor_Total)=False"),
    QStringLiteral("Select SUM(Cdbl(Desconto)) from Log Where Pagamento=False AND Tipo_Codigo='I' AND "
                   "\"IsNull\"(Desconto)=False")};
// For products the paid test is Debito=False: a product row in debit is one still owed.
const Amount kProductsPaid{
    QStringLiteral("Select SUM(Cdbl(Valor_Total)) from Venda_Produtos Where Debito=False AND \"IsNull\"(Valor_Total)=False"),
    QStringLiteral("Select SUM(Cdbl(Desconto)) from Venda_Produtos Where Debito=False AND \"IsNull\"(Desconto)=False")};
const Amount kProductsUnpaid{
    QStringLiteral("Select SUM(Cdbl(Valor_Total)) from Venda_Produtos Where Debito=True AND \"IsNull\"(Valor_Total)=False"),
    QStringLiteral("Select SUM(Cdbl(Desconto)) from Venda_Produtos Where Debito=True AND \"IsNull\"(Desconto)=False")};
const Amount kCodesSold{QStringLiteral("Select SUM(Cdbl(Valor))  from Venda_Codigos Where \"IsNull\"(Valor)=False"),
                        QStringLiteral("Select SUM(Cdbl(Desconto))  from Venda_Codigos Where \"IsNull\"(Desconto)=False")};
// Withdrawals and supplies carry no discount, so sumNet runs one query for them.
const Amount kWithdrawals{QStringLiteral("Select SUM(Cdbl(Valor)) from Retirada_Caixa Where \"IsNull\"(Valor)=False"), {}};
const Amount kSupplies{QStringLiteral("Select SUM(Cdbl(Valor)) from Suprimento_Caixa Where \"IsNull\"(Valor)=False"), {}};

double sumNet(Database& db, const Amount& amount, const QString& filter, qint64 id) {
  // A null sum (no rows) counts as 0.
  const double values = db.scalar(amount.values + filter, {id}).toDouble();
  const double discounts = amount.discounts.isEmpty() ? 0.0 : db.scalar(amount.discounts + filter, {id}).toDouble();
  // Rounded once after the difference: values of 30 and discounts of 2.5 give 27.5.
  return money::round(values - discounts);
}

}  // namespace

CashRegister::CashRegister(Database& db, Clock& clock, RegionalFormat regional)
    : db_(db), clock_(clock), regional_(regional) {}

qint64 CashRegister::Ler_Caixa_Atual() {
  // MAX over an empty table is null, read as 0, so current_ is 0 until a register exists.
  current_ = db_.scalar(QStringLiteral("Select MAX(ID_Caixa) From Registro_Caixa")).toLongLong();
  return current_;
}

qint64 CashRegister::Abrir_Caixa() {
  Transaction tx(db_);
  Ler_Caixa_Atual();
  // Returning inside the transaction skips the commit, so a still-open current register leaves the
  // table untouched.
  if (current_ > 0 && Caixa_Aberto(current_)) return 0;
  const qint64 n = current_ + 1;
  const QDateTime now = clock_.now();
  db_.exec(QStringLiteral("Insert into Registro_Caixa (Id_Caixa, Data_I,Hora_I,Caixa_Aberto,Caixa_Inicial) "
                          "values (?,?,?,1,'0')"),
           {n, stored::date(now.date(), regional_), stored::time(now.time())});
  tx.commit();
  Ler_Caixa_Atual();
  return n;
}

bool CashRegister::Caixa_Aberto_Atual() { return current_ > 0 && Caixa_Aberto(current_); }

bool CashRegister::Caixa_Informado() {
  // Unlike Caixa_Aberto_Atual, this reads the largest ID_Caixa anew; a counted amount of only
  // blanks counts as none.
  const qint64 last = db_.scalar(QStringLiteral("Select MAX(ID_Caixa) From Registro_Caixa")).toLongLong();
  return !Valor_Caixa(last).trimmed().isEmpty();
}

QString CashRegister::field(qint64 id, const QString& name) {
  // `name` is always one of this class's own field names.
  const QVariant v = db_.scalar(QStringLiteral("Select %1 From Registro_Caixa Where Id_Caixa=?").arg(name), {id});
  return v.isNull() ? QString() : v.toString();
}

QString CashRegister::Caixa_Inicial(qint64 id) {
  const QString v = field(id, QStringLiteral("Caixa_Inicial"));
  return v.isEmpty() ? QStringLiteral("0") : v;
}
QString CashRegister::Obs(qint64 id) { return field(id, QStringLiteral("Obs")); }
QString CashRegister::Data_I(qint64 id) { return field(id, QStringLiteral("Data_I")); }
QString CashRegister::Data_F(qint64 id) { return field(id, QStringLiteral("Data_F")); }
QString CashRegister::Hora_I(qint64 id) { return field(id, QStringLiteral("Hora_I")); }
QString CashRegister::Hora_F(qint64 id) { return field(id, QStringLiteral("Hora_F")); }
QString CashRegister::Valor_Caixa(qint64 id) { return field(id, QStringLiteral("Valor_Caixa")); }
QString CashRegister::Usuario(qint64 id) { return field(id, QStringLiteral("Usuario")); }
bool CashRegister::Caixa_Aberto(qint64 id) {
  const QString v = field(id, QStringLiteral("Caixa_Aberto"));
  // Any non-empty value other than "0" reads as open, so a missing register reads as closed.
  return !v.isEmpty() && v != u"0";
}

void CashRegister::setOpeningAmount(qint64 id, double amount) {
  // The opening amount is stored with grouping and the counted amount without; both are read back
  // through money::storedValue by the totals.
  db_.exec(QStringLiteral("UPDATE Registro_Caixa Set Caixa_Inicial=? Where ID_Caixa=?"),
           {money::formatGrouped(amount, regional_), id});
}

void CashRegister::setCountedAmount(qint64 id, double amount) {
  db_.exec(QStringLiteral("UPDATE Registro_Caixa Set Valor_Caixa=? Where Id_Caixa=?"),
           {money::format(amount, regional_), id});
}

CashTotals CashRegister::takings(qint64 id) {
  CashTotals t;
  // Paid connections and products count only rows both created and settled here; codes count every
  // sale created here.
  t.conexoesPagas = sumNet(db_, kConnectionsPaid, kSameRegister, id);
  t.produtosPagos = sumNet(db_, kProductsPaid, kSameRegister, id);
  t.codigosPrePagos = sumNet(db_, kCodesSold, kCreatedHere, id);
  return t;
}

CashTotals CashRegister::Calcular_Totais_Caixa(qint64 id) {
  CashTotals t = takings(id);
  t.caixaInicial = money::storedValue(Caixa_Inicial(id), regional_);
  // Unpaid rows use the same-register filter, counting only rows whose Id_Caixa and Id_Caixa_Pago
  // are both this register.
  t.conexoesNaoPagas = sumNet(db_, kConnectionsUnpaid, kSameRegister, id);
  t.produtosNaoPagos = sumNet(db_, kProductsUnpaid, kSameRegister, id);
  // Debts settled are paid rows created in another register and settled in this one, so they never
  // overlap the paid totals above.
  t.debitoQuitadoConexao = sumNet(db_, kConnectionsPaid, kSettledHere, id);
  t.debitoQuitadoProduto = sumNet(db_, kProductsPaid, kSettledHere, id);
  t.retirada = sumNet(db_, kWithdrawals, kCreatedHere, id);
  t.suprimento = sumNet(db_, kSupplies, kCreatedHere, id);
  t.valorCaixa = Valor_Caixa(id);
  return t;
}

CashTotals CashRegister::storedTotals(qint64 id) {
  CashTotals t;
  const auto rows = db_.query(QStringLiteral("Select * From Registro_Caixa Where Id_Caixa=?"), {id});
  // A register with no row gives all zeros and an empty counted amount.
  if (rows.empty()) return t;
  const Row& r = rows.front();
  auto amount = [&](const char* name) { return money::storedValue(r.text(QString::fromLatin1(name)), regional_); };
  t.caixaInicial = amount("Caixa_Inicial");
  t.conexoesPagas = amount("Conexoes_Pagas");
  t.produtosPagos = amount("Produtos_Pagos");
  t.codigosPrePagos = amount("Codigos_Pre_Pagos");
  t.conexoesNaoPagas = amount("Conexoes_Nao_Pagas");
  t.produtosNaoPagos = amount("Produtos_Nao_Pagos");
  t.debitoQuitadoConexao = amount("Debito_Quitado_Conexao");
  t.debitoQuitadoProduto = amount("Debito_Quitado_Produto");
  t.suprimento = amount("Suprimento_Caixa");
  t.retirada = amount("Retirada_Caixa");
  t.valorCaixa = r.text(QStringLiteral("Valor_Caixa"));
  return t;
}

std::optional<CashTotals> CashRegister::close(qint64 id, const QString& usuario, const QString& obs) {
  auto m = [&](double v) { return money::format(v, regional_); };
  const QDateTime now = clock_.now();
  Transaction tx(db_);
  const CashTotals t = Calcular_Totais_Caixa(id);
  // Caixa_Aberto<>0 in the Where makes the update change nothing for a closed or unknown register;
  // Debito_Quitado stores the two settled parts summed.
  const int changed = db_.exec(
      QStringLiteral("UPDATE Registro_Caixa Set Total_Caixa=?, Data_F=?, Hora_F=?, Usuario=?, Obs=?, "
                     "Conexoes_Pagas=?, Produtos_Pagos=?, Codigos_Pre_Pagos=?, Conexoes_Nao_Pagas=?, "
                     "Produtos_Nao_Pagos=?, Suprimento_Caixa=?, Retirada_Caixa=?, Debito_Quitado=?, "
                     "Debito_Quitado_Conexao=?, Debito_Quitado_Produto=?, Caixa_Aberto=0 "
                     "Where ID_Caixa=? AND Caixa_Aberto<>0"),
      {m(t.totalCaixa()), stored::date(now.date(), regional_), stored::time(now.time()), usuario,
       obs.trimmed().isEmpty() ? QStringLiteral("------") : obs, m(t.conexoesPagas), m(t.produtosPagos),
       m(t.codigosPrePagos), m(t.conexoesNaoPagas), m(t.produtosNaoPagos), m(t.suprimento), m(t.retirada),
       m(t.debitoQuitado()), m(t.debitoQuitadoConexao), m(t.debitoQuitadoProduto), id});
  // Any count other than one returns before the commit, so the computed totals are not kept.
  if (changed != 1) return std::nullopt;
  tx.commit();
  return t;
}

std::vector<StockLine> CashRegister::stockList(qint64 id) {
  std::vector<StockLine> lines;
  db_.forEach(QStringLiteral("Select Descrição from Produtos Where Servico=False Order By Descrição"), {},
              [&](const Row& r) { lines.push_back({r.text(QStringLiteral("Descrição")), 0}); });
  // One sum per product follows the listing, matched by description text; a product with no sale
  // here sums to null and reads as 0.
  for (StockLine& line : lines)
    line.quantidade = db_.scalar(QStringLiteral("Select SUM(Val(Quantidade)) from Venda_Produtos Where Descrição=? AND Id_Caixa=?"),
                                 {line.descricao, id})
                          .toDouble();
  return lines;
}
