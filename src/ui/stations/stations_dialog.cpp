/*
 * Lets the operator define the server's identification, address and station count, and list,
 * print, save or re-address the stations. Each command builds a fresh StationSetup from the
 * server's database, shop, language, prompt and station link, lets it do the work, and then the
 * table is reloaded from its list. The table's first column holds the station code, which
 * changeSelectedAddress reads back as a number. NewAddressDialog changes one station's address by
 * that code and closes only when the change succeeds.
 */
#include "ui/stations/stations_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include "station_link/server.h"
#include "station_link/station_link.h"
#include "station_link/station_setup.h"
#include "store/config/ini_file.h"
#include "store/database/database.h"
#include "store/prompt/operator_prompt.h"

namespace {

const QString kSection = QStringLiteral("frmcomputadores");
// Four groups of up to three digits: a plain validator, not an input mask, so that a proposed
// address such as "192.168.0.5" shows as it is (a mask of fixed groups garbles short groups).
void acceptAddresses(QLineEdit* field) {
  // Every group may be empty, so partial input such as "192." is accepted while typing, but a
  // group of four digits such as "1234" is not; spaces around groups are allowed.
  static const QRegularExpression address(QStringLiteral(R"(\s*\d{0,3}\s*(\.\s*\d{0,3}\s*){0,3})"));
  field->setValidator(new QRegularExpressionValidator(address, field));
  field->setMaxLength(19);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

StationsDialog::StationsDialog(Server& server, QWidget* parent)
    : QDialog(parent), server_(server), name_(new QLineEdit(this)), address_(new QLineEdit(this)),
      count_(new QSpinBox(this)), list_(new QTableWidget(this)) {
  setObjectName(kSection);
  setWindowTitle(text("TituloForm"));
  name_->setObjectName(QStringLiteral("txtidentificacao"));
  name_->setMaxLength(50);
  address_->setObjectName(QStringLiteral("txtip"));
  acceptAddresses(address_);
  count_->setObjectName(QStringLiteral("txtquantidade"));
  // With no stations defined yet, terminalCount can be 0, so the value below is clamped to this
  // range's minimum of 1.
  count_->setRange(1, 255);
  list_->setObjectName(QStringLiteral("tab_computadores"));
  list_->setColumnCount(3);
  // Three columns filled by refreshList as code, name and address.
  list_->setHorizontalHeaderLabels({text("tab_computadores1"), text("tab_computadores2"), text("tab_computadores4")});
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();

  // The name and address come from the server inf file, section Servidor, not from the database.
  const QString inf = server.shop().serverInf();
  name_->setText(LerINI(inf, QStringLiteral("Servidor"), QStringLiteral("Identificação")));
  address_->setText(LerINI(inf, QStringLiteral("Servidor"), QStringLiteral("IP")));
  count_->setValue(std::max(1, server.stationLink().terminalCount()));

  auto* form = new QFormLayout;
  form->addRow(text("lblidentificacao"), name_);
  form->addRow(text("lblip"), address_);
  form->addRow(text("lblquantidade"), count_);
  auto* buttons = new QHBoxLayout;
  QPushButton* saveButton = button(this, QStringLiteral("cmdsalvar"), text("cmdsalvar"));
  QPushButton* printButton = button(this, QStringLiteral("cmdimprimir"), text("cmdimprimir"));
  QPushButton* listButton = button(this, QStringLiteral("cmdgravar"), text("cmdgravar"));
  QPushButton* addressButton = button(this, QStringLiteral("cmdnovo_ip"), text("cmdnovo_ip"));
  QPushButton* closeButton = button(this, QStringLiteral("cmdfechar"), text("cmdfechar"));
  for (QPushButton* b : {saveButton, printButton, listButton, addressButton, closeButton}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(list_);
  layout->addLayout(buttons);

  // Save needs a name; the address button needs a selected station.
  auto enable = [=, this] {
    saveButton->setEnabled(!name_->text().trimmed().isEmpty());
    addressButton->setEnabled(!list_->selectedItems().isEmpty());
  };
  connect(name_, &QLineEdit::textChanged, this, enable);
  connect(list_, &QTableWidget::itemSelectionChanged, this, enable);
  connect(saveButton, &QPushButton::clicked, this, &StationsDialog::save);
  connect(printButton, &QPushButton::clicked, this, [this] {
    QPrinter printer;
    QPrintDialog ask(&printer, this);
    if (ask.exec() == QDialog::Accepted) printTo(printer);
  });
  connect(listButton, &QPushButton::clicked, this, [this] {
    // The save dialog starts in the shop root with a *.txt filter; cancelling returns an empty
    // path and nothing is written.
    const QString path = QFileDialog::getSaveFileName(this, text("cmdgravar"), server_.shop().root(), QStringLiteral("*.txt"));
    if (!path.isEmpty()) saveListTo(path);
  });
  connect(addressButton, &QPushButton::clicked, this, &StationsDialog::changeSelectedAddress);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
  refreshList();
  enable();
  resize(560, 420);
}

QString StationsDialog::text(const char* key) const { return server_.language().text(kSection, QString::fromLatin1(key)); }

void StationsDialog::refreshList() {
  // A new StationSetup per command, so each one sees the current database and link.
  StationSetup setup(server_.database(), server_.shop(), server_.language(), server_.prompt(), server_.stationLink());
  const auto stations = setup.list();
  // setRowCount drops or adds rows to match, and every cell is replaced, so no stale row remains.
  list_->setRowCount(int(stations.size()));
  for (int row = 0; row < int(stations.size()); ++row) {
    const StationSetup::Station& s = stations[size_t(row)];
    const QString cells[] = {QString::number(s.code), s.name, s.ip};
    for (int c = 0; c < 3; ++c) list_->setItem(row, c, new QTableWidgetItem(cells[c]));
  }
}

bool StationsDialog::save() {
  StationSetup setup(server_.database(), server_.shop(), server_.language(), server_.prompt(), server_.stationLink());
  // The table is refreshed whether or not the definition succeeded, so it shows whatever was
  // actually stored.
  const bool done = setup.defineStations(name_->text(), address_->text(), count_->value()) == StationSetup::Outcome::Done;
  refreshList();
  return done;
}

bool StationsDialog::printTo(QPrinter& printer) {
  StationSetup setup(server_.database(), server_.shop(), server_.language(), server_.prompt(), server_.stationLink());
  const QStringList lines = setup.listText();
  // Fewer than two lines is treated as nothing to print and refused with MsgBox8.
  if (lines.size() < 2) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox8")));
    return false;
  }
  QString html = QStringLiteral("<h3>%1</h3><table cellpadding=4>").arg(text("TituloForm").toHtmlEscaped());
  for (const QString& line : lines) {
    html += QStringLiteral("<tr>");
    for (const QString& cell : line.split(u'\t')) html += QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
    html += QStringLiteral("</tr>");
  }
  QTextDocument document;
  document.setHtml(html + QStringLiteral("</table>"));
  // QTextDocument::print reports no failure, so the printer is first opened with a painter to find
  // out whether printing can start.
  QPainter probe;
  if (!probe.begin(&printer)) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox10")).withIcon(PromptIcon::Warning));
    return false;
  }
  probe.end();
  document.print(&printer);
  server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox9")));
  return true;
}

bool StationsDialog::saveListTo(const QString& path) {
  StationSetup setup(server_.database(), server_.shop(), server_.language(), server_.prompt(), server_.stationLink());
  const QStringList lines = setup.listText();
  if (lines.size() < 2) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox8")));
    return false;
  }
  QFile file(path);
  // Lines are joined with CRLF plus a trailing CRLF in UTF-8, so "a" and "b" become "a\r\nb\r\n";
  // a failed open or write gives MsgBox12.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()) < 0) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox12")).withIcon(PromptIcon::Warning));
    return false;
  }
  // The success message is followed by the saved path.
  server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox11")).thenText(path));
  return true;
}

void StationsDialog::changeSelectedAddress() {
  // The button is disabled without a selection, but the method is public, so the check stays. With
  // single whole-row selection, the selected items are the cells of one row.
  const auto selected = list_->selectedItems();
  if (selected.isEmpty()) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox13")));
    return;
  }
  // The code is read from column 0 of the selected row; text that is not a number gives 0.
  NewAddressDialog dialog(server_, list_->item(selected.front()->row(), 0)->text().toInt(), this);
  dialog.exec();
  // Refreshed whether the address dialog was accepted or cancelled.
  refreshList();
}

NewAddressDialog::NewAddressDialog(Server& server, int code, QWidget* parent)
    : QDialog(parent), server_(server), code_(code), address_(new QLineEdit(this)) {
  const QString section = QStringLiteral("frmnovo_ip");
  auto t = [&server, &section](const char* key) { return server.language().text(section, QString::fromLatin1(key)); };
  setObjectName(section);
  setWindowTitle(t("TituloForm"));
  address_->setObjectName(QStringLiteral("txtip"));
  acceptAddresses(address_);
  auto* ok = button(this, QStringLiteral("cmdok"), t("cmdok"));
  auto* cancel = button(this, QStringLiteral("cmdcancelar"), t("cmdcancelar"));
  auto* form = new QFormLayout(this);
  form->addRow(t("lblip"), address_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  form->addRow(buttons);
  connect(ok, &QPushButton::clicked, this, &NewAddressDialog::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool NewAddressDialog::confirm() {
  StationSetup setup(server_.database(), server_.shop(), server_.language(), server_.prompt(), server_.stationLink());
  // On any outcome other than Done, the dialog stays open for another try.
  if (setup.changeAddress(code_, address_->text()) != StationSetup::Outcome::Done) return false;
  accept();
  return true;
}
