/*
 * Describes every table of the shop's database as data and turns those descriptions into SQL text.
 * The one-letter helpers build typed fields, `build` lists the tables in creation order, and
 * `tables` keeps that list in a function-local static that is built on the first call and then
 * shared read-only by every caller. `table`, `archivedTables` and `archiveName` look layouts up.
 * `declaredType`, `columnSql` and `createTableSql` render a layout as column definitions and
 * CREATE TABLE statements. `indexStatements` holds the secondary indexes, which can be run again
 * on a database that already has them.
 */
#include "store/database/schema.h"

#include <QStringList>

#include "store/database/database.h"

namespace schema {
namespace {

// Only Text fields carry a size; it becomes both the declared `TEXT(n)` and the length CHECK. The
// other helpers set size 0, which is never read for their types.
Field T(const char* name, int size) { return {QString::fromUtf8(name), FieldType::Text, size}; }
Field D(const char* name) { return {QString::fromUtf8(name), FieldType::Double, 0}; }
Field L(const char* name) { return {QString::fromUtf8(name), FieldType::Long, 0}; }
Field B(const char* name) { return {QString::fromUtf8(name), FieldType::YesNo, 0}; }
// A Memo is declared plain TEXT, and `columnSql` gives it no length CHECK, so its length is
// unbounded.
Field M(const char* name) { return {QString::fromUtf8(name), FieldType::Memo, 0}; }

// The key defaults to "Codigo", and `autoIncrement` is always false here. Log is the only table
// pushed with `autoIncrement` set to true.
Table keyed(const char* name, std::vector<Field> fields, const char* key = "Codigo") {
  return {QString::fromUtf8(name), std::move(fields), QString::fromUtf8(key), false};
}

// Both lists get identical fields from this one function, so any change here changes both tables.
std::vector<Field> listLayout() {  // Lista_Espera and Lista_Autorizados
  return {D("Codigo"), T("Nome", 50), T("Nick", 35), T("Codigo_Acesso", 12)};
}

// Shared by the withdrawal and supply tables. Valor is a 12-character text, like the other money
// columns here.
std::vector<Field> cashMovementLayout() {  // Retirada_Caixa and Suprimento_Caixa
  return {D("Codigo"), T("Data", 10), T("Hora", 8), T("Motivo", 50), T("Valor", 12), D("ID_Caixa")};
}

// The push order is the creation order that `tables()` promises, and `createMissingTables` walks
// it in that order.
std::vector<Table> build() {
  std::vector<Table> t;
  // Log's key "codigo" is a Long, so `columnSql` renders it as `INTEGER PRIMARY KEY
  // AUTOINCREMENT`. SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY.
  t.push_back({QStringLiteral("Log"),
               {T("Codigo_Acesso", 12), T("data", 10), T("status", 1), T("hora_i", 8), T("hora_f", 8),
                T("tempo_total", 8), T("valor_total", 12), T("origem", 25), L("codigo"), T("URL", 255),
                T("Tipo_Codigo", 1), T("Nome", 50), B("Pagamento"), T("Grupo", 30), T("Nick", 35),
                T("Serviço", 20), T("Desconto", 12), T("Motivo_Desconto", 30), T("Data_Pag", 10),
                T("Hora_Pag", 8), D("ID_Caixa"), D("ID_Caixa_Pago"), T("Milhagem", 8)},
               QStringLiteral("codigo"), true});
  // The key here is a text field. Its column therefore gets `TEXT(12) NOT NULL PRIMARY KEY`
  // followed by its length CHECK.
  t.push_back(keyed("Codigo_Acesso",
                    {T("Codigo_Acesso", 12), T("status", 1), T("Valor_Disponivel", 8), T("Data_Criacao", 10),
                     T("URL", 255), T("Tipo_Codigo", 1), B("Vendido"), B("Vinculado")},
                    "Codigo_Acesso"));
  t.push_back(keyed("Venda_Codigos",
                    {D("Codigo"), T("Data", 10), T("Hora", 8), T("Codigo_Acesso", 12), T("Nome", 50), T("Nick", 35),
                     T("Valor", 8), B("Recarregamento"), B("Avulsa"), T("Desconto", 12), T("Motivo_Desconto", 30),
                     D("ID_Caixa")}));
  // Money and quantities are stored as text with a fixed width. For example, a unit price must fit
  // in 8 characters, or the insert is refused by the CHECK.
  t.push_back(keyed("Produtos",
                    {D("Codigo"), T("Data", 10), T("Hora", 8), T("Descrição", 50), T("Quantidade", 6),
                     T("Estoque_Min", 6), T("Valor_Unitario", 8), T("Fornecedor", 50), T("Cod", 3), B("Servico"),
                     B("Cardapio"), T("Cod_Barra", 13), T("Categoria", 40)}));
  t.push_back(keyed("Venda_Produtos",
                    {D("Codigo"), T("Data", 10), T("Hora", 8), T("Descrição", 50), T("Quantidade", 5), T("Nome", 50),
                     T("Nick", 35), B("Avulsa"), B("Debito"), T("Valor_Total", 8), T("Desconto", 12),
                     T("Motivo_Desconto", 30), T("Data_Pag", 10), T("Hora_Pag", 8), D("ID_Caixa"),
                     D("ID_Caixa_Pago"), T("Categoria", 40)}));
  t.push_back(keyed("Clientes",
                    {D("Codigo"), T("Nome", 50), T("Data_Nasc", 10), T("Rua", 33), T("Numero", 6),
                     T("Complemento", 13), T("Bairro", 33), T("Cidade", 33), T("UF", 2), T("Tel_Residencial", 17),
                     T("Tel_Comercial", 17), T("Tel_Celular", 17), T("E_mail", 60), M("Obs"), T("CEP", 10),
                     T("Grupo", 30), T("Nick", 35), M("Filiacao"), T("Documento", 30), B("Autorizado")}));
  t.push_back(keyed("Empresa",
                    {D("Codigo"), T("Razao_Social", 50), T("Nome_Fantasia", 50), T("CGC", 33), T("Endereco", 33),
                     T("Complemento", 13), T("Bairro", 33), T("Cidade", 33), T("UF", 2), T("Numero", 6),
                     T("CEP", 10), T("COD", 3)}));
  t.push_back(keyed("Computadores",
                    {D("Codigo"), T("Identificação", 50), T("IP", 20), T("Porta", 6), B("Adm")}));
  t.push_back(keyed("Grupo_Clientes", {D("Codigo"), T("Grupo", 30), T("Desconto", 3)}));
  t.push_back(keyed("Milhagem",
                    {D("Codigo"), T("Milhagem", 30), T("Desconto", 3), T("Tempo_Acumulado", 10), T("Grupo", 30),
                     T("Data_Validade", 10)}));
  t.push_back(keyed("Milhagem_Creditos",
                    {D("Codigo"), T("Milhagem", 30), T("Tempo_Acumulado", 10), T("Grupo", 30), T("Creditos", 12)}));
  t.push_back(keyed("Categoria", {D("Codigo"), T("Nome", 40), T("Imposto", 3)}));
  t.push_back(keyed("Programas_Utilizados", {D("Codigo"), T("Programa", 50), D("Acessos"), T("Data", 10)}));
  t.push_back(keyed("Links", {D("Codigo"), T("Nome", 50), T("Codigo_Acesso", 12)}));
  t.push_back(keyed("Clientes_Bloqueados",
                    {D("Codigo"), T("Nome", 50), T("Nick", 35), T("Codigo_Acesso", 12), T("Motivo", 70)}));
  t.push_back(keyed("Monitor_Impressao",
                    {D("Codigo"), T("Nome", 50), T("Nick", 35), T("Codigo_Acesso", 12), T("Impressora", 25),
                     T("Origem", 25), T("Documento", 40), T("Total_Paginas", 6), T("Horario", 8), T("Data", 10),
                     T("Tamanho", 35), T("Job_ID", 25), B("Debito"), T("Hora_Gmt", 8)}));
  t.push_back(keyed("Lista_Espera", listLayout()));
  t.push_back(keyed("Lista_Autorizados", listLayout()));
  t.push_back(keyed("Grupos_Bloqueados", {D("Codigo"), T("Grupo", 30), T("Valor", 12)}));
  t.push_back(keyed("Retirada_Caixa", cashMovementLayout()));
  t.push_back(keyed("Suprimento_Caixa", cashMovementLayout()));
  // This table is keyed on ID_Caixa, a Double, rather than on Codigo.
  t.push_back(keyed("Registro_Caixa",
                    {D("ID_Caixa"), T("Data_I", 10), T("Hora_I", 8), T("Data_F", 10), T("Hora_F", 8),
                     T("Caixa_Inicial", 50), T("Total_Caixa", 12), T("Usuario", 25), B("Caixa_Aberto"), T("Obs", 255),
                     T("Conexoes_Pagas", 12), T("Produtos_Pagos", 12), T("Codigos_Pre_Pagos", 12),
                     T("Conexoes_Nao_Pagas", 12), T("Produtos_Nao_Pagos", 12), T("Suprimento_Caixa", 12),
                     T("Retirada_Caixa", 12), T("Debito_Quitado", 12), T("Valor_Caixa", 12),
                     T("Debito_Quitado_Produto", 12), T("Debito_Quitado_Conexao", 12)},
                    "ID_Caixa"));
  t.push_back(keyed("Controle_Estoque",
                    {D("Codigo"), T("Data", 10), T("Hora", 8), T("Descrição", 50), T("Qtde", 6), T("NF", 20),
                     T("Fornecedor", 50), T("Valor_Unitario", 6)}));
  // The date fields Data_I and Data_F are 20 characters wide here and in Clientes_Pacotes, against
  // 10 in the other tables.
  t.push_back(keyed("Pacotes",
                    {D("Codigo"), T("Data_I", 20), T("Hora_I", 8), T("Data_F", 20), T("Hora_F", 8),
                     T("Nome_Pacote", 50), T("Valor", 12)}));
  t.push_back(keyed("Clientes_Pacotes",
                    {D("Codigo"), T("Nome", 50), T("Nick", 35), T("Codigo_Acesso", 12), T("Nome_Pacote", 50),
                     T("Data_I", 20), T("Hora_I", 8), T("Data_F", 20), T("Hora_F", 8), T("Data_Venda", 10),
                     T("Hora_Venda", 8)}));
  t.push_back(keyed("Recarga_Automatica",
                    {D("Codigo"), T("Dia", 30), B("Primeira_Exe"), T("Horario", 20), T("Codigo_Validade", 2),
                     T("Valor_Condição", 255), T("Tipo_Valor_Recarga", 2), T("Valor_Recarga", 12),
                     T("Descrição_Recarga", 255), T("IOrdena", 2), T("Data_Exec", 10)}));
  t.push_back(keyed("Descontos",
                    {D("Codigo"), T("Motivo_Desconto", 30), B("Fixo"), T("Relativo", 12), T("Absoluto", 12)}));
  return t;
}

}  // namespace

// The function-local static is initialised once, thread-safely under C++11, on the first call. The
// returned reference stays valid for the rest of the program.
const std::vector<Table>& tables() {
  static const std::vector<Table> all = build();
  return all;
}

// This is a linear, case-insensitive search that returns the first match. For example,
// `table("log")` returns the Log layout, and a name that is not in the list throws DatabaseError
// naming it.
const Table& table(const QString& name) {
  for (const Table& t : tables())
    if (t.name.compare(name, Qt::CaseInsensitive) == 0) return t;
  throw DatabaseError(QStringLiteral("unknown table %1").arg(name));
}

// Only these three live tables have archive twins. `Atualizar_Banco` adds missing fields to a twin
// only when the live table is in this list.
const QStringList& archivedTables() {
  static const QStringList names{QStringLiteral("Log"), QStringLiteral("Venda_Produtos"),
                                 QStringLiteral("Venda_Codigos")};
  return names;
}

// For example, `T("Nome", 50)` gives "TEXT(50)" and `L("codigo")` gives "INTEGER". `olderLayout`
// compares these strings with the types the engine reports.
QString declaredType(const Field& f) {
  switch (f.type) {
    case FieldType::Text: return QStringLiteral("TEXT(%1)").arg(f.size);
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::Long: return QStringLiteral("INTEGER");
    case FieldType::YesNo: return QStringLiteral("BOOLEAN");
    case FieldType::Memo: return QStringLiteral("TEXT");  // no size: a memo
  }
  // This is reached only for a value outside the enum and yields an empty type.
  return {};
}

// The suffix is appended as it is, with no change of case. For example, "Venda_Produtos" becomes
// "Venda_ProdutosOti".
QString archiveName(const QString& table) { return table + QStringLiteral("Oti"); }

QStringList fieldNames(const Table& layout) {
  QStringList names;
  for (const Field& f : layout.fields) names << f.name;
  return names;
}

// For example, the Categoria layout renders its key `D("Codigo")` as the identifier followed by
// `DOUBLE NOT NULL PRIMARY KEY`, and `T("Nome", 40)` as the identifier followed by `TEXT(40)
// CHECK(length(...) <= 40)`.
QString columnSql(const Table& layout, const Field& f) {
  QString column = sqlIdentifier(f.name) + u' ' + declaredType(f);
  // This comparison is case-sensitive, so the key must be spelled exactly as the field is, as
  // "codigo" is in Log.
  if (f.name == layout.key) {
    column += layout.autoIncrement ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" NOT NULL PRIMARY KEY");
  }
  // This CHECK is what makes the engine refuse an overlong text instead of cutting it. Memo fields
  // are left out because they have no size.
  if (f.type == FieldType::Text)
    column += QStringLiteral(" CHECK(length(%1) <= %2)").arg(sqlIdentifier(f.name)).arg(f.size);
  return column;
}

// The `name` parameter lets the same layout create a differently named table, such as an archive
// twin. An empty name uses the layout's own name.
QString createTableSql(const Table& layout, const QString& name) {
  QStringList columns;
  for (const Field& f : layout.fields) columns << columnSql(layout, f);
  return QStringLiteral("CREATE TABLE %1 (%2)").arg(sqlIdentifier(name.isEmpty() ? layout.name : name),
                                                    columns.join(QStringLiteral(", ")));
}

// Each statement carries IF NOT EXISTS, so running the list on a database that already has these
// indexes adds nothing. The WHERE clauses make partial indexes that hold only the matching rows.
const QStringList& indexStatements() {
  static const QStringList statements{
      // RDados and the terminal files: the newest open row of a code.
      QStringLiteral("CREATE INDEX IF NOT EXISTS Log_Codigo_Acesso ON Log (Codigo_Acesso, status)"),
      // The session clock's housekeeping (Liberar_Codigos_Presos): only the rows still open,
      // so that it never walks the whole history.
      QStringLiteral("CREATE INDEX IF NOT EXISTS Log_Aberto ON Log (Codigo_Acesso) WHERE status = 'S'"),
      // ValidarCodigo's open debt and InfoMilhagem: the rows of a customer.
      QStringLiteral("CREATE INDEX IF NOT EXISTS Log_Nome ON Log (Nome)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS Venda_Produtos_Nome ON Venda_Produtos (Nome)"),
      // ValidarCodigo and LogarCliente: the customer linked to a code.
      QStringLiteral("CREATE INDEX IF NOT EXISTS Links_Codigo_Acesso ON Links (Codigo_Acesso)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS Clientes_Nome ON Clientes (Nome)"),
      // The debt reports (all-time): only the unpaid rows, holding every column those reports
      // read, so they never walk the paid history. A row leaves the index when it is paid.
      QStringLiteral("CREATE INDEX IF NOT EXISTS Log_Debito ON Log (Nome, Nick, Pagamento, valor_total, Desconto) "
                     "WHERE Pagamento = 0"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS Venda_Produtos_Debito ON Venda_Produtos "
                     "(Nome, Nick, Debito, Avulsa, Codigo, Valor_Total, Desconto) WHERE Debito = 1"),
      // The cash register's totals (the counter's register window, its closing and the owner's
      // page): the rows taken into one register, or settled in it.
      QStringLiteral("CREATE INDEX IF NOT EXISTS Log_Caixa ON Log (ID_Caixa_Pago, ID_Caixa)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS Venda_Produtos_Caixa ON Venda_Produtos (ID_Caixa_Pago, ID_Caixa)"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS Venda_Codigos_Caixa ON Venda_Codigos (ID_Caixa)"),
  };
  return statements;
}

}  // namespace schema
