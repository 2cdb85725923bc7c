#pragma once

#include <QWidget>

class Language;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class ScreenCapture;

// frmcapturar_tela: the progress of a screen capture, then the picture with scroll bars; the
// operator may save it. The window closes when the capture fails (the core told why).
class CaptureWindow : public QWidget {
  Q_OBJECT

 public:
  CaptureWindow(ScreenCapture& capture, const Language& language, QWidget* parent = nullptr);

  // Shows the window waiting for terminal `name`'s picture.
  void begin(const QString& name);
  bool hasPicture() const;

 private:
  void showPicture(const QString& path);
  void save();
  void onFailed(int terminal, const QString& section, const QString& key);

  ScreenCapture& capture_;
  const Language& language_;
  QLabel* state_;
  QProgressBar* progress_;
  QScrollArea* scroll_;
  QLabel* picture_;
  QPushButton* save_;
  QString path_;
};
