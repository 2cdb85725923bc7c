/*
 * Lists every non-empty access code and prints the selected ones as bar code labels, three per row
 * and eight rows per page. print encodes each selected code in the symbology chosen in cmbtipo and
 * stops with a warning at the first code that cannot be encoded. It then lays the labels out in
 * cells on the printer, or on the PDF at pdfPath when that is set.
 */
#include "ui/products/bar_code_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>

#include "station_link/server.h"
#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"
#include "ui/codes/code_widgets.h"
#include "ui/products/bar_code_labels.h"
#include "ui/translate_window.h"

namespace {
const QString kSection = QStringLiteral("frmcodigo_barra");
constexpr int kPerRow = 3;
// So a page holds 3 × 8 = 24 labels.
constexpr int kRowsPerPage = 8;
}  // namespace

BarCodeDialog::BarCodeDialog(Server& server, QWidget* parent) : QDialog(parent), server_(server) {
  setObjectName(kSection);
  auto* layout = new QVBoxLayout(this);
  tab_codigos_ = widgets::grid(this, layout, "tab_codigos", 1, 1);
  tab_codigos_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  server.database().forEach(QStringLiteral("Select Codigo_Acesso from Codigo_Acesso Where Codigo_Acesso <> '' Order By Codigo_Acesso"),
                            {}, [&](const Row& r) { new QTreeWidgetItem(tab_codigos_, {r.text(QStringLiteral("Codigo_Acesso"))}); });
  auto* form = new QFormLayout;
  layout->addLayout(form);
  cmbtipo_ = code_widgets::combo(this, form, "lbltipo", "cmbtipo");
  const Language& language = server.language();
  cmbtipo_->addItems({language.text(kSection, QStringLiteral("String1")), language.text(kSection, QStringLiteral("String2")),
                      language.text(kSection, QStringLiteral("String3")), language.text(kSection, QStringLiteral("String4"))});
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  widgets::button(this, buttons, "cmdimprimir", code_widgets::guarded(server.prompt(), this, &BarCodeDialog::print));
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  Traduzir_Janela(this, language, server.regional());
}

void BarCodeDialog::print() {
  const QList<QTreeWidgetItem*> selected = tab_codigos_->selectedItems();
  if (selected.isEmpty()) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox1")).withIcon(PromptIcon::Warning));
    return;
  }
  // The combo index is cast straight to Symbology, so the order of the four entries must match
  // that enum.
  const auto symbology = bar_codes::Symbology(cmbtipo_->currentIndex());
  std::vector<bar_codes::Pattern> labels;
  // Every code is encoded before anything is printed, so one code that fails prints nothing at
  // all.
  for (QTreeWidgetItem* item : selected) {
    const auto pattern = bar_codes::encode(symbology, item->text(0));
    if (!pattern) {
      server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox2")).thenText(item->text(0)).withIcon(PromptIcon::Warning));
      return;
    }
    labels.push_back(*pattern);
  }
  QPrinter printer(QPrinter::HighResolution);
  // With pdfPath empty, the printer keeps its default output.
  if (!pdfPath.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
  }
  QPainter painter;
  // If painting cannot start on the printer, print returns without a message.
  if (!painter.begin(&printer)) return;
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  const double width = page.width() / kPerRow;
  const double height = page.height() / kRowsPerPage;
  const int margin = server_.settings().labelMargin();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // Example: label 25 gives onPage 1 on the second page, in column 1 and row 0; label 24 is the
    // first with onPage 0 after label 0, so it starts a new page.
    const int onPage = int(i % (kPerRow * kRowsPerPage));
    if (i > 0 && onPage == 0) printer.newPage();
    // Cells run left to right, then top to bottom: x is the column times the cell width, and y is
    // the row times the cell height.
    const QRectF cell(onPage % kPerRow * width, onPage / kPerRow * height, width, height);
    // Each label is inset by 5% of the cell width on the left and right and by 10% of the cell
    // height at the top and bottom; the configured margin is passed on to the painter.
    bar_code_labels::paint(painter, cell.adjusted(width * 0.05, height * 0.1, -width * 0.05, -height * 0.1), labels[i], margin);
  }
  painter.end();
}
