/*
 * Puts the grid model on screen through an identity proxy that adds colours and whole texts. The
 * proxy reads each row's colour state from the model's ColourRole and turns it into background or
 * text colours for three columns. For the first-name and duration cells it looks up the
 * TerminalRecord of the same row in the table to show the full text. installTerminalGrid finds or
 * creates the view, places the proxy between model and view, and follows the model's requests to
 * select a row.
 */
#include "ui/stations/terminal_grid_view.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTableView>

#include "sessions/terminal_grid_model.h"
#include "sessions/terminal_record.h"
#include "sessions/terminal_table.h"

namespace {

// Paints the colour states of the core model, and shows what the operator needs whole: the
// customer's full name (the core cell keeps the first word) and the duration with its seconds.
class GridColours final : public QIdentityProxyModel {
 public:
  GridColours(const TerminalTable& table, QObject* parent) : QIdentityProxyModel(parent), table_(table) {}

  // Display and tooltip roles take the record's whole text first. Colour roles are answered from
  // the row state, and every other role passes through unchanged.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
      if (const QString whole = wholeText(index); !whole.isEmpty()) return whole;
    }
    if (role != Qt::BackgroundRole && role != Qt::ForegroundRole) return QIdentityProxyModel::data(index, role);
    const auto state = RowColour(QIdentityProxyModel::data(index, TerminalGridModel::ColourRole).toInt());
    // Reset gives no colour, so the view falls back to its default palette for the whole row.
    if (state == RowColour::Reset) return {};
    const bool firstColumn = index.column() == TerminalGridModel::Name;
    const bool linkColumn = index.column() == TerminalGridModel::Link;
    if (firstColumn) return role == Qt::BackgroundRole ? rowStateColour(state) : QColor(Qt::white);
    // The link column shows the state colour as text only for states at or below Busy in the
    // enum's order; above it the cell keeps the default.
    if (linkColumn && role == Qt::ForegroundRole && state <= RowColour::Busy) return rowStateColour(state);
    if (index.column() == TerminalGridModel::Status && role == Qt::ForegroundRole) return QColor(Qt::black);
    return {};
  }

 private:
  // The record's own text where the cell shortens it; empty to keep the cell.
  QString wholeText(const QModelIndex& index) const {
    // An identity proxy keeps the source's rows, so the proxy row is used directly as the table's
    // row. Rows the table doesn't hold keep the cell's text.
    if (!table_.valid(index.row())) return {};
    const QString cell = QIdentityProxyModel::data(index, Qt::DisplayRole).toString();
    const TerminalRecord& r = table_.record(index.row());
    // Example: Nome "  Ana   Maria " with the cell "Ana" shows "Ana Maria", since simplified()
    // trims and collapses the inner spaces.
    if (index.column() == TerminalGridModel::FirstName && !cell.isEmpty() && r.Nome.trimmed().startsWith(cell))
      return r.Nome.simplified();
    // Built once and shared by every call; it accepts only hours:minutes:seconds with two-digit
    // minutes and seconds.
    static const QRegularExpression hms(QStringLiteral(R"(^\d+:\d\d:\d\d$)"));
    // Example: Duracao "1:05:30" with the cell "1:05" shows "1:05:30". A record not in that form,
    // or a cell of one character, keeps the cell.
    if (index.column() == TerminalGridModel::Duration && cell.size() > 1 && hms.match(r.Duracao).hasMatch() &&
        r.Duracao.startsWith(cell))
      return r.Duracao;
    return {};
  }

  const TerminalTable& table_;
};

// 0x00BBGGRR as the colour table gives them.
QColor bgr(unsigned value) { return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)); }

}  // namespace

// Reset, and any value outside the listed cases, falls through to an invalid QColor.
QColor rowStateColour(RowColour state) {
  switch (state) {
    case RowColour::LinkDown: return bgr(0x0000C0);
    case RowColour::Idle: return bgr(0x0E9702);
    case RowColour::Busy: return bgr(0xC00000);
    case RowColour::SpecialScreen1: return bgr(0x27BDD8);
    case RowColour::SpecialScreen2: return bgr(0x800080);
    case RowColour::CriticalCredit: return bgr(0x410C0D);
    case RowColour::Reset: break;
  }
  return {};
}

QTableView* installTerminalGrid(QMainWindow& window, TerminalGridModel& model, const TerminalTable& table) {
  // An existing tab_rede is reused. A new one becomes the central widget only if the window has
  // none; otherwise it is just a child of the window.
  auto* view = window.findChild<QTableView*>(QStringLiteral("tab_rede"));
  if (!view) {
    view = new QTableView(&window);
    view->setObjectName(QStringLiteral("tab_rede"));
    if (!window.centralWidget()) window.setCentralWidget(view);
  }
  // The proxy is parented to the view, so it is destroyed with it.
  auto* colours = new GridColours(table, view);
  colours->setSourceModel(&model);
  view->setModel(colours);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  for (int c = 0; c < TerminalGridModel::kColumns; ++c) view->setColumnHidden(c, TerminalGridModel::hiddenColumn(c));
  // The row arrives in model terms; since the proxy keeps rows, the same number selects and
  // scrolls to that row in the view.
  QObject::connect(&model, &TerminalGridModel::rowSelectionRequested, view, [view](int row) {
    view->selectRow(row);
    view->scrollTo(view->model()->index(row, 0));
  });
  return view;
}
