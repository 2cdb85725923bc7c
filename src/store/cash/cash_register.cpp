#include "store/cash/cash_register.h"

#include <QMap>

#include "store/money.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/database/database.h"

namespace {

// The filters of the totals: rows of this register that it also settled, and older rows that
// this register settled.
const QString kSameRegister = QStringLiteral(" AND (Id_Caixa=?1 AND Id_Caixa_Pago=?1)");
const QString kSettledHere = QStringLiteral(" AND (Id_Caixa<>Id_Caixa_Pago AND Id_Caixa_Pago=?1)");
const QString kCreatedHere = QStringLiteral(" AND (Id_Caixa=?1)");

const QString kConnectionsPaid =
    QStringLiteral("Select Valor_Total, Desconto from Log Where Pagamento<>0 AND Tipo_Codigo='I'");
const QString kConnectionsUnpaid =
    QStringLiteral("Select Valor_Total, Desconto from Log Where Pagamento=0 AND Tipo_Codigo='I'");
const QString kProductsPaid = QStringLiteral("Select Valor_Total, Desconto from Venda_Produtos Where Debito=0");
const QString kProductsUnpaid = QStringLiteral("Select Valor_Total, Desconto from Venda_Produtos Where Debito<>0");
const QString kCodesSold = QStringLiteral("Select Valor, Desconto from Venda_Codigos Where 1=1");
const QString kWithdrawals = QStringLiteral("Select Valor from Retirada_Caixa Where 1=1");
const QString kSupplies = QStringLiteral("Select Valor from Suprimento_Caixa Where 1=1");

// The leading number of a text, as the quantity fields are read ("3", "2 un" -> 2).
double leadingNumber(const QString& text) {
  const QString t = text.trimmed();
  int end = 0;
  if (end < t.size() && (t[end] == u'-' || t[end] == u'+')) ++end;
  while (end < t.size() && (t[end].isDigit() || t[end] == u'.')) ++end;
  return t.left(end).toDouble();
}

}  // namespace

CashRegister::CashRegister(Database& db, Clock& clock, RegionalFormat regional)
    : db_(db), clock_(clock), regional_(regional) {}

qint64 CashRegister::Ler_Caixa_Atual() {
  current_ = db_.scalar(QStringLiteral("Select MAX(ID_Caixa) From Registro_Caixa")).toLongLong();
  return current_;
}

qint64 CashRegister::Abrir_Caixa() {
  Transaction tx(db_);
  Ler_Caixa_Atual();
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
  return !v.isEmpty() && v != u"0";
}

void CashRegister::setOpeningAmount(qint64 id, double amount) {
  db_.exec(QStringLiteral("UPDATE Registro_Caixa Set Caixa_Inicial=? Where ID_Caixa=?"),
           {money::formatGrouped(amount, regional_), id});
}

void CashRegister::setCountedAmount(qint64 id, double amount) {
  db_.exec(QStringLiteral("UPDATE Registro_Caixa Set Valor_Caixa=? Where Id_Caixa=?"),
           {money::format(amount, regional_), id});
}

double CashRegister::sumNet(const QString& sql, qint64 id, const QString& valueField, const QString& discountField) {
  double values = 0, discounts = 0;
  db_.forEach(sql, {id}, [&](const Row& row) {
    if (!row.isNull(valueField)) values += money::storedValue(row.text(valueField), regional_);
    if (!discountField.isEmpty() && !row.isNull(discountField))
      discounts += money::storedValue(row.text(discountField), regional_);
  });
  return money::round(values - discounts);
}

CashTotals CashRegister::Calcular_Totais_Caixa(qint64 id) {
  const QString v = QStringLiteral("Valor_Total"), d = QStringLiteral("Desconto");
  CashTotals t;
  t.caixaInicial = money::storedValue(Caixa_Inicial(id), regional_);
  t.conexoesPagas = sumNet(kConnectionsPaid + kSameRegister, id, v, d);
  t.conexoesNaoPagas = sumNet(kConnectionsUnpaid + kSameRegister, id, v, d);
  t.produtosPagos = sumNet(kProductsPaid + kSameRegister, id, v, d);
  t.produtosNaoPagos = sumNet(kProductsUnpaid + kSameRegister, id, v, d);
  t.codigosPrePagos = sumNet(kCodesSold + kCreatedHere, id, QStringLiteral("Valor"), d);
  t.debitoQuitadoConexao = sumNet(kConnectionsPaid + kSettledHere, id, v, d);
  t.debitoQuitadoProduto = sumNet(kProductsPaid + kSettledHere, id, v, d);
  t.retirada = sumNet(kWithdrawals + kCreatedHere, id, QStringLiteral("Valor"), {});
  t.suprimento = sumNet(kSupplies + kCreatedHere, id, QStringLiteral("Valor"), {});
  t.valorCaixa = Valor_Caixa(id);
  return t;
}

CashTotals CashRegister::storedTotals(qint64 id) {
  CashTotals t;
  const auto rows = db_.query(QStringLiteral("Select * From Registro_Caixa Where Id_Caixa=?"), {id});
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

bool CashRegister::close(qint64 id, const CashTotals& t, const QString& usuario, const QString& obs) {
  auto m = [&](double v) { return money::format(v, regional_); };
  const QDateTime now = clock_.now();
  Transaction tx(db_);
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
  tx.commit();
  return changed == 1;
}

std::vector<StockLine> CashRegister::stockList(qint64 id) {
  QMap<QString, double> sold;
  db_.forEach(QStringLiteral("Select Descrição, Quantidade from Venda_Produtos Where Id_Caixa=?"), {id},
              [&](const Row& r) { sold[r.text(QStringLiteral("Descrição"))] += leadingNumber(r.text(QStringLiteral("Quantidade"))); });
  std::vector<StockLine> lines;
  db_.forEach(QStringLiteral("Select Descrição from Produtos Where Servico=0 Order By Descrição"), {},
              [&](const Row& r) {
                const QString name = r.text(QStringLiteral("Descrição"));
                lines.push_back({name, sold.value(name, 0)});
              });
  return lines;
}
