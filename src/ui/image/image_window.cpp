/*
 * Builds the station image window and keeps it in step with StationImage. The apply button gathers
 * the ticks and the chosen terminals' table indexes into a choice and starts the copy.
 * StationImage then reports status text and progress through signals, and its finished signal
 * re-enables apply and opens a non-modal notice. A language change retranslates the window and
 * rebuilds the lists.
 */
#include "ui/image/image_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "station_link/image/station_image.h"
#include "station_link/server.h"
#include "station_link/station_link.h"
#include "store/language/language_file.h"
#include "ui/translate_window.h"

namespace {

const QString kSection = QStringLiteral("frmimagem");

// Sets the object name and returns the same widget, so widgets can be named as they are created in
// the member initialisers.
template <class W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

ImageWindow::ImageWindow(Server& server, StationImage& image, QWidget* parent)
    : QWidget(parent, Qt::Window),
      server_(server),
      image_(image),
      origin_(named(new QComboBox(this), "cmbmicro_origem")),
      destination_(named(new QComboBox(this), "cmbmicro_destino")),
      config_(named(new QCheckBox(this), "chkconfig")),
      list_(named(new QCheckBox(this), "chklista")),
      pictures_(named(new QCheckBox(this), "chktelas")),
      shutdown_(named(new QCheckBox(this), "chkdesligar")),
      password_(named(new QCheckBox(this), "chksenha")),
      progress_(named(new QProgressBar(this), "prgprogresso")),
      status_(named(new QStatusBar(this), "stbstatus")),
      apply_(named(new QPushButton(this), "cmdaplicar")) {
  setObjectName(kSection);
  auto* terminals = new QGridLayout;
  terminals->addWidget(named(new QLabel(this), "lblorigem"), 0, 0);
  terminals->addWidget(origin_, 0, 1);
  terminals->addWidget(named(new QLabel(this), "lbldestino"), 1, 0);
  terminals->addWidget(destination_, 1, 1);
  terminals->setColumnStretch(1, 1);

  auto* items = new QVBoxLayout;
  for (QCheckBox* box : {config_, list_, pictures_, shutdown_, password_}) items->addWidget(box);
  auto* itemsBox = named(new QGroupBox(this), "fraitens");
  itemsBox->setLayout(items);

  // A range of 0 to 1 at value 0 shows an empty bar until the first progress signal sets the real
  // maximum.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  status_->setSizeGripEnabled(false);
  auto* close = named(new QPushButton(this), "cmdfechar");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(apply_);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(terminals);
  layout->addWidget(itemsBox);
  layout->addWidget(progress_);
  layout->addLayout(buttons);
  layout->addWidget(status_);

  connect(config_, &QCheckBox::toggled, this, &ImageWindow::updatePictures);
  connect(list_, &QCheckBox::toggled, this, &ImageWindow::updatePictures);
  connect(apply_, &QPushButton::clicked, this, &ImageWindow::cmdaplicar_Click);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  connect(&image_, &StationImage::status, status_, [this](const QString& text) { status_->showMessage(text); });
  connect(&image_, &StationImage::progress, this, [this](int value, int maximum) {
    progress_->setRange(0, maximum);
    progress_->setValue(value);
  });
  connect(&image_, &StationImage::finished, this, &ImageWindow::onFinished);
  connect(&server_, &Server::languageChanged, this, [this] {
    Traduzir_Janela(this, server_.language(), server_.regional());
    // Lists again after translating, which also refreshes the all-terminals entry's text.
    Listar_Micros();
    status_->clearMessage();  // written in the language before
    adjustSize();  // the captions of another language may be longer
  });
  Traduzir_Janela(this, server.language(), server.regional());
  updatePictures();
  Listar_Micros();
}

void ImageWindow::Listar_Micros() {
  origin_->clear();
  destination_->clear();
  const TerminalTable& table = server_.stationLink().terminals();
  for (int t = 0; t < table.count(); ++t) {
    const QString& name = table.record(t).Identificacao;
    if (name.isEmpty()) continue;
    // Each item keeps its table index as data, not its position in the list, so skipping unnamed
    // rows does not shift the index sent to the copy. For example, with row 1 unnamed, row 2's
    // name sits at position 1 but carries 2.
    origin_->addItem(name, t);
    destination_->addItem(name, t);
  }
  // The all entry is only in the destination list and is always last.
  destination_->addItem(image_.allTerminalsText(), StationImage::kAllTerminals);
  // With no named terminals the origin list stays empty and its index stays -1, which
  // cmdaplicar_Click sends as kNoTerminal.
  origin_->setCurrentIndex(0);
  destination_->setCurrentIndex(0);
}

void ImageWindow::updatePictures() {
  const bool possible = config_->isChecked() || list_->isChecked();
  // Unticking before disabling means a disabled chktelas is never sent as ticked.
  if (!possible) pictures_->setChecked(false);
  pictures_->setEnabled(possible);
}

void ImageWindow::cmdaplicar_Click() {
  image::Choice choice;
  choice.config = config_->isChecked();
  choice.list = list_->isChecked();
  choice.pictures = pictures_->isChecked();
  choice.shutdown = shutdown_->isChecked();
  choice.password = password_->isChecked();
  const int origin = origin_->currentIndex() < 0 ? StationImage::kNoTerminal : origin_->currentData().toInt();
  const int destination =
      destination_->currentIndex() < 0 ? StationImage::kNoTerminal : destination_->currentData().toInt();
  // Apply is disabled before the copy starts. A false return from apply enables it again at once;
  // otherwise it waits for onFinished.
  apply_->setEnabled(false);
  progress_->setValue(0);
  if (!image_.apply(origin, destination, choice)) apply_->setEnabled(true);
}

void ImageWindow::onFinished() {
  apply_->setEnabled(true);
  // Not modal: the copy ended on a timer, and the links go on meanwhile.
  auto* box = new QMessageBox(QMessageBox::Information, server_.language().text(kSection, QStringLiteral("MsgBox6_2")),
                              server_.language().text(kSection, QStringLiteral("MsgBox7")), QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("ImageCopied"));
  // The box deletes itself on close, and open() returns at once, so this slot ends without waiting
  // for the owner.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}
