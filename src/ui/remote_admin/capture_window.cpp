/*
 * A top-level window that follows one ScreenCapture. begin resets and shows it, the progress
 * signal drives the bar, and pictureReceived loads the file into a label inside a scroll area and
 * enables saving. The failed signal closes the window. path_ is set only when a picture loads, so
 * hasPicture tells whether the current capture produced one, and each begin clears the previous
 * picture.
 */
#include "ui/remote_admin/capture_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "station_link/remote_admin/screen_capture.h"
#include "store/language/language_file.h"

namespace {
const QString kSection = QStringLiteral("frmcapturar_tela");
}

CaptureWindow::CaptureWindow(ScreenCapture& capture, const Language& language, QWidget* parent)
    : QWidget(parent, Qt::Window),
      capture_(capture),
      language_(language),
      state_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      scroll_(new QScrollArea(this)),
      picture_(new QLabel),
      save_(new QPushButton(language.text(kSection, QStringLiteral("cmdsalvar")), this)) {
  setObjectName(kSection);
  setWindowTitle(language.text(kSection, QStringLiteral("TituloForm")));
  state_->setObjectName(QStringLiteral("lblestado"));
  progress_->setObjectName(QStringLiteral("prgtransferencia"));
  progress_->setRange(0, 100);
  // The picture keeps its own size: the scroll bars show what does not fit.
  picture_->setObjectName(QStringLiteral("TelaCapturada"));
  scroll_->setObjectName(QStringLiteral("Rolagem"));
  scroll_->setWidget(picture_);
  scroll_->setWidgetResizable(false);
  save_->setObjectName(QStringLiteral("cmdsalvar"));
  auto* close = new QPushButton(language.text(kSection, QStringLiteral("cmdfechar")), this);
  close->setObjectName(QStringLiteral("cmdfechar"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(state_);
  layout->addWidget(progress_);
  layout->addWidget(scroll_, 1);
  layout->addLayout(buttons);
  connect(save_, &QPushButton::clicked, this, &CaptureWindow::save);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  // The terminal argument is ignored, so every capture on this ScreenCapture drives the same
  // window.
  connect(&capture_, &ScreenCapture::progress, this, [this](int, int percent) { progress_->setValue(percent); });
  connect(&capture_, &ScreenCapture::pictureReceived, this,
          [this](int, const QString& path) { showPicture(path); });
  connect(&capture_, &ScreenCapture::failed, this, &CaptureWindow::onFailed);
  resize(800, 600);
}

void CaptureWindow::begin(const QString& name) {
  path_.clear();
  picture_->clear();
  // Resizing to 0 by 0 drops the old picture's size, so the scroll bars disappear until the next
  // picture arrives.
  picture_->resize(0, 0);
  progress_->setValue(0);
  progress_->show();
  save_->setEnabled(false);
  // The state line is the translated lblestado, a space, then the terminal name.
  state_->setText(language_.text(kSection, QStringLiteral("lblestado")) + u' ' + name);
  show();
  raise();
}

bool CaptureWindow::hasPicture() const { return !path_.isEmpty(); }

void CaptureWindow::showPicture(const QString& path) {
  QPixmap pixmap;
  // A file that will not load leaves the window waiting: the progress bar stays, saving stays
  // disabled and hasPicture stays false.
  if (!pixmap.load(path)) return;
  path_ = path;
  picture_->setPixmap(pixmap);
  picture_->resize(pixmap.size());
  progress_->hide();
  save_->setEnabled(true);
}

void CaptureWindow::save() {
  const QString target = QFileDialog::getSaveFileName(this, save_->text(), QString(),
                                                      QStringLiteral("*.jpg *.bmp *.png"));
  // The dialog returns an empty name on cancel, and nothing is written.
  if (target.isEmpty()) return;
  // Written in the format its name asks for, whatever format the station sent.
  picture_->pixmap().save(target);
}

void CaptureWindow::onFailed(int, const QString& section, const QString& key) {
  // The window closes first in every case, with or without a message.
  close();
  if (key.isEmpty()) return;  // the station's own notice said why
  // Not modal: a station or a timer ended the capture, and the link goes on meanwhile.
  auto* box = new QMessageBox(QMessageBox::Warning, language_.text(kSection, QStringLiteral("TituloForm")),
                              language_.text(section, key),  // language-keys: dynamic
                              QMessageBox::Ok, parentWidget());
  box->setObjectName(QStringLiteral("CaptureEnded"));
  // The box is not modal and nothing keeps a pointer to it, so it deletes itself on close; its
  // parent is this window's parent because this window has just closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}
